-- @IDNum VARCHAR(15)
-- @UserID VARCHAR(20)
-- @XR INT
-- @US INT
-- @CT INT
-- @PA INT
-- @PT INT
-- @LB INT
-- @CS INT
-- @DT INT
-- @NU INT
-- @Cancer INT
-- @OR INT
-- @HS INT
-- @NIC INT
-- @DR INT
-- @AU INT
-- @DI INT
-- @PH INT
-- @IC INT
-- @ER INT
-- @EL INT
-- @MM INT
-- @EY INT
-- @RT INT
-- @CCU INT
-- @LR INT
-- @AllCleared INT
-- A clerk's clearance of an admission by hand, one value per department (1 cleared): a department
-- marked 1 keeps the date it has or gets now; one marked 0 loses its date. The all-cleared flag
-- settles whether the notice stands cleared.
UPDATE Station.tbNurseDischargeNotice
   SET XRClearDate = CASE WHEN @XR = 1 THEN CASE WHEN IFNULL(XRClearDate, '') = '' THEN tsql_getdate() ELSE XRClearDate END ELSE NULL END,
       USClearDate = CASE WHEN @US = 1 THEN CASE WHEN IFNULL(USClearDate, '') = '' THEN tsql_getdate() ELSE USClearDate END ELSE NULL END,
       CTClearDate = CASE WHEN @CT = 1 THEN CASE WHEN IFNULL(CTClearDate, '') = '' THEN tsql_getdate() ELSE CTClearDate END ELSE NULL END,
       PAClearDate = CASE WHEN @PA = 1 THEN CASE WHEN IFNULL(PAClearDate, '') = '' THEN tsql_getdate() ELSE PAClearDate END ELSE NULL END,
       PTClearDate = CASE WHEN @PT = 1 THEN CASE WHEN IFNULL(PTClearDate, '') = '' THEN tsql_getdate() ELSE PTClearDate END ELSE NULL END,
       LBClearDate = CASE WHEN @LB = 1 THEN CASE WHEN IFNULL(LBClearDate, '') = '' THEN tsql_getdate() ELSE LBClearDate END ELSE NULL END,
       CSClearDate = CASE WHEN @CS = 1 THEN CASE WHEN IFNULL(CSClearDate, '') = '' THEN tsql_getdate() ELSE CSClearDate END ELSE NULL END,
       DTClearDate = CASE WHEN @DT = 1 THEN CASE WHEN IFNULL(DTClearDate, '') = '' THEN tsql_getdate() ELSE DTClearDate END ELSE NULL END,
       NUClearDate = CASE WHEN @NU = 1 THEN CASE WHEN IFNULL(NUClearDate, '') = '' THEN tsql_getdate() ELSE NUClearDate END ELSE NULL END,
       CancerClearDate = CASE WHEN @Cancer = 1 THEN CASE WHEN IFNULL(CancerClearDate, '') = '' THEN tsql_getdate() ELSE CancerClearDate END ELSE NULL END,
       ORClearDate = CASE WHEN @OR = 1 THEN CASE WHEN IFNULL(ORClearDate, '') = '' THEN tsql_getdate() ELSE ORClearDate END ELSE NULL END,
       HSClearDate = CASE WHEN @HS = 1 THEN CASE WHEN IFNULL(HSClearDate, '') = '' THEN tsql_getdate() ELSE HSClearDate END ELSE NULL END,
       NICClearDate = CASE WHEN @NIC = 1 THEN CASE WHEN IFNULL(NICClearDate, '') = '' THEN tsql_getdate() ELSE NICClearDate END ELSE NULL END,
       DRClearDate = CASE WHEN @DR = 1 THEN CASE WHEN IFNULL(DRClearDate, '') = '' THEN tsql_getdate() ELSE DRClearDate END ELSE NULL END,
       AUClearDate = CASE WHEN @AU = 1 THEN CASE WHEN IFNULL(AUClearDate, '') = '' THEN tsql_getdate() ELSE AUClearDate END ELSE NULL END,
       DIClearDate = CASE WHEN @DI = 1 THEN CASE WHEN IFNULL(DIClearDate, '') = '' THEN tsql_getdate() ELSE DIClearDate END ELSE NULL END,
       PHClearDate = CASE WHEN @PH = 1 THEN CASE WHEN IFNULL(PHClearDate, '') = '' THEN tsql_getdate() ELSE PHClearDate END ELSE NULL END,
       ICClearDate = CASE WHEN @IC = 1 THEN CASE WHEN IFNULL(ICClearDate, '') = '' THEN tsql_getdate() ELSE ICClearDate END ELSE NULL END,
       ERClearDate = CASE WHEN @ER = 1 THEN CASE WHEN IFNULL(ERClearDate, '') = '' THEN tsql_getdate() ELSE ERClearDate END ELSE NULL END,
       ELClearDate = CASE WHEN @EL = 1 THEN CASE WHEN IFNULL(ELClearDate, '') = '' THEN tsql_getdate() ELSE ELClearDate END ELSE NULL END,
       MMClearDate = CASE WHEN @MM = 1 THEN CASE WHEN IFNULL(MMClearDate, '') = '' THEN tsql_getdate() ELSE MMClearDate END ELSE NULL END,
       EYClearDate = CASE WHEN @EY = 1 THEN CASE WHEN IFNULL(EYClearDate, '') = '' THEN tsql_getdate() ELSE EYClearDate END ELSE NULL END,
       RTClearDate = CASE WHEN @RT = 1 THEN CASE WHEN IFNULL(RTClearDate, '') = '' THEN tsql_getdate() ELSE RTClearDate END ELSE NULL END,
       CCUClearDate = CASE WHEN @CCU = 1 THEN CASE WHEN IFNULL(CCUClearDate, '') = '' THEN tsql_getdate() ELSE CCUClearDate END ELSE NULL END,
       LRClearDate = CASE WHEN @LR = 1 THEN CASE WHEN IFNULL(LRClearDate, '') = '' THEN tsql_getdate() ELSE LRClearDate END ELSE NULL END,
       ClearedBy = @UserID, AllCleared = CASE WHEN @AllCleared = 1 THEN 1 ELSE 0 END,
       Status = CASE WHEN Status = 'R' THEN Status WHEN @AllCleared = 1 THEN 'C' ELSE 'P' END
 WHERE IDNum = @IDNum;
