-- Out-patient visits not consolidated yet whose patient has an open admission (not billed, not
-- discharged): hospital number, visit, the admission it can go into, patient, visit date.
SELECT o.HospNum, o.IDNum AS VisitNum, p.IDNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName,
       o.AdmDate AS VisitDate
  FROM Patient_Data.tbPatient p
  JOIN Patient_Data.tbOutPatient o ON o.HospNum = p.HospNum
  JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
 WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL
   AND IFNULL(o.AdmNum, '') = ''
 ORDER BY p.IDNum, o.IDNum;
