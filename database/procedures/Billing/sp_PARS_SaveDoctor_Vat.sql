-- Posts the VAT line of a doctor's fee: revenue code 'VT', the doctor as the item, flag 'P'. The
-- positions are those of sp_PARS_SaveCharges; the posters send the VAT code and flag themselves.
-- @PatientType VARCHAR(1)
-- @IDNum VARCHAR(15)
-- @HospNum VARCHAR(15)
-- @RefNum VARCHAR(20)
-- @RevenueID VARCHAR(5)
-- @ItemID VARCHAR(20)
-- @Quantity INT
-- @Amount MONEY
-- @UserID VARCHAR(20)
-- @RoomID VARCHAR(10)
-- @DrCr VARCHAR(1)
-- @Reserved VARCHAR(20) = ''
-- @RequestDocID VARCHAR(15) = ''
INSERT INTO tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount,
                             DrCr, Lgrp, UserID, TransDate, RoomID, RequestDocID)
SELECT @PatientType, @IDNum, @HospNum, @RefNum, @RevenueID, @ItemID,
       COALESCE((SELECT Revenue FROM Build_File.tbCoRevenueCode WHERE RevenueID = @RevenueID), ''),
       @Quantity, @Amount, @DrCr,
       COALESCE((SELECT LGRP FROM Build_File.tbCoRevenueCode WHERE RevenueID = @RevenueID), 'F'),
       @UserID, tsql_getdate(), @RoomID, @RequestDocID;
