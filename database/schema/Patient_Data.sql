-- Patient_Data: the hospital settings, the patient master file, admissions and out-patient visits.

-- The one row of hospital settings. OPDPassword and ReceivablePassword hold
-- 'pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>', never the password itself.
CREATE TABLE tbHospitalInfo (
    RowID                      INTEGER NOT NULL PRIMARY KEY DEFAULT 1 CHECK (RowID = 1),
    Company                    VARCHAR(100) COLLATE TSQL NOT NULL,
    Address1                   VARCHAR(200) COLLATE TSQL NOT NULL,
    tinno                      VARCHAR(30)  COLLATE TSQL,
    ContactNo                  VARCHAR(60)  COLLATE TSQL,
    MTSServerName              VARCHAR(60)  COLLATE TSQL NOT NULL DEFAULT '',
    ReceivablePassword         VARCHAR(200),
    FinanceOfficer             VARCHAR(100) COLLATE TSQL,
    HeadBilling                VARCHAR(100) COLLATE TSQL,
    ClientName                 VARCHAR(20),              -- client code: compared exactly
    Administrator              VARCHAR(100) COLLATE TSQL,
    isChargeUnusedPackageItems BIT     NOT NULL DEFAULT 0,
    isHMOItemized              BIT     NOT NULL DEFAULT 0,
    isHMOTabular               BIT     NOT NULL DEFAULT 0,
    isLoyaltyCard              BIT,
    isSOAColumnar              BIT,
    IsAllowSendSMS             BIT,
    ActivatePHICPNF            INTEGER NOT NULL DEFAULT 0,
    OPDPassword                VARCHAR(200),
    CutOffClearanceTime        DATETIME
);

-- Patient master file, one row per hospital number.
CREATE TABLE tbMaster (
    HospNum         VARCHAR(15)  COLLATE TSQL NOT NULL PRIMARY KEY,
    LastName        VARCHAR(50)  COLLATE TSQL NOT NULL,
    FirstName       VARCHAR(50)  COLLATE TSQL NOT NULL DEFAULT '',
    MiddleName      VARCHAR(50)  COLLATE TSQL NOT NULL DEFAULT '',
    Sex             VARCHAR(1)   COLLATE TSQL NOT NULL DEFAULT '',   -- 'M' or 'F'
    BirthDate       DATETIME,
    CivilStatus     VARCHAR(5)   COLLATE TSQL NOT NULL DEFAULT '',
    Religion        VARCHAR(5)   COLLATE TSQL NOT NULL DEFAULT '',
    Nationality     VARCHAR(5)   COLLATE TSQL NOT NULL DEFAULT '',
    Occupation      VARCHAR(60)  COLLATE TSQL NOT NULL DEFAULT '',
    HouseStreet     VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    Barangay        VARCHAR(60)  COLLATE TSQL NOT NULL DEFAULT '',
    ZipCode         VARCHAR(10)  COLLATE TSQL NOT NULL DEFAULT '',   -- town and province via Build_File.tbCoAddress
    TelNumber       VARCHAR(30)  COLLATE TSQL NOT NULL DEFAULT '',
    CellNum         VARCHAR(20)  COLLATE TSQL,
    SeniorCitizenID VARCHAR(20)  COLLATE TSQL,
    PWDID           VARCHAR(20)  COLLATE TSQL,
    PHICNumber      VARCHAR(20)  COLLATE TSQL,
    AccountNum      VARCHAR(15)  COLLATE TSQL NOT NULL DEFAULT '',   -- usual guarantor
    DateCreated     DATETIME
);
CREATE INDEX ixMasterName ON tbMaster (LastName, FirstName, MiddleName);

-- In-patient admissions, one row per admission number (numeric text).
--   BillingDate: set when the bill is closed, null while open. DcrDate: discharge date.
--   Okey*: departmental account flags; cashbasis: the account is on cash basis.
CREATE TABLE tbPatient (
    IDNum            VARCHAR(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    HospNum          VARCHAR(15) COLLATE TSQL NOT NULL,
    AdmDate          DATETIME    NOT NULL,
    RoomID           VARCHAR(10) COLLATE TSQL NOT NULL DEFAULT '',
    AccountNum       VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    AttendingDoctor1 VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    ServiceID        VARCHAR(5)  COLLATE TSQL NOT NULL DEFAULT '',
    PatientClass     VARCHAR(1)  COLLATE TSQL NOT NULL DEFAULT 'P',  -- 'H' house, 'P' private, 'S' service
    AdmittingClerk   VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    BillingDate      DATETIME,
    BillingClerk     VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    DcrDate          DATETIME,
    DischargeClerk   VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    CreditLine       MONEY       NOT NULL DEFAULT 0,
    Remarks          VARCHAR(500) COLLATE TSQL NOT NULL DEFAULT '',
    ControlNum       VARCHAR(20) COLLATE TSQL UNIQUE,               -- IPD control number
    isPHIC           INTEGER     NOT NULL DEFAULT 0,
    IsSendSMS        BIT         NOT NULL DEFAULT 0,
    cashbasis        BIT         NOT NULL DEFAULT 0,
    Okeyph    BIT NOT NULL DEFAULT 1, okeyct    BIT NOT NULL DEFAULT 1, okeyhs   BIT NOT NULL DEFAULT 1,
    okeylab   BIT NOT NULL DEFAULT 1, okeynu    BIT NOT NULL DEFAULT 1, okeypt   BIT NOT NULL DEFAULT 1,
    okeycs    BIT NOT NULL DEFAULT 1, okeyultra BIT NOT NULL DEFAULT 1, okeyxray BIT NOT NULL DEFAULT 1,
    okeyau    BIT NOT NULL DEFAULT 1, okeyrts   BIT NOT NULL DEFAULT 1
);
CREATE INDEX ixPatientHospNum ON tbPatient (HospNum);
CREATE INDEX ixPatientRoom ON tbPatient (RoomID);
CREATE INDEX ixPatientAccount ON tbPatient (AccountNum);
CREATE INDEX ixPatientDischarge ON tbPatient (DcrDate);

-- Further data of an admission: package deal, VIP and discount flags.
CREATE TABLE tbPatient2 (
    IDNum         VARCHAR(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    PackageID     VARCHAR(15) COLLATE TSQL,
    VIP           BIT         NOT NULL DEFAULT 0,
    SeniorCitizen BIT         NOT NULL DEFAULT 0,
    PWD           BIT         NOT NULL DEFAULT 0,
    PHICMemberType VARCHAR(5) COLLATE TSQL
);

-- Out-patient visits, one row per visit number (digits followed by 'B'). AdmNum: the admission the
-- visit's bill was consolidated into, null or empty when it was not.
CREATE TABLE tbOutPatient (
    IDNum         VARCHAR(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    HospNum       VARCHAR(15) COLLATE TSQL NOT NULL,
    AdmDate       DATETIME    NOT NULL,
    AccountNum    VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    DoctorID      VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    ServiceID     VARCHAR(5)  COLLATE TSQL NOT NULL DEFAULT '',
    IsER          BIT         NOT NULL DEFAULT 0,
    BillingDate   DATETIME,
    BillingClerk  VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    DcrDate       DATETIME,
    CreditLine    MONEY,
    isPHIC        INTEGER     NOT NULL DEFAULT 0,
    SeniorCitizen BIT         NOT NULL DEFAULT 0,
    PackageID     VARCHAR(15) COLLATE TSQL,
    AdmNum        VARCHAR(15) COLLATE TSQL,
    ControlNum    VARCHAR(20) COLLATE TSQL UNIQUE,                  -- OPD control number
    Remarks       VARCHAR(500) COLLATE TSQL NOT NULL DEFAULT ''
);
CREATE INDEX ixOutPatientHospNum ON tbOutPatient (HospNum);
CREATE INDEX ixOutPatientAdmNum ON tbOutPatient (AdmNum);
CREATE INDEX ixOutPatientDate ON tbOutPatient (AdmDate);

-- Room transfers of admissions, as the admitting and nursing stations record them.
CREATE TABLE tbAdmRoomTransfer (
    TransferID   INTEGER     NOT NULL PRIMARY KEY,
    IDNum        VARCHAR(15) COLLATE TSQL NOT NULL,
    HospNum      VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    OldRoomID    VARCHAR(10) COLLATE TSQL NOT NULL DEFAULT '',
    NewRoomID    VARCHAR(10) COLLATE TSQL NOT NULL DEFAULT '',
    TransferDate DATETIME    NOT NULL,
    UserID       VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT ''
);
CREATE INDEX ixAdmRoomTransferAdmission ON tbAdmRoomTransfer (IDNum, TransferDate);

-- Loyalty cards; the card number is the holder's hospital number.
CREATE TABLE tbCardMaster (
    HospNum    VARCHAR(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    CardNumber VARCHAR(15) COLLATE TSQL NOT NULL UNIQUE,
    IssueDate  DATETIME,
    Status     VARCHAR(1)  COLLATE TSQL NOT NULL DEFAULT 'A'
);

-- Counters of the IPD and OPD control numbers (last number issued).
CREATE TABLE PxControlNum (
    RowID INTEGER NOT NULL PRIMARY KEY DEFAULT 1 CHECK (RowID = 1),
    IPD   INTEGER NOT NULL DEFAULT 0,
    OPD   INTEGER NOT NULL DEFAULT 0
);
