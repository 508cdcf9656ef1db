-- In-patient account confirmation: whether the auditor confirmed a charge line (NULL: never ticked
-- nor cleared); ConfirmedBy and ConfirmDate say who changed it last and when.
ALTER TABLE tbBillDailyBill ADD COLUMN Confirmed BIT;

-- notices: the specification of a special procedure or material charged, one per admission or
-- visit, reference, revenue code and request number (empty when the charge has none).
CREATE TABLE tbBillSpecialProcedure (
    IDNum         VARCHAR(15)  COLLATE TSQL NOT NULL,
    RefNum        VARCHAR(20)  COLLATE TSQL NOT NULL,
    RevenueID     VARCHAR(5)   COLLATE TSQL NOT NULL,
    RequestNum    VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '',
    Specification VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    Amount        MONEY        NOT NULL DEFAULT 0,
    TransDate     DATETIME     NOT NULL,
    PRIMARY KEY (IDNum, RefNum, RevenueID, RequestNum)
);

-- accounts: a deposit's check number and paying company; the receivable of a stay as last refreshed
-- from its ledger.
ALTER TABLE tbBillDeposit ADD COLUMN CheckNum  VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbBillDeposit ADD COLUMN CompanyID VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '';
CREATE TABLE tbBillReceivable (
    IDNum       VARCHAR(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    PatientType VARCHAR(1)  COLLATE TSQL NOT NULL DEFAULT 'I',
    Charges     MONEY       NOT NULL DEFAULT 0,
    Credits     MONEY       NOT NULL DEFAULT 0,
    Balance     MONEY       NOT NULL DEFAULT 0,
    UserID      VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate   DATETIME    NOT NULL
);
-- The letter of authorization of an admission or visit (one per stay, replaced by each save).
CREATE TABLE tbBillLOA (
    IDNum           VARCHAR(15)  COLLATE TSQL NOT NULL PRIMARY KEY,
    ApprovalNo      VARCHAR(30)  COLLATE TSQL NOT NULL DEFAULT '',
    LOAAmount       MONEY,
    LOADateInformed DATETIME,
    LOAReceiver     VARCHAR(60)  COLLATE TSQL NOT NULL DEFAULT '',
    LOADateReceived DATETIME,
    LOAStatus       VARCHAR(10)  NOT NULL DEFAULT 'Covered',   -- 'Covered' exactly, else uncovered
    LOARemarks      VARCHAR(500) COLLATE TSQL NOT NULL DEFAULT '',
    UserID          VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '',
    TransDate       DATETIME     NOT NULL
);
