-- A refund voucher's lines are its own wherever they sit: its offsetting line (its type's code,
-- under its number) is the voucher's on the voucher's stay, and on the admission a consolidation
-- moved it to while its consolidation record names the voucher's visit. vwBillLineKinds and the
-- kept Charges and Credits (the ledger's triggers) class it so: a take-back stays a take-back, never
-- a sale of the admission. The consolidation records class a line too, so their writing and removal
-- move the line between the stay's Charges and Credits (the balance stays); a line removed counts
-- its kind before its record goes with it. The stays holding moved lines are worked again.
DROP VIEW IF EXISTS vwBillLineKinds;
CREATE VIEW vwBillLineKinds AS
SELECT b.TransID, b.PatientType, b.IDNum, b.HospNum, b.RefNum, b.RevenueID, b.ItemID, b.Description, b.Quantity,
       b.Amount, b.DrCr, b.Lgrp, b.UserID, b.TransDate, b.RoomID, b.AccountNum, b.PackageMarker, b.PackageID,
       CASE WHEN b.RevenueID IN ('RV', '99')
              OR (b.DrCr = 'D' AND b.RevenueID IN ('SP', 'CA', 'MT', 'DX') AND b.RefNum IN (SELECT VoucherNum FROM tbBillRefundVoucher)
                  AND EXISTS (SELECT 1 FROM tbBillRefundVoucher v
                               WHERE v.VoucherNum = b.RefNum
                                 AND (v.IDNum = b.IDNum
                                      OR EXISTS (SELECT 1 FROM tbBillConsolidationLine c WHERE c.TransID = b.TransID AND c.OPDNum = v.IDNum))
                                 AND b.RevenueID = CASE v.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT'
                                                                     WHEN 'G' THEN 'DX' END)) THEN 'Refund'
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

DROP TRIGGER IF EXISTS trBillBalanceLineAdded;
DROP TRIGGER IF EXISTS trBillBalanceLineRemoved;
DROP TRIGGER IF EXISTS trBillBalanceLineChanged;
DROP TRIGGER IF EXISTS trBillBalanceVoucherAdded;
DROP TRIGGER IF EXISTS trBillBalanceVoucherRemoved;
DROP TRIGGER IF EXISTS trBillBalanceVoucherChanged;
DROP TRIGGER IF EXISTS trBillConsolidationLineRemoved;
DROP TRIGGER IF EXISTS trBillBalanceConsolidationAdded;
DROP TRIGGER IF EXISTS trBillBalanceConsolidationRemoved;

CREATE TRIGGER trBillBalanceLineAdded AFTER INSERT ON tbBillDailyBill
BEGIN
    INSERT INTO tbBillBalance (IDNum, PatientType, Lines, ChargeUnits, CreditUnits)
    SELECT NEW.IDNum, NEW.PatientType, 1,
           CASE WHEN k.Sale THEN k.Units ELSE 0 END,
           CASE WHEN k.Sale THEN 0 WHEN NEW.DrCr = 'C' OR NEW.Lgrp = 'S' THEN k.Units ELSE -k.Units END
      FROM (SELECT CAST(round(NEW.Amount * 10000) AS INTEGER) AS Units,
                   (((NEW.DrCr = 'D' AND NEW.Lgrp = 'H') OR (NEW.DrCr = 'P' AND NEW.Lgrp = 'F'))
                   AND NEW.RevenueID NOT IN ('RV', '99')
                   AND NOT (NEW.DrCr = 'D' AND NEW.RevenueID IN ('SP', 'CA', 'MT', 'DX')
                            AND EXISTS (SELECT 1 FROM tbBillRefundVoucher v
                                         WHERE v.VoucherNum = NEW.RefNum
                                           AND (v.IDNum = NEW.IDNum
                                                OR EXISTS (SELECT 1 FROM tbBillConsolidationLine c
                                                            WHERE c.TransID = NEW.TransID AND c.OPDNum = v.IDNum))
                                           AND NEW.RevenueID = CASE v.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA'
                                                                                 WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END))) AS Sale) k
     WHERE 1
    ON CONFLICT (IDNum, PatientType) DO UPDATE
       SET Lines = Lines + 1, ChargeUnits = ChargeUnits + excluded.ChargeUnits, CreditUnits = CreditUnits + excluded.CreditUnits;
    SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.')
      FROM tbBillBalance
     WHERE IDNum = NEW.IDNum AND PatientType = NEW.PatientType
       AND (typeof(ChargeUnits) <> 'integer' OR typeof(CreditUnits) <> 'integer' OR typeof(ChargeUnits - CreditUnits) <> 'integer');
END;

-- A deleted line takes its consolidation record with it, once its kind is counted.
CREATE TRIGGER trBillBalanceLineRemoved AFTER DELETE ON tbBillDailyBill
BEGIN
    UPDATE tbBillBalance
       SET Lines = Lines - 1,
           ChargeUnits = ChargeUnits - CASE WHEN k.Sale THEN k.Units ELSE 0 END,
           CreditUnits = CreditUnits - CASE WHEN k.Sale THEN 0 WHEN OLD.DrCr = 'C' OR OLD.Lgrp = 'S' THEN k.Units ELSE -k.Units END
      FROM (SELECT CAST(round(OLD.Amount * 10000) AS INTEGER) AS Units,
                   (((OLD.DrCr = 'D' AND OLD.Lgrp = 'H') OR (OLD.DrCr = 'P' AND OLD.Lgrp = 'F'))
                   AND OLD.RevenueID NOT IN ('RV', '99')
                   AND NOT (OLD.DrCr = 'D' AND OLD.RevenueID IN ('SP', 'CA', 'MT', 'DX')
                            AND EXISTS (SELECT 1 FROM tbBillRefundVoucher v
                                         WHERE v.VoucherNum = OLD.RefNum
                                           AND (v.IDNum = OLD.IDNum
                                                OR EXISTS (SELECT 1 FROM tbBillConsolidationLine c
                                                            WHERE c.TransID = OLD.TransID AND c.OPDNum = v.IDNum))
                                           AND OLD.RevenueID = CASE v.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA'
                                                                                 WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END))) AS Sale) k
     WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType;
    SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.')
      FROM tbBillBalance
     WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType
       AND (typeof(ChargeUnits) <> 'integer' OR typeof(CreditUnits) <> 'integer' OR typeof(ChargeUnits - CreditUnits) <> 'integer');
    DELETE FROM tbBillBalance WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType AND Lines = 0;
    DELETE FROM tbBillConsolidationLine WHERE TransID = OLD.TransID;
END;

CREATE TRIGGER trBillBalanceLineChanged AFTER UPDATE OF IDNum, PatientType, RefNum, RevenueID, Amount, DrCr, Lgrp ON tbBillDailyBill
BEGIN
    UPDATE tbBillBalance
       SET Lines = Lines - 1,
           ChargeUnits = ChargeUnits - CASE WHEN k.Sale THEN k.Units ELSE 0 END,
           CreditUnits = CreditUnits - CASE WHEN k.Sale THEN 0 WHEN OLD.DrCr = 'C' OR OLD.Lgrp = 'S' THEN k.Units ELSE -k.Units END
      FROM (SELECT CAST(round(OLD.Amount * 10000) AS INTEGER) AS Units,
                   (((OLD.DrCr = 'D' AND OLD.Lgrp = 'H') OR (OLD.DrCr = 'P' AND OLD.Lgrp = 'F'))
                   AND OLD.RevenueID NOT IN ('RV', '99')
                   AND NOT (OLD.DrCr = 'D' AND OLD.RevenueID IN ('SP', 'CA', 'MT', 'DX')
                            AND EXISTS (SELECT 1 FROM tbBillRefundVoucher v
                                         WHERE v.VoucherNum = OLD.RefNum
                                           AND (v.IDNum = OLD.IDNum
                                                OR EXISTS (SELECT 1 FROM tbBillConsolidationLine c
                                                            WHERE c.TransID = OLD.TransID AND c.OPDNum = v.IDNum))
                                           AND OLD.RevenueID = CASE v.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA'
                                                                                 WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END))) AS Sale) k
     WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType;
    SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.')
      FROM tbBillBalance
     WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType
       AND (typeof(ChargeUnits) <> 'integer' OR typeof(CreditUnits) <> 'integer' OR typeof(ChargeUnits - CreditUnits) <> 'integer');
    DELETE FROM tbBillBalance WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType AND Lines = 0;
    INSERT INTO tbBillBalance (IDNum, PatientType, Lines, ChargeUnits, CreditUnits)
    SELECT NEW.IDNum, NEW.PatientType, 1,
           CASE WHEN k.Sale THEN k.Units ELSE 0 END,
           CASE WHEN k.Sale THEN 0 WHEN NEW.DrCr = 'C' OR NEW.Lgrp = 'S' THEN k.Units ELSE -k.Units END
      FROM (SELECT CAST(round(NEW.Amount * 10000) AS INTEGER) AS Units,
                   (((NEW.DrCr = 'D' AND NEW.Lgrp = 'H') OR (NEW.DrCr = 'P' AND NEW.Lgrp = 'F'))
                   AND NEW.RevenueID NOT IN ('RV', '99')
                   AND NOT (NEW.DrCr = 'D' AND NEW.RevenueID IN ('SP', 'CA', 'MT', 'DX')
                            AND EXISTS (SELECT 1 FROM tbBillRefundVoucher v
                                         WHERE v.VoucherNum = NEW.RefNum
                                           AND (v.IDNum = NEW.IDNum
                                                OR EXISTS (SELECT 1 FROM tbBillConsolidationLine c
                                                            WHERE c.TransID = NEW.TransID AND c.OPDNum = v.IDNum))
                                           AND NEW.RevenueID = CASE v.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA'
                                                                                 WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END))) AS Sale) k
     WHERE 1
    ON CONFLICT (IDNum, PatientType) DO UPDATE
       SET Lines = Lines + 1, ChargeUnits = ChargeUnits + excluded.ChargeUnits, CreditUnits = CreditUnits + excluded.CreditUnits;
    SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.')
      FROM tbBillBalance
     WHERE IDNum = NEW.IDNum AND PatientType = NEW.PatientType
       AND (typeof(ChargeUnits) <> 'integer' OR typeof(CreditUnits) <> 'integer' OR typeof(ChargeUnits - CreditUnits) <> 'integer');
END;

-- A voucher stored: its offsetting lines (on its stay, or moved from it by a consolidation) turn
-- from sales to refunds on the stay each sits on; removed, they are sales again; its number, stay
-- or type changed, both.
CREATE TRIGGER trBillBalanceVoucherAdded AFTER INSERT ON tbBillRefundVoucher
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits - m.Units, CreditUnits = CreditUnits - m.Units
      FROM (SELECT b.IDNum, b.PatientType, sum(CAST(round(b.Amount * 10000) AS INTEGER)) AS Units
              FROM tbBillDailyBill b
             WHERE b.RefNum = NEW.VoucherNum AND b.DrCr = 'D' AND b.Lgrp = 'H'
               AND b.RevenueID = CASE NEW.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END
               AND (b.IDNum = NEW.IDNum
                    OR EXISTS (SELECT 1 FROM tbBillConsolidationLine c WHERE c.TransID = b.TransID AND c.OPDNum = NEW.IDNum))
             GROUP BY b.IDNum, b.PatientType) m
     WHERE tbBillBalance.IDNum = m.IDNum AND tbBillBalance.PatientType = m.PatientType;
END;

CREATE TRIGGER trBillBalanceVoucherRemoved AFTER DELETE ON tbBillRefundVoucher
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits + m.Units, CreditUnits = CreditUnits + m.Units
      FROM (SELECT b.IDNum, b.PatientType, sum(CAST(round(b.Amount * 10000) AS INTEGER)) AS Units
              FROM tbBillDailyBill b
             WHERE b.RefNum = OLD.VoucherNum AND b.DrCr = 'D' AND b.Lgrp = 'H'
               AND b.RevenueID = CASE OLD.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END
               AND (b.IDNum = OLD.IDNum
                    OR EXISTS (SELECT 1 FROM tbBillConsolidationLine c WHERE c.TransID = b.TransID AND c.OPDNum = OLD.IDNum))
             GROUP BY b.IDNum, b.PatientType) m
     WHERE tbBillBalance.IDNum = m.IDNum AND tbBillBalance.PatientType = m.PatientType;
END;

CREATE TRIGGER trBillBalanceVoucherChanged AFTER UPDATE OF VoucherNum, IDNum, RefundType ON tbBillRefundVoucher
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits + m.Units, CreditUnits = CreditUnits + m.Units
      FROM (SELECT b.IDNum, b.PatientType, sum(CAST(round(b.Amount * 10000) AS INTEGER)) AS Units
              FROM tbBillDailyBill b
             WHERE b.RefNum = OLD.VoucherNum AND b.DrCr = 'D' AND b.Lgrp = 'H'
               AND b.RevenueID = CASE OLD.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END
               AND (b.IDNum = OLD.IDNum
                    OR EXISTS (SELECT 1 FROM tbBillConsolidationLine c WHERE c.TransID = b.TransID AND c.OPDNum = OLD.IDNum))
             GROUP BY b.IDNum, b.PatientType) m
     WHERE tbBillBalance.IDNum = m.IDNum AND tbBillBalance.PatientType = m.PatientType;
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits - m.Units, CreditUnits = CreditUnits - m.Units
      FROM (SELECT b.IDNum, b.PatientType, sum(CAST(round(b.Amount * 10000) AS INTEGER)) AS Units
              FROM tbBillDailyBill b
             WHERE b.RefNum = NEW.VoucherNum AND b.DrCr = 'D' AND b.Lgrp = 'H'
               AND b.RevenueID = CASE NEW.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END
               AND (b.IDNum = NEW.IDNum
                    OR EXISTS (SELECT 1 FROM tbBillConsolidationLine c WHERE c.TransID = b.TransID AND c.OPDNum = NEW.IDNum))
             GROUP BY b.IDNum, b.PatientType) m
     WHERE tbBillBalance.IDNum = m.IDNum AND tbBillBalance.PatientType = m.PatientType;
END;

-- A consolidation record written for a voucher's offsetting line that sits on another stay than the
-- voucher's makes it the voucher's there; removed while the line stays there, it is a sale again.
CREATE TRIGGER trBillBalanceConsolidationAdded AFTER INSERT ON tbBillConsolidationLine
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits - m.Units, CreditUnits = CreditUnits - m.Units
      FROM (SELECT b.IDNum, b.PatientType, CAST(round(b.Amount * 10000) AS INTEGER) AS Units
              FROM tbBillDailyBill b
              JOIN tbBillRefundVoucher v ON v.VoucherNum = b.RefNum AND v.IDNum = NEW.OPDNum
             WHERE b.TransID = NEW.TransID AND b.DrCr = 'D' AND b.Lgrp = 'H' AND NOT (b.IDNum = v.IDNum)
               AND b.RevenueID = CASE v.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END) m
     WHERE tbBillBalance.IDNum = m.IDNum AND tbBillBalance.PatientType = m.PatientType;
END;

CREATE TRIGGER trBillBalanceConsolidationRemoved AFTER DELETE ON tbBillConsolidationLine
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits + m.Units, CreditUnits = CreditUnits + m.Units
      FROM (SELECT b.IDNum, b.PatientType, CAST(round(b.Amount * 10000) AS INTEGER) AS Units
              FROM tbBillDailyBill b
              JOIN tbBillRefundVoucher v ON v.VoucherNum = b.RefNum AND v.IDNum = OLD.OPDNum
             WHERE b.TransID = OLD.TransID AND b.DrCr = 'D' AND b.Lgrp = 'H' AND NOT (b.IDNum = v.IDNum)
               AND b.RevenueID = CASE v.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END) m
     WHERE tbBillBalance.IDNum = m.IDNum AND tbBillBalance.PatientType = m.PatientType;
END;

-- The kept rows of the stays that hold moved lines, from their lines as the triggers count them.
DELETE FROM tbBillBalance
 WHERE IDNum IN (SELECT d.IDNum FROM tbBillConsolidationLine c JOIN tbBillDailyBill d ON d.TransID = c.TransID);
INSERT INTO tbBillBalance (IDNum, PatientType, Lines, ChargeUnits, CreditUnits)
SELECT IDNum, PatientType, count(*),
       sum(CASE WHEN Kind = 'Sale' THEN CAST(round(Amount * 10000) AS INTEGER) ELSE 0 END),
       sum(CASE WHEN Kind = 'Sale' THEN 0
                WHEN DrCr = 'C' OR Lgrp = 'S' THEN CAST(round(Amount * 10000) AS INTEGER)
                ELSE -CAST(round(Amount * 10000) AS INTEGER) END)
  FROM vwBillLineKinds
 WHERE IDNum IN (SELECT d.IDNum FROM tbBillConsolidationLine c JOIN tbBillDailyBill d ON d.TransID = c.TransID)
 GROUP BY IDNum, PatientType;

-- The HMO/Comp shares stored without the account they were typed for are named by their stay's
-- account once every database is open (share-accounts.attached.sql reads the patient file).
INSERT OR IGNORE INTO tbBillUpgradeStep (Step) VALUES ('share-accounts.attached');
