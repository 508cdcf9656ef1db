-- @Search VARCHAR(100) = ''
-- The discharge notices not revoked whose admission is not discharged yet, for the status list:
-- admission, patient and the clearance dates of the 21 departments the list shows. An empty text
-- lists them all; another matches the admission number or the start of the patient's name.
SELECT n.IDNum, IFNULL(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, '') AS PatientName,
       n.XRClearDate, n.USClearDate, n.CTClearDate, n.PTClearDate, n.LBClearDate, n.CSClearDate, n.NUClearDate,
       n.ORClearDate, n.HSClearDate, n.DRClearDate, n.ERClearDate, n.CancerClearDate, n.ELClearDate, n.MMClearDate,
       n.EYClearDate, n.DIClearDate, n.PHClearDate, n.RTClearDate, n.PAClearDate, n.CCUClearDate, n.LRClearDate
  FROM Station.tbNurseDischargeNotice n
  JOIN Patient_Data.tbPatient p ON p.IDNum = n.IDNum
  LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = n.HospNum
 WHERE n.Status <> 'R' AND p.DcrDate IS NULL
   AND (IFNULL(@Search, '') = ''
        OR n.IDNum = @Search
        OR (m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName) LIKE @Search || '%')
 ORDER BY PatientName, n.IDNum;
