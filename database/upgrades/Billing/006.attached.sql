-- Visits the patient file marks consolidated whose lines are still on the visit are consolidated
-- whole, as sp_BILLING_Consolidate does today: each line recorded, then moved into the admission,
-- and the consolidation recorded with the visit's charges. Runs before the ledger's guard is
-- created, so an admission closed since then takes its visit's lines too.
INSERT INTO Billing.tbBillConsolidationLine (TransID, OPDNum)
SELECT d.TransID, o.IDNum
  FROM Patient_Data.tbOutPatient o
  JOIN Billing.tbBillDailyBill d ON d.IDNum = o.IDNum
 WHERE coalesce(o.AdmNum, '') <> ''
   AND NOT EXISTS (SELECT 1 FROM Billing.tbBillConsolidationLine l WHERE l.TransID = d.TransID);
INSERT OR IGNORE INTO Billing.tbBillConsolidation (OPDNum, AdmNum, HospNum, Amount, UserID, TransDate)
SELECT o.IDNum, o.AdmNum, o.HospNum,
       coalesce((SELECT sum(d.Amount) FROM Billing.tbBillDailyBill d
                  WHERE d.IDNum = o.IDNum AND d.DrCr <> 'C' AND d.Lgrp <> 'S'), 0),
       '', tsql_getdate()
  FROM Patient_Data.tbOutPatient o
 WHERE coalesce(o.AdmNum, '') <> ''
   AND EXISTS (SELECT 1 FROM Billing.tbBillDailyBill d WHERE d.IDNum = o.IDNum);
UPDATE Billing.tbBillDailyBill
   SET IDNum = (SELECT o.AdmNum FROM Patient_Data.tbOutPatient o WHERE o.IDNum = tbBillDailyBill.IDNum),
       PatientType = 'I'
 WHERE IDNum IN (SELECT o.IDNum FROM Patient_Data.tbOutPatient o WHERE coalesce(o.AdmNum, '') <> '');
