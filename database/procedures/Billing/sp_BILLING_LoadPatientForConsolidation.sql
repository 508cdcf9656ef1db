-- The out-patient visits awaiting consolidation, by the rule of sp_BILLING_CheckPatientsForConsolidation
-- (visits not consolidated of patients with an open admission): hospital number, visit, the
-- admission it can go into, patient and the visit's figures.
SELECT o.HospNum, o.IDNum AS VisitNum, p.IDNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName,
       o.AdmDate AS VisitDate,
       (SELECT ifnull(sum(Amount), 0) FROM tbBillDailyBill b WHERE b.IDNum = o.IDNum AND b.Lgrp = 'H') AS HospitalBill,
       (SELECT ifnull(sum(Amount), 0) FROM tbBillDailyBill b WHERE b.IDNum = o.IDNum AND b.Lgrp = 'F') AS MedicalFee,
       (SELECT ifnull(sum(Amount), 0) FROM tbBillDailyBill b WHERE b.IDNum = o.IDNum AND b.Lgrp IN ('H', 'F')) AS TotalBill
  FROM Patient_Data.tbPatient p
  JOIN Patient_Data.tbOutPatient o ON o.HospNum = p.HospNum
  JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
 WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL
   AND IFNULL(o.AdmNum, '') = ''
 ORDER BY p.IDNum, o.IDNum;
