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
SELECT tsql_raiserror('The certificate kind ''' || IFNULL(@ReportType, '') || ''' is not valid.')
 WHERE IFNULL(trim(@ReportType), '') = '' OR trim(@ReportType) GLOB '*[^0-9]*'
    OR CAST(trim(@ReportType) AS INTEGER) NOT BETWEEN 1 AND 4;
SELECT tsql_raiserror('Certificate ' || IFNULL(trim(@RecordCount), '') || ' does not exist.')
 WHERE IFNULL(trim(@RecordCount), '') <> '0'
   AND NOT EXISTS (SELECT 1 FROM tbBillProcCert
                    WHERE trim(@RecordCount) <> '' AND trim(@RecordCount) NOT GLOB '*[^0-9]*'
                      AND RecordCount = CAST(trim(@RecordCount) AS INTEGER)
                      AND ReportType = CAST(trim(@ReportType) AS INTEGER));
INSERT INTO tbBillProcCert (RecordCount, ReportType, IDNum, ConfinementDate, Room, RoomRate, RoomType, UnRoom, Company, IssueDate, UserID, Transdate, PxName)
SELECT Next, CAST(trim(@ReportType) AS INTEGER), @IDNum, @ConfinementDate, @Room, @RoomRate, @RoomType, @UnRoom, @Company, @IssueDate, @UserID, tsql_getdate(),
       IFNULL((SELECT M.LastName || ', ' || M.FirstName || ' ' || M.MiddleName
          FROM Patient_Data.tbPatient P JOIN Patient_Data.tbMaster M ON M.HospNum = P.HospNum
         WHERE P.IDNum = @IDNum), '')
  FROM (SELECT IFNULL(MAX(RecordCount), 0) + 1 AS Next FROM tbBillProcCert)
 WHERE trim(@RecordCount) = '0';
UPDATE tbBillProcCert
   SET IDNum = @IDNum, ConfinementDate = @ConfinementDate, Room = @Room, RoomRate = @RoomRate, RoomType = @RoomType, UnRoom = @UnRoom, Company = @Company, IssueDate = @IssueDate,
       PxName = IFNULL((SELECT M.LastName || ', ' || M.FirstName || ' ' || M.MiddleName
          FROM Patient_Data.tbPatient P JOIN Patient_Data.tbMaster M ON M.HospNum = P.HospNum
         WHERE P.IDNum = @IDNum), PxName)
 WHERE trim(@RecordCount) <> '0' AND RecordCount = CAST(trim(@RecordCount) AS INTEGER);
