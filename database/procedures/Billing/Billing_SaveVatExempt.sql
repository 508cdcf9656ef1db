-- Records the VAT exemption of a stay as a credit line ('VE') on its ledger; the bill adjustment
-- reverses it with a negative line of the same code.
-- @IDNum VARCHAR(15)
-- @Amount MONEY
-- @UserID VARCHAR(20)
INSERT INTO tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount,
                             DrCr, Lgrp, UserID, TransDate, RoomID)
SELECT CASE WHEN @IDNum GLOB '*[^0-9]*' THEN 'O' ELSE 'I' END,
       @IDNum,
       coalesce((SELECT HospNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT HospNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), ''),
       'VATEXEMPT', 'VE', '', 'VAT EXEMPTION', 1, @Amount, 'C', 'D', @UserID, tsql_getdate(),
       coalesce((SELECT RoomID FROM Patient_Data.tbPatient WHERE IDNum = @IDNum), '');
