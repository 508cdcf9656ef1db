-- Stores the patient's personal share of one hospital item of an admission (the item window's
-- line, read back as hmo by sp_BILLING_LoadHospCharges_Columns_PerItem), replacing the admission's
-- line of the same revenue code and item.
-- @IDNum VARCHAR(15)
-- @RevenueID VARCHAR(5)
-- @ItemID VARCHAR(20)
-- @Description VARCHAR(100)
-- @Amount MONEY
-- @PHIC MONEY
-- @Personal MONEY
-- @Excess MONEY
-- @Discount MONEY
-- @DrCr VARCHAR(1)
-- @LGRP VARCHAR(1)
-- @Payment MONEY
-- @MedicareType VARCHAR(1) = ''
DELETE FROM Billing.tbBillHMOCharges
 WHERE IDNum = @IDNum AND RevenueID = @RevenueID AND ItemID = @ItemID AND Detailed = 1;
INSERT INTO Billing.tbBillHMOCharges (IDNum, RevenueID, ItemID, Description, Amount, PHIC, PrimaryAmount, Excess,
       Discount, DrCr, LGRP, Payment, MedicareType, Detailed, TransDate)
VALUES (@IDNum, @RevenueID, @ItemID, @Description, @Amount, @PHIC, @Personal, @Excess, @Discount, @DrCr, @LGRP,
        @Payment, @MedicareType, 1, tsql_getdate());
