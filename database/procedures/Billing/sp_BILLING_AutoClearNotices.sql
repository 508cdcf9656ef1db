-- @IDNum VARCHAR(15)
-- @UserID VARCHAR(20)
-- Clears every department that has not cleared the admission yet, now and in this clerk's name;
-- dates already set stay.
UPDATE Station.tbNurseDischargeNotice
   SET XRClearDate = CASE WHEN IFNULL(XRClearDate, '') = '' THEN tsql_getdate() ELSE XRClearDate END,
       USClearDate = CASE WHEN IFNULL(USClearDate, '') = '' THEN tsql_getdate() ELSE USClearDate END,
       CTClearDate = CASE WHEN IFNULL(CTClearDate, '') = '' THEN tsql_getdate() ELSE CTClearDate END,
       PAClearDate = CASE WHEN IFNULL(PAClearDate, '') = '' THEN tsql_getdate() ELSE PAClearDate END,
       PTClearDate = CASE WHEN IFNULL(PTClearDate, '') = '' THEN tsql_getdate() ELSE PTClearDate END,
       LBClearDate = CASE WHEN IFNULL(LBClearDate, '') = '' THEN tsql_getdate() ELSE LBClearDate END,
       CSClearDate = CASE WHEN IFNULL(CSClearDate, '') = '' THEN tsql_getdate() ELSE CSClearDate END,
       DTClearDate = CASE WHEN IFNULL(DTClearDate, '') = '' THEN tsql_getdate() ELSE DTClearDate END,
       NUClearDate = CASE WHEN IFNULL(NUClearDate, '') = '' THEN tsql_getdate() ELSE NUClearDate END,
       CancerClearDate = CASE WHEN IFNULL(CancerClearDate, '') = '' THEN tsql_getdate() ELSE CancerClearDate END,
       ORClearDate = CASE WHEN IFNULL(ORClearDate, '') = '' THEN tsql_getdate() ELSE ORClearDate END,
       HSClearDate = CASE WHEN IFNULL(HSClearDate, '') = '' THEN tsql_getdate() ELSE HSClearDate END,
       NICClearDate = CASE WHEN IFNULL(NICClearDate, '') = '' THEN tsql_getdate() ELSE NICClearDate END,
       DRClearDate = CASE WHEN IFNULL(DRClearDate, '') = '' THEN tsql_getdate() ELSE DRClearDate END,
       AUClearDate = CASE WHEN IFNULL(AUClearDate, '') = '' THEN tsql_getdate() ELSE AUClearDate END,
       DIClearDate = CASE WHEN IFNULL(DIClearDate, '') = '' THEN tsql_getdate() ELSE DIClearDate END,
       PHClearDate = CASE WHEN IFNULL(PHClearDate, '') = '' THEN tsql_getdate() ELSE PHClearDate END,
       ICClearDate = CASE WHEN IFNULL(ICClearDate, '') = '' THEN tsql_getdate() ELSE ICClearDate END,
       ERClearDate = CASE WHEN IFNULL(ERClearDate, '') = '' THEN tsql_getdate() ELSE ERClearDate END,
       ELClearDate = CASE WHEN IFNULL(ELClearDate, '') = '' THEN tsql_getdate() ELSE ELClearDate END,
       MMClearDate = CASE WHEN IFNULL(MMClearDate, '') = '' THEN tsql_getdate() ELSE MMClearDate END,
       EYClearDate = CASE WHEN IFNULL(EYClearDate, '') = '' THEN tsql_getdate() ELSE EYClearDate END,
       RTClearDate = CASE WHEN IFNULL(RTClearDate, '') = '' THEN tsql_getdate() ELSE RTClearDate END,
       CCUClearDate = CASE WHEN IFNULL(CCUClearDate, '') = '' THEN tsql_getdate() ELSE CCUClearDate END,
       LRClearDate = CASE WHEN IFNULL(LRClearDate, '') = '' THEN tsql_getdate() ELSE LRClearDate END,
       ClearedBy = @UserID, AllCleared = 1,
       Status = CASE WHEN Status = 'R' THEN Status ELSE 'C' END
 WHERE IDNum = @IDNum;
