-- The kept Charges and Credits of each stay class its lines as vwBillLineKinds does: Charges are the
-- stay's sales (Kind 'Sale'), Credits every other line taken from them (a credit or settlement
-- adds to them, a refund or any other line that adds to the bill takes from them), so that
-- Charges - Credits is the balance as before. A line of a refund voucher's type code is a sale
-- until the voucher is stored and a refund while it stands, so storing, changing or removing a
-- voucher moves its lines between the stay's Charges and Credits (the balance stays). Every stay's
-- kept row is worked again from its lines.
DROP TRIGGER IF EXISTS trBillBalanceLineAdded;
DROP TRIGGER IF EXISTS trBillBalanceLineRemoved;
DROP TRIGGER IF EXISTS trBillBalanceLineChanged;
DROP TRIGGER IF EXISTS trBillBalanceVoucherAdded;
DROP TRIGGER IF EXISTS trBillBalanceVoucherRemoved;
DROP TRIGGER IF EXISTS trBillBalanceVoucherChanged;

CREATE TRIGGER trBillBalanceLineAdded AFTER INSERT ON tbBillDailyBill
BEGIN
    INSERT INTO tbBillBalance (IDNum, PatientType, Lines, ChargeUnits, CreditUnits)
    SELECT NEW.IDNum, NEW.PatientType, 1,
           CASE WHEN k.Sale THEN k.Units ELSE 0 END,
           CASE WHEN k.Sale THEN 0 WHEN NEW.DrCr = 'C' OR NEW.Lgrp = 'S' THEN k.Units ELSE -k.Units END
      FROM (SELECT CAST(round(NEW.Amount * 10000) AS INTEGER) AS Units,
                   ((NEW.DrCr = 'D' AND NEW.Lgrp = 'H') OR (NEW.DrCr = 'P' AND NEW.Lgrp = 'F'))
                   AND NEW.RevenueID NOT IN ('RV', '99')
                   AND NOT (NEW.DrCr = 'D' AND NEW.RevenueID IN ('SP', 'CA', 'MT', 'DX')
                            AND EXISTS (SELECT 1 FROM tbBillRefundVoucher v
                                         WHERE v.VoucherNum = NEW.RefNum AND v.IDNum = NEW.IDNum
                                           AND NEW.RevenueID = CASE v.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA'
                                                                                 WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END)) AS Sale) k
     WHERE 1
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
           ChargeUnits = ChargeUnits - CASE WHEN k.Sale THEN k.Units ELSE 0 END,
           CreditUnits = CreditUnits - CASE WHEN k.Sale THEN 0 WHEN OLD.DrCr = 'C' OR OLD.Lgrp = 'S' THEN k.Units ELSE -k.Units END
      FROM (SELECT CAST(round(OLD.Amount * 10000) AS INTEGER) AS Units,
                   ((OLD.DrCr = 'D' AND OLD.Lgrp = 'H') OR (OLD.DrCr = 'P' AND OLD.Lgrp = 'F'))
                   AND OLD.RevenueID NOT IN ('RV', '99')
                   AND NOT (OLD.DrCr = 'D' AND OLD.RevenueID IN ('SP', 'CA', 'MT', 'DX')
                            AND EXISTS (SELECT 1 FROM tbBillRefundVoucher v
                                         WHERE v.VoucherNum = OLD.RefNum AND v.IDNum = OLD.IDNum
                                           AND OLD.RevenueID = CASE v.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA'
                                                                                 WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END)) AS Sale) k
     WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType;
    SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.')
      FROM tbBillBalance
     WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType
       AND (typeof(ChargeUnits) <> 'integer' OR typeof(CreditUnits) <> 'integer' OR typeof(ChargeUnits - CreditUnits) <> 'integer');
    DELETE FROM tbBillBalance WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType AND Lines = 0;
END;

-- The code and document number class a line too (a refund voucher's lines are those under its
-- number with its codes).
CREATE TRIGGER trBillBalanceLineChanged AFTER UPDATE OF IDNum, PatientType, RefNum, RevenueID, Amount, DrCr, Lgrp ON tbBillDailyBill
BEGIN
    UPDATE tbBillBalance
       SET Lines = Lines - 1,
           ChargeUnits = ChargeUnits - CASE WHEN k.Sale THEN k.Units ELSE 0 END,
           CreditUnits = CreditUnits - CASE WHEN k.Sale THEN 0 WHEN OLD.DrCr = 'C' OR OLD.Lgrp = 'S' THEN k.Units ELSE -k.Units END
      FROM (SELECT CAST(round(OLD.Amount * 10000) AS INTEGER) AS Units,
                   ((OLD.DrCr = 'D' AND OLD.Lgrp = 'H') OR (OLD.DrCr = 'P' AND OLD.Lgrp = 'F'))
                   AND OLD.RevenueID NOT IN ('RV', '99')
                   AND NOT (OLD.DrCr = 'D' AND OLD.RevenueID IN ('SP', 'CA', 'MT', 'DX')
                            AND EXISTS (SELECT 1 FROM tbBillRefundVoucher v
                                         WHERE v.VoucherNum = OLD.RefNum AND v.IDNum = OLD.IDNum
                                           AND OLD.RevenueID = CASE v.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA'
                                                                                 WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END)) AS Sale) k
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
                   ((NEW.DrCr = 'D' AND NEW.Lgrp = 'H') OR (NEW.DrCr = 'P' AND NEW.Lgrp = 'F'))
                   AND NEW.RevenueID NOT IN ('RV', '99')
                   AND NOT (NEW.DrCr = 'D' AND NEW.RevenueID IN ('SP', 'CA', 'MT', 'DX')
                            AND EXISTS (SELECT 1 FROM tbBillRefundVoucher v
                                         WHERE v.VoucherNum = NEW.RefNum AND v.IDNum = NEW.IDNum
                                           AND NEW.RevenueID = CASE v.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA'
                                                                                 WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END)) AS Sale) k
     WHERE 1
    ON CONFLICT (IDNum, PatientType) DO UPDATE
       SET Lines = Lines + 1, ChargeUnits = ChargeUnits + excluded.ChargeUnits, CreditUnits = CreditUnits + excluded.CreditUnits;
    SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type money.')
      FROM tbBillBalance
     WHERE IDNum = NEW.IDNum AND PatientType = NEW.PatientType
       AND (typeof(ChargeUnits) <> 'integer' OR typeof(CreditUnits) <> 'integer' OR typeof(ChargeUnits - CreditUnits) <> 'integer');
END;

-- A voucher stored: the hospital lines of its stay under its number with its type's offsetting code
-- turn from sales to refunds (out of Charges, and taken from Credits). Removed: they are sales
-- again. Its number, stay or type changed: both.
CREATE TRIGGER trBillBalanceVoucherAdded AFTER INSERT ON tbBillRefundVoucher
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits - m.Units, CreditUnits = CreditUnits - m.Units
      FROM (SELECT b.PatientType, sum(CAST(round(b.Amount * 10000) AS INTEGER)) AS Units
              FROM tbBillDailyBill b
             WHERE b.RefNum = NEW.VoucherNum AND b.IDNum = NEW.IDNum AND b.DrCr = 'D' AND b.Lgrp = 'H'
               AND b.RevenueID = CASE NEW.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END
             GROUP BY b.PatientType) m
     WHERE tbBillBalance.IDNum = NEW.IDNum AND tbBillBalance.PatientType = m.PatientType;
END;

CREATE TRIGGER trBillBalanceVoucherRemoved AFTER DELETE ON tbBillRefundVoucher
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits + m.Units, CreditUnits = CreditUnits + m.Units
      FROM (SELECT b.PatientType, sum(CAST(round(b.Amount * 10000) AS INTEGER)) AS Units
              FROM tbBillDailyBill b
             WHERE b.RefNum = OLD.VoucherNum AND b.IDNum = OLD.IDNum AND b.DrCr = 'D' AND b.Lgrp = 'H'
               AND b.RevenueID = CASE OLD.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END
             GROUP BY b.PatientType) m
     WHERE tbBillBalance.IDNum = OLD.IDNum AND tbBillBalance.PatientType = m.PatientType;
END;

CREATE TRIGGER trBillBalanceVoucherChanged AFTER UPDATE OF VoucherNum, IDNum, RefundType ON tbBillRefundVoucher
BEGIN
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits + m.Units, CreditUnits = CreditUnits + m.Units
      FROM (SELECT b.PatientType, sum(CAST(round(b.Amount * 10000) AS INTEGER)) AS Units
              FROM tbBillDailyBill b
             WHERE b.RefNum = OLD.VoucherNum AND b.IDNum = OLD.IDNum AND b.DrCr = 'D' AND b.Lgrp = 'H'
               AND b.RevenueID = CASE OLD.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END
             GROUP BY b.PatientType) m
     WHERE tbBillBalance.IDNum = OLD.IDNum AND tbBillBalance.PatientType = m.PatientType;
    UPDATE tbBillBalance
       SET ChargeUnits = ChargeUnits - m.Units, CreditUnits = CreditUnits - m.Units
      FROM (SELECT b.PatientType, sum(CAST(round(b.Amount * 10000) AS INTEGER)) AS Units
              FROM tbBillDailyBill b
             WHERE b.RefNum = NEW.VoucherNum AND b.IDNum = NEW.IDNum AND b.DrCr = 'D' AND b.Lgrp = 'H'
               AND b.RevenueID = CASE NEW.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END
             GROUP BY b.PatientType) m
     WHERE tbBillBalance.IDNum = NEW.IDNum AND tbBillBalance.PatientType = m.PatientType;
END;

-- Every stay's kept row from its lines, as the triggers count them.
DELETE FROM tbBillBalance;
INSERT INTO tbBillBalance (IDNum, PatientType, Lines, ChargeUnits, CreditUnits)
SELECT IDNum, PatientType, count(*),
       sum(CASE WHEN Kind = 'Sale' THEN CAST(round(Amount * 10000) AS INTEGER) ELSE 0 END),
       sum(CASE WHEN Kind = 'Sale' THEN 0
                WHEN DrCr = 'C' OR Lgrp = 'S' THEN CAST(round(Amount * 10000) AS INTEGER)
                ELSE -CAST(round(Amount * 10000) AS INTEGER) END)
  FROM vwBillLineKinds
 GROUP BY IDNum, PatientType;
