-- A deposit's number is never given again: an allocation names its deposit by DepositID, so a
-- deposit posted after the newest one was deleted would take the allocations of the one deleted.
-- Deposits and their allocations are numbered with AUTOINCREMENT (the tables are made again with
-- their rows and indexes), and a deposit that allocations name is neither removed nor given another
-- O.R. number, patient, account or amount: its allocations stay on the money they were taken from.
PRAGMA legacy_alter_table = ON;
ALTER TABLE tbBillDeposit RENAME TO tbBillDepositBefore030;
CREATE TABLE tbBillDeposit (
    DepositID   INTEGER     NOT NULL PRIMARY KEY AUTOINCREMENT,
    RefNum      VARCHAR(20) COLLATE TSQL NOT NULL UNIQUE,   -- O.R. or remittance number
    HospNum     VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    AccountNum  VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    Amount      MONEY       NOT NULL,
    UserID      VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate   DATETIME    NOT NULL,
    CheckNum    VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    CompanyID   VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT ''
);
INSERT INTO tbBillDeposit (DepositID, RefNum, HospNum, AccountNum, Amount, UserID, TransDate, CheckNum, CompanyID)
SELECT DepositID, RefNum, HospNum, AccountNum, Amount, UserID, TransDate, CheckNum, CompanyID FROM tbBillDepositBefore030;
DROP TABLE tbBillDepositBefore030;
CREATE INDEX ixDepositPatient ON tbBillDeposit (HospNum);
CREATE INDEX ixDepositAccount ON tbBillDeposit (AccountNum);

ALTER TABLE tbBillDepositAllocation RENAME TO tbBillDepositAllocationBefore030;
CREATE TABLE tbBillDepositAllocation (
    AllocationID INTEGER     NOT NULL PRIMARY KEY AUTOINCREMENT,
    DepositID    INTEGER     NOT NULL REFERENCES tbBillDeposit (DepositID),
    IDNum        VARCHAR(15) COLLATE TSQL NOT NULL,
    Amount       MONEY       NOT NULL,
    UserID       VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate    DATETIME    NOT NULL
);
INSERT INTO tbBillDepositAllocation (AllocationID, DepositID, IDNum, Amount, UserID, TransDate)
SELECT AllocationID, DepositID, IDNum, Amount, UserID, TransDate FROM tbBillDepositAllocationBefore030;
DROP TABLE tbBillDepositAllocationBefore030;
CREATE INDEX ixAllocationDeposit ON tbBillDepositAllocation (DepositID);
CREATE INDEX ixAllocationAdmission ON tbBillDepositAllocation (IDNum);
PRAGMA legacy_alter_table = OFF;

-- Of a deposit its allocations name, what was recorded of its taking (who, when, the check and the
-- paying company) may be corrected; the money the allocations were taken from stays as it is.
CREATE TRIGGER trBillDepositKeepsItsAllocations BEFORE DELETE ON tbBillDeposit
WHEN EXISTS (SELECT 1 FROM tbBillDepositAllocation a WHERE a.DepositID = OLD.DepositID)
BEGIN
    SELECT RAISE(ABORT, 'The deposit has allocations to bills: it is not removed.');
END;
CREATE TRIGGER trBillDepositAllocatedStays BEFORE UPDATE OF RefNum, HospNum, AccountNum, Amount ON tbBillDeposit
WHEN (NEW.RefNum IS NOT OLD.RefNum COLLATE BINARY OR NEW.HospNum IS NOT OLD.HospNum COLLATE BINARY
      OR NEW.AccountNum IS NOT OLD.AccountNum COLLATE BINARY OR NEW.Amount IS NOT OLD.Amount)
 AND EXISTS (SELECT 1 FROM tbBillDepositAllocation a WHERE a.DepositID = OLD.DepositID)
BEGIN
    SELECT RAISE(ABORT, 'The deposit has allocations to bills: its O.R. number, patient, account and amount stay as allocated.');
END;
