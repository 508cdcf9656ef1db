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
