-- Room certificates (kind 3) whose number, admission number or patient name begins with the key,
-- newest first.
-- @Key VARCHAR(60) = ''
-- @ReportType VARCHAR(2) = '3'
SELECT CAST(C.RecordCount AS TEXT) AS RecordCount, C.IDNum,
       CASE WHEN M.HospNum IS NULL THEN C.PxName ELSE M.LastName || ', ' || M.FirstName || ' ' || M.MiddleName END AS PxName,
       C.ConfinementDate, C.Room, C.RoomRate, C.RoomType, C.UnRoom, C.Company,
       IFNULL(C.IssueDate, C.Transdate) AS TransDate
  FROM tbBillProcCert C
  LEFT JOIN Patient_Data.tbPatient P ON P.IDNum = C.IDNum
  LEFT JOIN Patient_Data.tbMaster M ON M.HospNum = P.HospNum
 WHERE C.ReportType = 3
   AND (CAST(C.RecordCount AS TEXT) LIKE @Key || '%'
        OR C.IDNum LIKE @Key || '%'
        OR C.PxName LIKE @Key || '%'
        OR M.LastName LIKE @Key || '%'
        OR (M.LastName || ', ' || M.FirstName) LIKE @Key || '%')
 ORDER BY C.RecordCount DESC;
