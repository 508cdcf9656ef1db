-- The overstaying (ZOD) patients: admissions billed but not discharged whose bill-up-to time (else
-- the time the bill was closed) has passed. Six columns: the hidden key, the patient's name, the
-- admission number, admitted, billed, and the hours past that time.
SELECT P.IDNum AS Dumm,
       M.LastName || ', ' || M.FirstName || CASE WHEN M.MiddleName = '' THEN '' ELSE ' ' || M.MiddleName END AS [Patient Name],
       P.IDNum AS [Adm. No.],
       strftime('%m/%d/%Y', P.AdmDate) AS Admitted,
       strftime('%m/%d/%Y', P.BillingDate) AS Billed,
       CAST((julianday(tsql_getdate()) - julianday(COALESCE(N.BillUpTo, P.BillingDate))) * 24 AS INTEGER) AS Excess
  FROM Patient_Data.tbPatient P
  JOIN Patient_Data.tbMaster M ON M.HospNum = P.HospNum
  LEFT JOIN Station.tbNurseDischargeNotice N ON N.IDNum = P.IDNum
 WHERE P.BillingDate IS NOT NULL AND P.DcrDate IS NULL
   AND COALESCE(N.BillUpTo, P.BillingDate) < tsql_getdate()
 ORDER BY Excess DESC, P.IDNum;
