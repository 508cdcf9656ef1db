-- The stays whose promissory note names the co-maker as maker or as any co-maker: admission or
-- visit number, patient name, address, contact number, admission and discharge dates.
-- @Code VARCHAR(15)
SELECT n.IDNum,
       m.LastName || ', ' || m.FirstName || ' ' || coalesce(m.MiddleName, '') AS PatientName,
       trim(coalesce(m.HouseStreet, '') || ' ' || coalesce(m.Barangay, '')) AS Address,
       coalesce(nullif(m.TelNumber, ''), m.CellNum, '') AS ContactNumber,
       coalesce(p.AdmDate, o.AdmDate) AS AdmissionDate,
       coalesce(p.DcrDate, o.DcrDate) AS DischargedDate
  FROM tbParsPromisory n
  LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = n.IDNum
  LEFT JOIN Patient_Data.tbOutPatient o ON o.IDNum = n.IDNum
  LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = coalesce(p.HospNum, o.HospNum, n.HospNum)
 WHERE @Code <> ''
   AND @Code IN (n.MakerCode, n.CoMakerCode, n.CoMaker3, n.CoMaker4, n.CoMaker5)
 ORDER BY n.IDNum;
