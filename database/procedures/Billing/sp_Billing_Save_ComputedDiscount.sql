-- Saves the discount entered by hand for one charge code of an admission, replacing the row of the
-- same admission, type and charge code.
-- @IDNum VARCHAR(15)
-- @DiscountType VARCHAR(5)
-- @ChargeCode VARCHAR(5)
-- @Zero INT
-- @Charges MONEY
-- @Discount MONEY
-- @UserID VARCHAR(20)
-- @RoomID VARCHAR(60)
-- @Description VARCHAR(100)
-- @IsPercentage BIT
-- @Status VARCHAR(2)
DELETE FROM tbBillComputedDiscount
 WHERE IDNum = @IDNum AND DiscountType = @DiscountType AND ChargeCode = @ChargeCode;
INSERT INTO tbBillComputedDiscount (IDNum, DiscountType, ChargeCode, Charges, Discount, UserID, RoomID, Description,
                                    IsPercentage, Status, TransDate)
VALUES (@IDNum, @DiscountType, @ChargeCode, @Charges, @Discount, @UserID, @RoomID, @Description, @IsPercentage, @Status,
        tsql_getdate());
