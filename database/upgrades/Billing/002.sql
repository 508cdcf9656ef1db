-- In-patient screen: adjustments of a bill's split over the company accounts, and the operating
-- room's approval slips (scheduled operations) of an admission.
CREATE TABLE tbParsMultipleAdjustment (
    IDNum         VARCHAR(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    PrimaryAmount MONEY,
    Amount1 MONEY, Amount2 MONEY, Amount3 MONEY, Amount4 MONEY, Amount5 MONEY,
    UserID        VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate     DATETIME
);

CREATE TABLE tbBillORApprovalSlip (
    TransNum         VARCHAR(15)  COLLATE TSQL NOT NULL PRIMARY KEY,
    IDNum            VARCHAR(15)  COLLATE TSQL NOT NULL,
    ScheduleDate     DATETIME,
    ProcedureID      VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '',
    ProcDesc         VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '',
    Surgeon          VARCHAR(15)  COLLATE TSQL NOT NULL DEFAULT '',   -- doctor code
    Anesthesiologist VARCHAR(15)  COLLATE TSQL NOT NULL DEFAULT '',   -- doctor code
    Remarks          VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '',
    RequestedBy      VARCHAR(60)  COLLATE TSQL NOT NULL DEFAULT '',
    TransDate        DATETIME
);
CREATE INDEX ixORApprovalSlipIDNum ON tbBillORApprovalSlip (IDNum);

-- computations: the rates of the discount-rate entry grid, and the discounts entered by hand per
-- charge code of an admission.
CREATE TABLE tbBillDiscountRateEntry (
    Code        VARCHAR(5)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Description VARCHAR(60) COLLATE TSQL NOT NULL DEFAULT '',
    Rate1       REAL        NOT NULL DEFAULT 0,
    Rate2       REAL        NOT NULL DEFAULT 0,
    Rate3       REAL        NOT NULL DEFAULT 0,
    Rate4       REAL        NOT NULL DEFAULT 0,
    Rate5       REAL        NOT NULL DEFAULT 0
);
CREATE TABLE tbBillComputedDiscount (
    LineID       INTEGER      NOT NULL PRIMARY KEY,
    IDNum        VARCHAR(15)  COLLATE TSQL NOT NULL,
    DiscountType VARCHAR(5)   COLLATE TSQL NOT NULL,
    ChargeCode   VARCHAR(5)   COLLATE TSQL NOT NULL,
    Charges      MONEY        NOT NULL DEFAULT 0,
    Discount     MONEY        NOT NULL DEFAULT 0,
    UserID       VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '',
    RoomID       VARCHAR(60)  COLLATE TSQL NOT NULL DEFAULT '',
    Description  VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',   -- the discount type's
    IsPercentage BIT          NOT NULL DEFAULT 0,
    Status       VARCHAR(2)   COLLATE TSQL NOT NULL DEFAULT '',
    TransDate    DATETIME     NOT NULL,
    UNIQUE (IDNum, DiscountType, ChargeCode)
);
-- What a row of a saved package deal is: 'U' a package item the stay did not use, 'A' a charge line
-- counted in the package, 'S' one of the two summary rows.
ALTER TABLE tbPackage_Transaction ADD COLUMN RowKind VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT 'A';

-- Statements: the rows of a summarized statement, prepared per admission or visit, account and user
-- (two clerks preparing one bill never share rows). Kind: 'H' hospital charge group, 'F' professional
-- fee, 'K' package, 'C' credit, 'S' payment.
CREATE TABLE tbBillSOAPrepared (
    LineID      INTEGER      NOT NULL PRIMARY KEY,
    IDNum       VARCHAR(15)  COLLATE TSQL NOT NULL,
    AccountNum  VARCHAR(15)  COLLATE TSQL NOT NULL DEFAULT '',
    UserID      VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '',
    Kind        VARCHAR(1)   COLLATE TSQL NOT NULL DEFAULT 'H',
    SortOrder   INTEGER      NOT NULL DEFAULT 0,
    RevenueID   VARCHAR(5)   COLLATE TSQL NOT NULL DEFAULT '',
    ItemID      VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '',
    Description VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    Gross       MONEY        NOT NULL DEFAULT 0,
    Discount    MONEY        NOT NULL DEFAULT 0,
    PHIC        MONEY        NOT NULL DEFAULT 0,
    HMO         MONEY        NOT NULL DEFAULT 0,
    Payment     MONEY        NOT NULL DEFAULT 0,
    Due         MONEY        NOT NULL DEFAULT 0,
    TransDate   DATETIME     NOT NULL
);
CREATE INDEX ixSOAPreparedKey ON tbBillSOAPrepared (IDNum, AccountNum, UserID);

-- Share breakdowns: a saved breakdown line keeps what the window showed besides the shares, and
-- whether the item window wrote it (Detailed 1) or a group window (0).
ALTER TABLE tbBillHMOCharges ADD COLUMN Description VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbBillHMOCharges ADD COLUMN Amount MONEY NOT NULL DEFAULT 0;
ALTER TABLE tbBillHMOCharges ADD COLUMN PHIC MONEY NOT NULL DEFAULT 0;
ALTER TABLE tbBillHMOCharges ADD COLUMN Excess MONEY NOT NULL DEFAULT 0;
ALTER TABLE tbBillHMOCharges ADD COLUMN Discount MONEY NOT NULL DEFAULT 0;
ALTER TABLE tbBillHMOCharges ADD COLUMN Payment MONEY NOT NULL DEFAULT 0;
ALTER TABLE tbBillHMOCharges ADD COLUMN DrCr VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbBillHMOCharges ADD COLUMN LGRP VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbBillHMOCharges ADD COLUMN MedicareType VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbBillHMOCharges ADD COLUMN Detailed BIT NOT NULL DEFAULT 0;

-- The part of each doctor-fee item of a bill that a partition account takes (the primary account
-- keeps the rest).
CREATE TABLE tbParsMultipleCompanyProfFee (
    IDNum      VARCHAR(15) COLLATE TSQL NOT NULL,
    ItemID     VARCHAR(20) COLLATE TSQL NOT NULL,
    AccountNum VARCHAR(15) COLLATE TSQL NOT NULL,
    PrimaryAccount VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    Amount     MONEY       NOT NULL DEFAULT 0,
    UserID     VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate  DATETIME    NOT NULL,
    PRIMARY KEY (IDNum, ItemID, AccountNum)
);

-- Room-transfer re-pricing: a re-priced ledger line keeps its amount as first posted and the debit
-- memo it was re-priced under, so that a revoke can restore it; each line's difference is recorded
-- under the memo (never as a second ledger line: the bill stays the sum of the ledger).
ALTER TABLE tbBillDailyBill ADD COLUMN RUOldAmount MONEY;
ALTER TABLE tbBillDailyBill ADD COLUMN RUDebitMemo VARCHAR(20) COLLATE TSQL;
CREATE TABLE tbBillRoomUpgradeDetail (
    DetailID   INTEGER     NOT NULL PRIMARY KEY,
    DebitMemo  VARCHAR(20) COLLATE TSQL NOT NULL,
    IDNum      VARCHAR(15) COLLATE TSQL NOT NULL,
    RefNum     VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    ItemID     VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    OldAmount  MONEY       NOT NULL,
    NewAmount  MONEY       NOT NULL,
    Difference MONEY       NOT NULL,
    UserID     VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate  DATETIME    NOT NULL
);
CREATE INDEX ixRoomUpgradeDetailMemo ON tbBillRoomUpgradeDetail (DebitMemo);
CREATE INDEX ixRoomUpgradeDetailAdmission ON tbBillRoomUpgradeDetail (IDNum);

-- Certificates: the confinement date is the clerk's text, which may be a range of dates, so the
-- column holds text as typed.
CREATE TABLE tbBillProcCert_new (
    RecordCount     INTEGER     NOT NULL PRIMARY KEY,
    ReportType      INTEGER     NOT NULL CHECK (ReportType BETWEEN 1 AND 4),
    IDNum           VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    LastName        VARCHAR(50) COLLATE TSQL NOT NULL DEFAULT '',
    FirstName       VARCHAR(50) COLLATE TSQL NOT NULL DEFAULT '',
    MiddleName      VARCHAR(50) COLLATE TSQL NOT NULL DEFAULT '',
    PxName          VARCHAR(150) COLLATE TSQL NOT NULL DEFAULT '',
    ProcName        VARCHAR(150) COLLATE TSQL NOT NULL DEFAULT '',
    Amount          MONEY       NOT NULL DEFAULT 0,
    Company         VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    ConfinementDate VARCHAR(60) COLLATE TSQL NOT NULL DEFAULT '',
    Room            VARCHAR(10) COLLATE TSQL NOT NULL DEFAULT '',
    RoomRate        MONEY       NOT NULL DEFAULT 0,
    RoomType        VARCHAR(50) COLLATE TSQL NOT NULL DEFAULT '',
    UnRoom          VARCHAR(50) COLLATE TSQL NOT NULL DEFAULT '',
    Drug            VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    IssueDate       DATETIME,
    UserID          VARCHAR(20) COLLATE TSQL NOT NULL,
    Transdate       DATETIME    NOT NULL
);
INSERT INTO tbBillProcCert_new
SELECT RecordCount, ReportType, IDNum, LastName, FirstName, MiddleName, PxName, ProcName, Amount, Company,
       CASE WHEN ConfinementDate IS NULL THEN '' ELSE strftime('%m/%d/%Y', ConfinementDate) END,
       Room, RoomRate, RoomType, UnRoom, Drug, IssueDate, UserID, Transdate
  FROM tbBillProcCert;
DROP TABLE tbBillProcCert;
ALTER TABLE tbBillProcCert_new RENAME TO tbBillProcCert;
CREATE INDEX ixProcCertUser ON tbBillProcCert (UserID, Transdate);
CREATE INDEX ixProcCertName ON tbBillProcCert (ReportType, LastName);

-- Accounts: the revenue code a doctor-fee placement was made under (client NEKLI).
ALTER TABLE tbParsMultipleCompanyProfFee ADD COLUMN RevenueID VARCHAR(6) COLLATE TSQL NOT NULL DEFAULT '';

-- Accounts: out-patient bills consolidated into an admission's bill, with the amount carried over.
CREATE TABLE tbBillConsolidation (
    OPDNum    VARCHAR(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    AdmNum    VARCHAR(15) COLLATE TSQL NOT NULL,
    HospNum   VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    Amount    MONEY       NOT NULL DEFAULT 0,
    UserID    VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate DATETIME    NOT NULL
);
CREATE INDEX ixConsolidationAdmission ON tbBillConsolidation (AdmNum);
