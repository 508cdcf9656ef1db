-- Saves a room certificate (kind 3) of an admission, with the patient's name. Number 0 adds the next
-- number; any other number must name a certificate of the same kind, which is rewritten.
-- @IDNum VARCHAR(15)
-- @ConfinementDate VARCHAR(60)
-- @Room VARCHAR(10)
-- @RoomRate MONEY
-- @RoomType VARCHAR(50)
-- @UnRoom VARCHAR(50)
-- @Company VARCHAR(100)
-- @IssueDate DATETIME
-- @UserID VARCHAR(20)
-- @RecordCount VARCHAR(20)
-- @ReportType VARCHAR(2)
SELECT tsql_raiserror(fn_CertificateSaveRefusal(@RecordCount, @ReportType))
 WHERE fn_CertificateSaveRefusal(@RecordCount, @ReportType) IS NOT NULL;
INSERT INTO tbBillProcCert (RecordCount, ReportType, IDNum, ConfinementDate, Room, RoomRate, RoomType, UnRoom, Company, IssueDate, UserID, Transdate, PxName)
SELECT Next, CAST(trim(@ReportType) AS INTEGER), @IDNum, @ConfinementDate, @Room, @RoomRate, @RoomType, @UnRoom, @Company, @IssueDate, @UserID, tsql_getdate(),
       IFNULL(fn_CertificatePatientName(@IDNum), '')
  FROM (SELECT IFNULL(MAX(RecordCount), 0) + 1 AS Next FROM tbBillProcCert)
 WHERE trim(@RecordCount) = '0';
UPDATE tbBillProcCert
   SET IDNum = @IDNum, ConfinementDate = @ConfinementDate, Room = @Room, RoomRate = @RoomRate, RoomType = @RoomType, UnRoom = @UnRoom, Company = @Company, IssueDate = @IssueDate,
       PxName = IFNULL(fn_CertificatePatientName(@IDNum), PxName)
 WHERE trim(@RecordCount) <> '0' AND RecordCount = CAST(trim(@RecordCount) AS INTEGER);
