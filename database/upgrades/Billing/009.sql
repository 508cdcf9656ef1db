-- A ledger line's number is never given to another line: the ledger numbers its lines with
-- AUTOINCREMENT, so a line posted after the newest one was deleted takes a new number, and a record
-- that names a line (a consolidation's moved lines) never comes to name another. The table is made
-- again with its rows, indexes and triggers (the views name it and read the new one). Deleting a
-- line removes its consolidation record with it.
PRAGMA legacy_alter_table = ON;
ALTER TABLE tbBillDailyBill RENAME TO tbBillDailyBillBefore009;
CREATE TABLE tbBillDailyBill (
    TransID       INTEGER     NOT NULL PRIMARY KEY AUTOINCREMENT,
    PatientType   VARCHAR(1)  COLLATE TSQL NOT NULL CHECK (PatientType IN ('I', 'O')),
    IDNum         VARCHAR(15) COLLATE TSQL NOT NULL,
    HospNum       VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    RefNum        VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',   -- document number: charge slip, O.R., memo
    RevenueID     VARCHAR(5)  COLLATE TSQL NOT NULL,
    ItemID        VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    Description   VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    Quantity      INTEGER     NOT NULL DEFAULT 1,
    Amount        MONEY       NOT NULL DEFAULT 0,
    DrCr          VARCHAR(1)  COLLATE TSQL NOT NULL DEFAULT 'D',
    Lgrp          VARCHAR(1)  COLLATE TSQL NOT NULL DEFAULT 'H',
    UserID        VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate     DATETIME    NOT NULL,
    RoomID        VARCHAR(10) COLLATE TSQL NOT NULL DEFAULT '',
    RequestDocID  VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    AccountNum    VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    PackageMarker VARCHAR(2)  COLLATE TSQL NOT NULL DEFAULT '',    -- 'PK' on package lines
    PackageID     VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    ConfirmedBy   VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    ConfirmDate   DATETIME,
    RUOldAmount   MONEY,
    RUDebitMemo   VARCHAR(20) COLLATE TSQL,
    Confirmed     BIT
);
INSERT INTO tbBillDailyBill (TransID, PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount,
                             DrCr, Lgrp, UserID, TransDate, RoomID, RequestDocID, AccountNum, PackageMarker, PackageID,
                             ConfirmedBy, ConfirmDate, RUOldAmount, RUDebitMemo, Confirmed)
SELECT TransID, PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount,
       DrCr, Lgrp, UserID, TransDate, RoomID, RequestDocID, AccountNum, PackageMarker, PackageID,
       ConfirmedBy, ConfirmDate, RUOldAmount, RUDebitMemo, Confirmed
  FROM tbBillDailyBillBefore009;
DROP TABLE tbBillDailyBillBefore009;
PRAGMA legacy_alter_table = OFF;

CREATE INDEX ixDailyBillAdmission ON tbBillDailyBill (IDNum, RevenueID, ItemID);
CREATE INDEX ixDailyBillRef ON tbBillDailyBill (RefNum);
CREATE INDEX ixDailyBillDate ON tbBillDailyBill (TransDate);

CREATE TRIGGER trBillBalanceLineAdded AFTER INSERT ON tbBillDailyBill
BEGIN
    INSERT INTO tbBillBalance (IDNum, PatientType, Lines, ChargeUnits, CreditUnits)
    VALUES (NEW.IDNum, NEW.PatientType, 1,
            CASE WHEN NEW.DrCr = 'C' OR NEW.Lgrp = 'S' THEN 0 ELSE CAST(round(NEW.Amount * 10000) AS INTEGER) END,
            CASE WHEN NEW.DrCr = 'C' OR NEW.Lgrp = 'S' THEN CAST(round(NEW.Amount * 10000) AS INTEGER) ELSE 0 END)
    ON CONFLICT (IDNum, PatientType) DO UPDATE
       SET Lines = Lines + 1, ChargeUnits = ChargeUnits + excluded.ChargeUnits, CreditUnits = CreditUnits + excluded.CreditUnits;
    SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.')
      FROM tbBillBalance
     WHERE IDNum = NEW.IDNum AND PatientType = NEW.PatientType
       AND (typeof(ChargeUnits) <> 'integer' OR typeof(CreditUnits) <> 'integer' OR typeof(ChargeUnits - CreditUnits) <> 'integer');
END;

CREATE TRIGGER trBillBalanceLineRemoved AFTER DELETE ON tbBillDailyBill
BEGIN
    UPDATE tbBillBalance
       SET Lines = Lines - 1,
           ChargeUnits = ChargeUnits - CASE WHEN OLD.DrCr = 'C' OR OLD.Lgrp = 'S' THEN 0 ELSE CAST(round(OLD.Amount * 10000) AS INTEGER) END,
           CreditUnits = CreditUnits - CASE WHEN OLD.DrCr = 'C' OR OLD.Lgrp = 'S' THEN CAST(round(OLD.Amount * 10000) AS INTEGER) ELSE 0 END
     WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType;
    SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.')
      FROM tbBillBalance
     WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType
       AND (typeof(ChargeUnits) <> 'integer' OR typeof(CreditUnits) <> 'integer' OR typeof(ChargeUnits - CreditUnits) <> 'integer');
    DELETE FROM tbBillBalance WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType AND Lines = 0;
END;

CREATE TRIGGER trBillBalanceLineChanged AFTER UPDATE OF IDNum, PatientType, Amount, DrCr, Lgrp ON tbBillDailyBill
BEGIN
    UPDATE tbBillBalance
       SET Lines = Lines - 1,
           ChargeUnits = ChargeUnits - CASE WHEN OLD.DrCr = 'C' OR OLD.Lgrp = 'S' THEN 0 ELSE CAST(round(OLD.Amount * 10000) AS INTEGER) END,
           CreditUnits = CreditUnits - CASE WHEN OLD.DrCr = 'C' OR OLD.Lgrp = 'S' THEN CAST(round(OLD.Amount * 10000) AS INTEGER) ELSE 0 END
     WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType;
    SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.')
      FROM tbBillBalance
     WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType
       AND (typeof(ChargeUnits) <> 'integer' OR typeof(CreditUnits) <> 'integer' OR typeof(ChargeUnits - CreditUnits) <> 'integer');
    DELETE FROM tbBillBalance WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType AND Lines = 0;
    INSERT INTO tbBillBalance (IDNum, PatientType, Lines, ChargeUnits, CreditUnits)
    VALUES (NEW.IDNum, NEW.PatientType, 1,
            CASE WHEN NEW.DrCr = 'C' OR NEW.Lgrp = 'S' THEN 0 ELSE CAST(round(NEW.Amount * 10000) AS INTEGER) END,
            CASE WHEN NEW.DrCr = 'C' OR NEW.Lgrp = 'S' THEN CAST(round(NEW.Amount * 10000) AS INTEGER) ELSE 0 END)
    ON CONFLICT (IDNum, PatientType) DO UPDATE
       SET Lines = Lines + 1, ChargeUnits = ChargeUnits + excluded.ChargeUnits, CreditUnits = CreditUnits + excluded.CreditUnits;
    SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.')
      FROM tbBillBalance
     WHERE IDNum = NEW.IDNum AND PatientType = NEW.PatientType
       AND (typeof(ChargeUnits) <> 'integer' OR typeof(CreditUnits) <> 'integer' OR typeof(ChargeUnits - CreditUnits) <> 'integer');
END;

-- Numbers a consolidation record still names are not issued again either.
UPDATE sqlite_sequence
   SET seq = max(seq, coalesce((SELECT max(TransID) FROM tbBillConsolidationLine), 0))
 WHERE name = 'tbBillDailyBill';

-- A deleted line takes its consolidation record with it. Records of lines deleted before are
-- dropped, and counted, with the other records that name no line of their visit
-- (consolidation-records.attached.sql, queued by upgrade 015).
CREATE TRIGGER trBillConsolidationLineRemoved AFTER DELETE ON tbBillDailyBill
BEGIN
    DELETE FROM tbBillConsolidationLine WHERE TransID = OLD.TransID;
END;
