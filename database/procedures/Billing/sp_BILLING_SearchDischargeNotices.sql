-- @Search VARCHAR(100) = ''
-- The discharge orders waiting for billing (not revoked, HBPS slip not printed), for the queue:
-- the admission number first; an empty text lists them all, another matches the admission number
-- or the start of the patient's name ("LAST, FIRST MIDDLE").
WITH pending AS (
    SELECT n.*,
           (n.XRClearDate IS NOT NULL AND n.XRClearDate <> '') + (n.USClearDate IS NOT NULL AND n.USClearDate <> '')
         + (n.CTClearDate IS NOT NULL AND n.CTClearDate <> '') + (n.PAClearDate IS NOT NULL AND n.PAClearDate <> '')
         + (n.PTClearDate IS NOT NULL AND n.PTClearDate <> '') + (n.LBClearDate IS NOT NULL AND n.LBClearDate <> '')
         + (n.CSClearDate IS NOT NULL AND n.CSClearDate <> '') + (n.DTClearDate IS NOT NULL AND n.DTClearDate <> '')
         + (n.NUClearDate IS NOT NULL AND n.NUClearDate <> '') + (n.CancerClearDate IS NOT NULL AND n.CancerClearDate <> '')
         + (n.ORClearDate IS NOT NULL AND n.ORClearDate <> '') + (n.HSClearDate IS NOT NULL AND n.HSClearDate <> '')
         + (n.NICClearDate IS NOT NULL AND n.NICClearDate <> '') + (n.DRClearDate IS NOT NULL AND n.DRClearDate <> '')
         + (n.AUClearDate IS NOT NULL AND n.AUClearDate <> '') + (n.DIClearDate IS NOT NULL AND n.DIClearDate <> '')
         + (n.PHClearDate IS NOT NULL AND n.PHClearDate <> '') + (n.ICClearDate IS NOT NULL AND n.ICClearDate <> '')
         + (n.ERClearDate IS NOT NULL AND n.ERClearDate <> '') + (n.ELClearDate IS NOT NULL AND n.ELClearDate <> '')
         + (n.MMClearDate IS NOT NULL AND n.MMClearDate <> '') + (n.EYClearDate IS NOT NULL AND n.EYClearDate <> '')
         + (n.RTClearDate IS NOT NULL AND n.RTClearDate <> '') + (n.CCUClearDate IS NOT NULL AND n.CCUClearDate <> '')
         + (n.LRClearDate IS NOT NULL AND n.LRClearDate <> '') AS ClearedCount
      FROM Station.vwPendingDischargeNotice n
)
SELECT n.IDNum AS [Adm. No.],
       IFNULL(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, '') AS [Patient Name],
       IFNULL(st.Station, n.StationID) AS [Station],
       IFNULL(p.RoomID, '') AS [Room],
       IFNULL(d.LastName || ', ' || d.FirstName, '') AS [Attending Physician],
       IFNULL(c.Company, 'PERSONAL') AS [Account],
       n.HospNum AS [Hosp. No.],
       strftime('%m/%d/%Y', n.NoticeDate) AS [Notice Date],
       strftime('%H:%M', n.NoticeDate) AS [Time],
       n.NurseID AS [Nurse],
       CASE WHEN n.ClearedCount = 25 THEN 'CLEARED BY ALL DEPARTMENTS'
            ELSE 'WAITING FOR ' || (25 - n.ClearedCount) || ' DEPARTMENT(S)' END AS [Clearance],
       n.ClearedCount || '/25' AS [Cleared]
  FROM pending n
  LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = n.HospNum
  LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = n.IDNum
  LEFT JOIN Build_File.tbCoStation st ON st.StationID = n.StationID
  LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = p.AttendingDoctor1
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = p.AccountNum
 WHERE IFNULL(@Search, '') = ''
    OR n.IDNum = @Search
    OR (m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName) LIKE @Search || '%'
 ORDER BY n.NoticeDate, n.IDNum;
