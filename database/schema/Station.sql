-- Station: what the nurse stations send to billing.

-- Discharge notice of an admission, with the departmental clearance dates (<code>ClearDate, null
-- while the department has not cleared) and the bill-up-to limit of a patient staying on.
CREATE TABLE tbNurseDischargeNotice (
    IDNum            VARCHAR(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    HospNum          VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    StationID        VARCHAR(5)  COLLATE TSQL NOT NULL DEFAULT '',
    NoticeDate       DATETIME    NOT NULL,
    NurseID          VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    Status           VARCHAR(1)  COLLATE TSQL NOT NULL DEFAULT 'P',   -- 'P' pending, 'C' cleared, 'R' revoked
    HBPSStatus       INTEGER     NOT NULL DEFAULT 0,                  -- 0 none, 1 slip printed, 2 billed
    PrintingDate     DATETIME,
    PrintedBy        VARCHAR(20) COLLATE TSQL,
    BillUpTo         DATETIME,
    HourlyRate       MONEY,
    UpdBillUpToClerk VARCHAR(20) COLLATE TSQL,
    ClearedBy        VARCHAR(20) COLLATE TSQL,
    AllCleared       BIT         NOT NULL DEFAULT 0,
    XRClearDate DATETIME, USClearDate DATETIME, CTClearDate DATETIME, PAClearDate DATETIME,
    PTClearDate DATETIME, LBClearDate DATETIME, CSClearDate DATETIME, DTClearDate DATETIME,
    NUClearDate DATETIME, CancerClearDate DATETIME, ORClearDate DATETIME, HSClearDate DATETIME,
    NICClearDate DATETIME, DRClearDate DATETIME, AUClearDate DATETIME, DIClearDate DATETIME,
    PHClearDate DATETIME, ICClearDate DATETIME, ERClearDate DATETIME, ELClearDate DATETIME,
    MMClearDate DATETIME, EYClearDate DATETIME, RTClearDate DATETIME, CCUClearDate DATETIME,
    LRClearDate DATETIME
);
CREATE INDEX ixDischargeNoticeStatus ON tbNurseDischargeNotice (Status, NoticeDate);

-- Requests of the nurse and emergency stations; RecordStatus is empty while a request is pending.
CREATE TABLE tbNurseCommunicationFile (
    RecordID     INTEGER     NOT NULL PRIMARY KEY,
    IDNum        VARCHAR(15) COLLATE TSQL NOT NULL,
    HospNum      VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    StationID    VARCHAR(5)  COLLATE TSQL NOT NULL DEFAULT '',
    RevenueID    VARCHAR(5)  COLLATE TSQL NOT NULL DEFAULT '',
    ItemID       VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    Quantity     INTEGER     NOT NULL DEFAULT 1,
    RequestDate  DATETIME    NOT NULL,
    RecordStatus VARCHAR(1)  COLLATE TSQL NOT NULL DEFAULT '',        -- '' pending, 'X' done, 'C' cancelled
    UserID       VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT ''
);
CREATE INDEX ixCommunicationAdmission ON tbNurseCommunicationFile (IDNum, RecordStatus);
