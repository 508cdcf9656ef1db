-- Removes a doctor's professional-fee lines from the bill of a stay: the fees and their VAT lines.
-- @IDNum VARCHAR(15)
-- @DoctorID VARCHAR(15)
-- @PatientType VARCHAR(1)
DELETE FROM tbBillDailyBill
 WHERE IDNum = @IDNum AND PatientType = @PatientType AND ItemID = @DoctorID AND DrCr = 'P' AND Lgrp = 'F';
