-- Posts one discount line on the ledger, in the positions of the charge line: the discount itself
-- (revenue code = the discount kind), its reversal (quantity -1, amount negative) and the VAT taken
-- off with it, and the doctors' share of it ("FD", class 'P', the doctor as item). The debit/credit
-- flag given is the line's class whatever the revenue code's own: a credit line belongs to the
-- discount group, and a doctor's share settles the doctor's fee as a payment on it does. The
-- description is the revenue code's, else the discount kind's name.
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
       COALESCE((SELECT Revenue FROM Build_File.tbCoRevenueCode WHERE RevenueID = @RevenueID),
                (SELECT Description FROM Build_File.tbCoDiscountType WHERE DiscountType = @RevenueID), ''),
       @Quantity, @Amount,
       CASE WHEN @DrCr = '' THEN 'C' ELSE @DrCr END,
       CASE WHEN @DrCr = 'P' THEN 'S' ELSE 'D' END,
       @UserID, tsql_getdate(), @RoomID, @RequestDocID;
