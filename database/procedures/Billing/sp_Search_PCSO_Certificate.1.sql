-- Procedure and MRI certificates (kinds 1 and 2) whose number, patient name, procedure or company
-- begins with the key, newest first.
-- @Key VARCHAR(60) = ''
-- @ReportType VARCHAR(2) = '1'
SELECT CAST(RecordCount AS TEXT) AS RecordCount, LastName, FirstName, MiddleName, ProcName, Amount, Company,
       IFNULL(IssueDate, Transdate) AS TransDate, UserID AS UserId
  FROM tbBillProcCert
 WHERE ReportType = CAST(@ReportType AS INTEGER)
   AND (CAST(RecordCount AS TEXT) LIKE @Key || '%'
        OR LastName LIKE @Key || '%'
        OR (LastName || ', ' || FirstName) LIKE @Key || '%'
        OR FirstName LIKE @Key || '%'
        OR ProcName LIKE @Key || '%'
        OR Company LIKE @Key || '%')
 ORDER BY RecordCount DESC;
