-- The out-patient visits awaiting consolidation, by the rule of sp_BILLING_CheckPatientsForConsolidation
-- (visits not consolidated of patients with an open admission): hospital number, visit, the
-- admission it can go into, patient and what the visit still owes on each part and in all, as its
-- ledger has it (the Due of vwBillStayAmounts, summed from the visit's own lines, vwBillStayLines: the
-- grouped view is read whole when asked per visit).
SELECT o.HospNum, o.IDNum AS VisitNum, p.IDNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName,
       o.AdmDate AS VisitDate,
       (SELECT coalesce(tsql_sum(l.Due), 0) FROM vwBillStayLines l WHERE l.IDNum = o.IDNum AND l.Part = 'H') AS HospitalBill,
       (SELECT coalesce(tsql_sum(l.Due), 0) FROM vwBillStayLines l WHERE l.IDNum = o.IDNum AND l.Part = 'F') AS MedicalFee,
       (SELECT coalesce(tsql_sum(l.Due), 0) FROM vwBillStayLines l WHERE l.IDNum = o.IDNum) AS TotalBill
  FROM Patient_Data.tbPatient p
  JOIN Patient_Data.tbOutPatient o ON o.HospNum = p.HospNum
  JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
 WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL
   AND IFNULL(o.AdmNum, '') = ''
 ORDER BY p.IDNum, o.IDNum;
