-- Each rule of the kept balance stated once, every member reading it:
--   tbBillRefundVoucherType   a voucher type's refund code and the code it takes back (none: it
--                             takes back no charge); the refund codes are its refund codes;
--   vwBillVoucherLines        the lines a voucher posted: under its number, a refund code or its
--                             type's take-back code, on its stay or on the admission a consolidation
--                             moved them to while their consolidation record names its visit;
--   vwBillLineKinds           a line's kind, reading the two;
--   vwBillLineUnits           what a line adds to its stay's kept Charges and Due, by its kind;
--   vwBillBalanceRecount      a stay's kept row from its lines: the upgrades, billing-db check and the
--                             generator count so, as the triggers do line by line.
-- Runs again without harm: the types keep rows a hospital added, the kept rows are counted again.
CREATE TABLE IF NOT EXISTS tbBillRefundVoucherType (
    RefundType VARCHAR(1) COLLATE TSQL NOT NULL PRIMARY KEY,
    RefundCode VARCHAR(5) COLLATE TSQL NOT NULL,
    OffsetCode VARCHAR(5) COLLATE TSQL
);
CREATE INDEX IF NOT EXISTS ixRefundVoucherTypeRefund ON tbBillRefundVoucherType (RefundCode);
CREATE INDEX IF NOT EXISTS ixRefundVoucherTypeOffset ON tbBillRefundVoucherType (OffsetCode);
INSERT OR IGNORE INTO tbBillRefundVoucherType (RefundType, RefundCode, OffsetCode) VALUES
    ('A', 'RV', NULL), ('B', '99', NULL), ('C', 'RV', NULL), ('D', 'RV', NULL),
    ('E', 'RV', 'CA'), ('F', 'RV', 'MT'), ('G', 'RV', 'DX'), ('H', 'RV', 'SP');

DROP VIEW IF EXISTS vwBillBalanceRecount;
DROP VIEW IF EXISTS vwBillLineUnits;
DROP VIEW IF EXISTS vwBillLineKinds;
DROP VIEW IF EXISTS vwBillVoucherLines;

-- TakesBack: the voucher's offsetting line (a refund code's line is its refund line). A voucher of a
-- type the table does not name posted no offsetting line.
CREATE VIEW vwBillVoucherLines AS
SELECT b.TransID, b.IDNum, b.PatientType, b.RevenueID, b.Amount, b.DrCr, b.Lgrp,
       v.VoucherNum, v.IDNum AS VoucherIDNum, v.RefundType,
       coalesce(b.RevenueID = t.OffsetCode, 0) AND b.RevenueID NOT IN (SELECT RefundCode FROM tbBillRefundVoucherType) AS TakesBack
  FROM tbBillRefundVoucher v
  LEFT JOIN tbBillRefundVoucherType t ON t.RefundType = v.RefundType
  JOIN tbBillDailyBill b ON b.RefNum = v.VoucherNum
 WHERE b.DrCr = 'D'
   AND (b.RevenueID = t.OffsetCode OR b.RevenueID IN (SELECT RefundCode FROM tbBillRefundVoucherType))
   AND (b.IDNum = v.IDNum
        OR EXISTS (SELECT 1 FROM tbBillConsolidationLine c WHERE c.TransID = b.TransID AND c.OPDNum = v.IDNum));

CREATE VIEW vwBillLineKinds AS
SELECT b.TransID, b.PatientType, b.IDNum, b.HospNum, b.RefNum, b.RevenueID, b.ItemID, b.Description, b.Quantity,
       b.Amount, b.DrCr, b.Lgrp, b.UserID, b.TransDate, b.RoomID, b.AccountNum, b.PackageMarker, b.PackageID,
       CASE WHEN b.RevenueID IN (SELECT RefundCode FROM tbBillRefundVoucherType)
              OR (b.DrCr = 'D' AND b.RefNum IN (SELECT VoucherNum FROM tbBillRefundVoucher)
                  AND EXISTS (SELECT 1 FROM vwBillVoucherLines w WHERE w.TransID = b.TransID AND w.TakesBack)) THEN 'Refund'
            WHEN (b.DrCr = 'D' AND b.Lgrp = 'H') OR (b.DrCr = 'P' AND b.Lgrp = 'F') THEN 'Sale'
            WHEN b.RevenueID = 'FD' THEN 'Discount'
            WHEN b.Lgrp = 'S' THEN CASE WHEN b.RevenueID = 'DP' THEN 'Deposit'
                                        WHEN b.RevenueID IN ('HM801', 'HA801') THEN 'Allocation'
                                        ELSE 'Payment' END
            WHEN b.RevenueID IN ('VT', '95', '96', '97', '98', '1A', 'VE') THEN 'VATExempt'
            WHEN b.RevenueID = 'PC' THEN 'PHIC'
            WHEN b.RevenueID = 'HM' THEN 'HMO'
            ELSE 'Discount' END AS Kind,
       CASE WHEN b.DrCr = 'C' OR b.Lgrp = 'S' THEN -b.Amount ELSE b.Amount END AS Due
  FROM tbBillDailyBill b;

-- Charges take a sale's amount; Credits are ChargeUnits - DueUnits (a sale's Due is its amount).
CREATE VIEW vwBillLineUnits AS
SELECT TransID, IDNum, PatientType, RefNum,
       CASE WHEN Kind = 'Sale' THEN CAST(round(Amount * 10000) AS INTEGER) ELSE 0 END AS ChargeUnits,
       CAST(round(Due * 10000) AS INTEGER) AS DueUnits
  FROM vwBillLineKinds;

CREATE VIEW vwBillBalanceRecount AS
SELECT IDNum, PatientType, count(*) AS Lines, sum(ChargeUnits) AS ChargeUnits, sum(ChargeUnits) - sum(DueUnits) AS CreditUnits
  FROM vwBillLineUnits
 GROUP BY IDNum, PatientType;

DROP TRIGGER IF EXISTS trBillBalanceLineAdded;
DROP TRIGGER IF EXISTS trBillBalanceLineRemoved;
DROP TRIGGER IF EXISTS trBillBalanceLineRemoving;
DROP TRIGGER IF EXISTS trBillBalanceLineChanged;
DROP TRIGGER IF EXISTS trBillBalanceLineChanging;
DROP TRIGGER IF EXISTS trBillBalanceVoucherAdding;
DROP TRIGGER IF EXISTS trBillBalanceVoucherAdded;
DROP TRIGGER IF EXISTS trBillBalanceVoucherRemoving;
DROP TRIGGER IF EXISTS trBillBalanceVoucherRemoved;
DROP TRIGGER IF EXISTS trBillBalanceVoucherChanged;
DROP TRIGGER IF EXISTS trBillBalanceVoucherChanging;
DROP TRIGGER IF EXISTS trBillBalanceConsolidationAdding;
DROP TRIGGER IF EXISTS trBillBalanceConsolidationAdded;
DROP TRIGGER IF EXISTS trBillBalanceConsolidationRemoving;
DROP TRIGGER IF EXISTS trBillBalanceConsolidationRemoved;
DROP TRIGGER IF EXISTS trBillBalanceConsolidationChanged;
DROP TRIGGER IF EXISTS trBillBalanceConsolidationChanging;

-- A line counts as vwBillLineUnits reads it: added once written, taken away while it still stands
-- (before its removal or change), added again once changed. One line's row is read through max(),
-- which reads its kind once and is exact on every connection (a connection's sum() adds money).
CREATE TRIGGER trBillBalanceLineAdded AFTER INSERT ON tbBillDailyBill
BEGIN
    INSERT INTO tbBillBalance (IDNum, PatientType, Lines, ChargeUnits, CreditUnits)
    SELECT IDNum, PatientType, 1, max(ChargeUnits), max(ChargeUnits) - max(DueUnits)
      FROM vwBillLineUnits WHERE TransID = NEW.TransID
    ON CONFLICT (IDNum, PatientType) DO UPDATE
       SET Lines = Lines + 1, ChargeUnits = ChargeUnits + excluded.ChargeUnits, CreditUnits = CreditUnits + excluded.CreditUnits;
    SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.')
      FROM tbBillBalance
     WHERE IDNum = NEW.IDNum AND PatientType = NEW.PatientType
       AND (typeof(ChargeUnits) <> 'integer' OR typeof(CreditUnits) <> 'integer' OR typeof(ChargeUnits - CreditUnits) <> 'integer');
END;

CREATE TRIGGER trBillBalanceLineRemoving BEFORE DELETE ON tbBillDailyBill
BEGIN
    UPDATE tbBillBalance
       SET Lines = Lines - 1, ChargeUnits = ChargeUnits - u.Charge, CreditUnits = CreditUnits - u.Credit
      FROM (SELECT IDNum, PatientType, max(ChargeUnits) AS Charge, max(ChargeUnits) - max(DueUnits) AS Credit
              FROM vwBillLineUnits WHERE TransID = OLD.TransID) u
     WHERE tbBillBalance.IDNum = u.IDNum AND tbBillBalance.PatientType = u.PatientType;
    SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.')
      FROM tbBillBalance
     WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType
       AND (typeof(ChargeUnits) <> 'integer' OR typeof(CreditUnits) <> 'integer' OR typeof(ChargeUnits - CreditUnits) <> 'integer');
    DELETE FROM tbBillBalance WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType AND Lines = 0;
END;

-- A deleted line takes its consolidation record with it, once its kind is counted.
CREATE TRIGGER trBillBalanceLineRemoved AFTER DELETE ON tbBillDailyBill
BEGIN
    DELETE FROM tbBillConsolidationLine WHERE TransID = OLD.TransID;
END;

CREATE TRIGGER trBillBalanceLineChanging BEFORE UPDATE OF IDNum, PatientType, RefNum, RevenueID, Amount, DrCr, Lgrp ON tbBillDailyBill
BEGIN
    UPDATE tbBillBalance
       SET Lines = Lines - 1, ChargeUnits = ChargeUnits - u.Charge, CreditUnits = CreditUnits - u.Credit
      FROM (SELECT IDNum, PatientType, max(ChargeUnits) AS Charge, max(ChargeUnits) - max(DueUnits) AS Credit
              FROM vwBillLineUnits WHERE TransID = OLD.TransID) u
     WHERE tbBillBalance.IDNum = u.IDNum AND tbBillBalance.PatientType = u.PatientType;
    SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.')
      FROM tbBillBalance
     WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType
       AND (typeof(ChargeUnits) <> 'integer' OR typeof(CreditUnits) <> 'integer' OR typeof(ChargeUnits - CreditUnits) <> 'integer');
    DELETE FROM tbBillBalance WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType AND Lines = 0;
END;

CREATE TRIGGER trBillBalanceLineChanged AFTER UPDATE OF IDNum, PatientType, RefNum, RevenueID, Amount, DrCr, Lgrp ON tbBillDailyBill
BEGIN
    INSERT INTO tbBillBalance (IDNum, PatientType, Lines, ChargeUnits, CreditUnits)
    SELECT IDNum, PatientType, 1, max(ChargeUnits), max(ChargeUnits) - max(DueUnits)
      FROM vwBillLineUnits WHERE TransID = NEW.TransID
    ON CONFLICT (IDNum, PatientType) DO UPDATE
       SET Lines = Lines + 1, ChargeUnits = ChargeUnits + excluded.ChargeUnits, CreditUnits = CreditUnits + excluded.CreditUnits;
    SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.')
      FROM tbBillBalance
     WHERE IDNum = NEW.IDNum AND PatientType = NEW.PatientType
       AND (typeof(ChargeUnits) <> 'integer' OR typeof(CreditUnits) <> 'integer' OR typeof(ChargeUnits - CreditUnits) <> 'integer');
END;

-- A voucher or a consolidation record classes lines: those under the voucher's number, the line
-- the record names. They count as vwBillLineUnits reads them, taken away before the voucher or
-- record is written, changed or removed and added again after, on the stay each sits on (the
-- balance stays).
CREATE TRIGGER trBillBalanceVoucherAdding BEFORE INSERT ON tbBillRefundVoucher
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits - u.Charge, CreditUnits = CreditUnits - u.Credit
      FROM (SELECT IDNum, PatientType, sum(ChargeUnits) AS Charge, sum(ChargeUnits) - sum(DueUnits) AS Credit
              FROM vwBillLineUnits WHERE RefNum = NEW.VoucherNum GROUP BY IDNum, PatientType) u
     WHERE tbBillBalance.IDNum = u.IDNum AND tbBillBalance.PatientType = u.PatientType;
END;
CREATE TRIGGER trBillBalanceVoucherAdded AFTER INSERT ON tbBillRefundVoucher
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits + u.Charge, CreditUnits = CreditUnits + u.Credit
      FROM (SELECT IDNum, PatientType, sum(ChargeUnits) AS Charge, sum(ChargeUnits) - sum(DueUnits) AS Credit
              FROM vwBillLineUnits WHERE RefNum = NEW.VoucherNum GROUP BY IDNum, PatientType) u
     WHERE tbBillBalance.IDNum = u.IDNum AND tbBillBalance.PatientType = u.PatientType;
END;
CREATE TRIGGER trBillBalanceVoucherRemoving BEFORE DELETE ON tbBillRefundVoucher
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits - u.Charge, CreditUnits = CreditUnits - u.Credit
      FROM (SELECT IDNum, PatientType, sum(ChargeUnits) AS Charge, sum(ChargeUnits) - sum(DueUnits) AS Credit
              FROM vwBillLineUnits WHERE RefNum = OLD.VoucherNum GROUP BY IDNum, PatientType) u
     WHERE tbBillBalance.IDNum = u.IDNum AND tbBillBalance.PatientType = u.PatientType;
END;
CREATE TRIGGER trBillBalanceVoucherRemoved AFTER DELETE ON tbBillRefundVoucher
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits + u.Charge, CreditUnits = CreditUnits + u.Credit
      FROM (SELECT IDNum, PatientType, sum(ChargeUnits) AS Charge, sum(ChargeUnits) - sum(DueUnits) AS Credit
              FROM vwBillLineUnits WHERE RefNum = OLD.VoucherNum GROUP BY IDNum, PatientType) u
     WHERE tbBillBalance.IDNum = u.IDNum AND tbBillBalance.PatientType = u.PatientType;
END;
CREATE TRIGGER trBillBalanceVoucherChanging BEFORE UPDATE OF VoucherNum, IDNum, RefundType ON tbBillRefundVoucher
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits - u.Charge, CreditUnits = CreditUnits - u.Credit
      FROM (SELECT IDNum, PatientType, sum(ChargeUnits) AS Charge, sum(ChargeUnits) - sum(DueUnits) AS Credit
              FROM vwBillLineUnits WHERE RefNum IN (OLD.VoucherNum, NEW.VoucherNum) GROUP BY IDNum, PatientType) u
     WHERE tbBillBalance.IDNum = u.IDNum AND tbBillBalance.PatientType = u.PatientType;
END;
CREATE TRIGGER trBillBalanceVoucherChanged AFTER UPDATE OF VoucherNum, IDNum, RefundType ON tbBillRefundVoucher
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits + u.Charge, CreditUnits = CreditUnits + u.Credit
      FROM (SELECT IDNum, PatientType, sum(ChargeUnits) AS Charge, sum(ChargeUnits) - sum(DueUnits) AS Credit
              FROM vwBillLineUnits WHERE RefNum IN (OLD.VoucherNum, NEW.VoucherNum) GROUP BY IDNum, PatientType) u
     WHERE tbBillBalance.IDNum = u.IDNum AND tbBillBalance.PatientType = u.PatientType;
END;
CREATE TRIGGER trBillBalanceConsolidationAdding BEFORE INSERT ON tbBillConsolidationLine
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits - u.Charge, CreditUnits = CreditUnits - u.Credit
      FROM (SELECT IDNum, PatientType, sum(ChargeUnits) AS Charge, sum(ChargeUnits) - sum(DueUnits) AS Credit
              FROM vwBillLineUnits WHERE TransID = NEW.TransID GROUP BY IDNum, PatientType) u
     WHERE tbBillBalance.IDNum = u.IDNum AND tbBillBalance.PatientType = u.PatientType;
END;
CREATE TRIGGER trBillBalanceConsolidationAdded AFTER INSERT ON tbBillConsolidationLine
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits + u.Charge, CreditUnits = CreditUnits + u.Credit
      FROM (SELECT IDNum, PatientType, sum(ChargeUnits) AS Charge, sum(ChargeUnits) - sum(DueUnits) AS Credit
              FROM vwBillLineUnits WHERE TransID = NEW.TransID GROUP BY IDNum, PatientType) u
     WHERE tbBillBalance.IDNum = u.IDNum AND tbBillBalance.PatientType = u.PatientType;
END;
CREATE TRIGGER trBillBalanceConsolidationRemoving BEFORE DELETE ON tbBillConsolidationLine
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits - u.Charge, CreditUnits = CreditUnits - u.Credit
      FROM (SELECT IDNum, PatientType, sum(ChargeUnits) AS Charge, sum(ChargeUnits) - sum(DueUnits) AS Credit
              FROM vwBillLineUnits WHERE TransID = OLD.TransID GROUP BY IDNum, PatientType) u
     WHERE tbBillBalance.IDNum = u.IDNum AND tbBillBalance.PatientType = u.PatientType;
END;
CREATE TRIGGER trBillBalanceConsolidationRemoved AFTER DELETE ON tbBillConsolidationLine
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits + u.Charge, CreditUnits = CreditUnits + u.Credit
      FROM (SELECT IDNum, PatientType, sum(ChargeUnits) AS Charge, sum(ChargeUnits) - sum(DueUnits) AS Credit
              FROM vwBillLineUnits WHERE TransID = OLD.TransID GROUP BY IDNum, PatientType) u
     WHERE tbBillBalance.IDNum = u.IDNum AND tbBillBalance.PatientType = u.PatientType;
END;
CREATE TRIGGER trBillBalanceConsolidationChanging BEFORE UPDATE ON tbBillConsolidationLine
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits - u.Charge, CreditUnits = CreditUnits - u.Credit
      FROM (SELECT IDNum, PatientType, sum(ChargeUnits) AS Charge, sum(ChargeUnits) - sum(DueUnits) AS Credit
              FROM vwBillLineUnits WHERE TransID IN (OLD.TransID, NEW.TransID) GROUP BY IDNum, PatientType) u
     WHERE tbBillBalance.IDNum = u.IDNum AND tbBillBalance.PatientType = u.PatientType;
END;
CREATE TRIGGER trBillBalanceConsolidationChanged AFTER UPDATE ON tbBillConsolidationLine
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits + u.Charge, CreditUnits = CreditUnits + u.Credit
      FROM (SELECT IDNum, PatientType, sum(ChargeUnits) AS Charge, sum(ChargeUnits) - sum(DueUnits) AS Credit
              FROM vwBillLineUnits WHERE TransID IN (OLD.TransID, NEW.TransID) GROUP BY IDNum, PatientType) u
     WHERE tbBillBalance.IDNum = u.IDNum AND tbBillBalance.PatientType = u.PatientType;
END;

-- Every stay's kept row counted again from its lines.
DELETE FROM tbBillBalance;
INSERT INTO tbBillBalance (IDNum, PatientType, Lines, ChargeUnits, CreditUnits)
SELECT IDNum, PatientType, Lines, ChargeUnits, CreditUnits FROM vwBillBalanceRecount;
