-- Removes a doctor's professional-fee lines from the bill of a stay: the fees and their VAT lines,
-- their reductions first (the reversal cap holds each line removed: a fee never goes before its
-- reduction).
-- @IDNum VARCHAR(15)
-- @DoctorID VARCHAR(15)
-- @PatientType VARCHAR(1)
DELETE FROM tbBillDailyBill
 WHERE IDNum = @IDNum AND PatientType = @PatientType AND ItemID = @DoctorID AND DrCr = 'P' AND Lgrp = 'F' AND Amount < 0;
DELETE FROM tbBillDailyBill
 WHERE IDNum = @IDNum AND PatientType = @PatientType AND ItemID = @DoctorID AND DrCr = 'P' AND Lgrp = 'F';
