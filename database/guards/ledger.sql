-- The ledger's rule, created by every connection of the embedded engine when it opens (a trigger of
-- the connection may read the other databases), so that each writer meets it inside its own
-- statement: a procedure, a statement of the program, `billing-db exec`, a stale window or a second
-- station alike. database/server/ledger-guard.sql is the same rule for the server.
--
-- A closed bill (an admission or visit whose billing date is set) takes no line that changes what
-- the patient was billed: no charge or reversal, VAT line, discount, package, re-pricing, deleted
-- line or consolidation into it. It still takes what the cashier and the accounts post: a settlement
-- line under a settlement revenue code (a payment, a deposit applied, an allocation and its
-- correction; not a doctor's share of a discount, 'FD') and the lines a refund voucher issued for
-- that stay posts (its refund line and its offsetting line, each once, at the voucher's amount).
-- A visit consolidated into an
-- admission takes no line at all: its bill is the admission's. Undoing a consolidation moves the
-- visit's lines back out of its admission, so a closed admission refuses that too; consolidating a
-- billed visit moves its lines out as they were billed.
--
-- A REPLACE that removes a line (a conflict clause of a writer that bypasses the statement
-- adapter) meets the delete guard: recursive triggers make the engine fire it.
PRAGMA recursive_triggers = ON;

CREATE TEMP TRIGGER ledger_guard_insert BEFORE INSERT ON Billing.tbBillDailyBill
BEGIN
    SELECT tsql_raiserror('Visit ' || NEW.IDNum || ' was consolidated into admission ' || o.AdmNum || ': post its charges there.')
      FROM Patient_Data.tbOutPatient o
     WHERE o.IDNum = NEW.IDNum AND coalesce(o.AdmNum, '') <> '';
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.')
     WHERE (EXISTS (SELECT 1 FROM Patient_Data.tbPatient WHERE IDNum = NEW.IDNum AND BillingDate IS NOT NULL)
            OR EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient WHERE IDNum = NEW.IDNum AND BillingDate IS NOT NULL))
       AND NOT (NEW.Lgrp = 'S' AND NEW.RevenueID <> 'FD'
                AND EXISTS (SELECT 1 FROM Build_File.tbCoRevenueCode WHERE RevenueID = NEW.RevenueID AND LGRP = 'S'))
       AND NOT EXISTS (SELECT 1 FROM Billing.tbBillRefundVoucher v
                        WHERE v.VoucherNum = NEW.RefNum AND v.IDNum = NEW.IDNum AND NEW.DrCr = 'D'
                          AND ((NEW.RevenueID = CASE WHEN v.RefundType = 'B' THEN '99' ELSE 'RV' END
                                AND round(NEW.Amount, 4) = round(v.Amount, 4))
                               OR (NEW.RevenueID = CASE v.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT'
                                                                     WHEN 'G' THEN 'DX' END
                                   AND round(NEW.Amount, 4) = -round(v.Amount, 4)))
                          AND NOT EXISTS (SELECT 1 FROM Billing.tbBillDailyBill b
                                           WHERE b.IDNum = NEW.IDNum AND b.RefNum = NEW.RefNum AND b.RevenueID = NEW.RevenueID));
END;

CREATE TEMP TRIGGER ledger_guard_delete BEFORE DELETE ON Billing.tbBillDailyBill
BEGIN
    SELECT tsql_raiserror('Visit ' || OLD.IDNum || ' was consolidated into admission ' || o.AdmNum || ': post its charges there.')
      FROM Patient_Data.tbOutPatient o
     WHERE o.IDNum = OLD.IDNum AND coalesce(o.AdmNum, '') <> '';
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.')
     WHERE (EXISTS (SELECT 1 FROM Patient_Data.tbPatient WHERE IDNum = OLD.IDNum AND BillingDate IS NOT NULL)
            OR EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient WHERE IDNum = OLD.IDNum AND BillingDate IS NOT NULL))
       AND NOT (OLD.Lgrp = 'S' AND OLD.RevenueID <> 'FD'
                AND EXISTS (SELECT 1 FROM Build_File.tbCoRevenueCode WHERE RevenueID = OLD.RevenueID AND LGRP = 'S'))
       AND NOT EXISTS (SELECT 1 FROM Billing.tbBillRefundVoucher v
                        WHERE v.VoucherNum = OLD.RefNum AND v.IDNum = OLD.IDNum AND OLD.DrCr = 'D'
                          AND ((OLD.RevenueID = CASE WHEN v.RefundType = 'B' THEN '99' ELSE 'RV' END
                                AND round(OLD.Amount, 4) = round(v.Amount, 4))
                               OR (OLD.RevenueID = CASE v.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT'
                                                                     WHEN 'G' THEN 'DX' END
                                   AND round(OLD.Amount, 4) = -round(v.Amount, 4))));
END;

-- A change of what a line bills. A line moving between a visit and the admission the visit is
-- consolidated into is a consolidation (its move recorded before it moves) or its undoing (the record
-- still names the visit); the stay it leaves or enters is checked as the move requires. A record that
-- names a visit not consolidated into that admission moves nothing. Any other change is checked on
-- both stays.
CREATE TEMP TRIGGER ledger_guard_update
BEFORE UPDATE OF IDNum, PatientType, RevenueID, ItemID, RefNum, Quantity, Amount, DrCr, Lgrp, PackageMarker, PackageID
ON Billing.tbBillDailyBill
WHEN NEW.IDNum IS NOT OLD.IDNum OR NEW.PatientType IS NOT OLD.PatientType OR NEW.RevenueID IS NOT OLD.RevenueID
  OR NEW.ItemID IS NOT OLD.ItemID OR NEW.RefNum IS NOT OLD.RefNum OR NEW.Quantity IS NOT OLD.Quantity
  OR NEW.Amount IS NOT OLD.Amount OR NEW.DrCr IS NOT OLD.DrCr OR NEW.Lgrp IS NOT OLD.Lgrp
  OR NEW.PackageMarker IS NOT OLD.PackageMarker OR NEW.PackageID IS NOT OLD.PackageID
BEGIN
    -- Into an admission from a visit being consolidated: the admission must be open.
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.')
     WHERE EXISTS (SELECT 1 FROM Billing.tbBillConsolidationLine l JOIN Patient_Data.tbOutPatient o ON o.IDNum = l.OPDNum
                    WHERE l.TransID = OLD.TransID AND l.OPDNum = OLD.IDNum AND o.AdmNum = NEW.IDNum)
       AND NEW.IDNum IS NOT OLD.IDNum
       AND EXISTS (SELECT 1 FROM Patient_Data.tbPatient WHERE IDNum = NEW.IDNum AND BillingDate IS NOT NULL);
    -- Back to its visit out of the admission: the admission must be open.
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.')
     WHERE EXISTS (SELECT 1 FROM Billing.tbBillConsolidationLine l JOIN Patient_Data.tbOutPatient o ON o.IDNum = l.OPDNum
                    WHERE l.TransID = OLD.TransID AND l.OPDNum = NEW.IDNum AND o.AdmNum = OLD.IDNum)
       AND NEW.IDNum IS NOT OLD.IDNum
       AND EXISTS (SELECT 1 FROM Patient_Data.tbPatient WHERE IDNum = OLD.IDNum AND BillingDate IS NOT NULL);
    -- Every other change: neither stay may be closed (unless the line stays a cashier's line) or a
    -- consolidated visit.
    SELECT tsql_raiserror('Visit ' || o.IDNum || ' was consolidated into admission ' || o.AdmNum || ': post its charges there.')
      FROM Patient_Data.tbOutPatient o
     WHERE o.IDNum IN (OLD.IDNum, NEW.IDNum) AND coalesce(o.AdmNum, '') <> ''
       AND NOT (NEW.IDNum IS NOT OLD.IDNum
                AND EXISTS (SELECT 1 FROM Billing.tbBillConsolidationLine l JOIN Patient_Data.tbOutPatient m ON m.IDNum = l.OPDNum
                             WHERE l.TransID = OLD.TransID
                               AND ((l.OPDNum = OLD.IDNum AND m.AdmNum = NEW.IDNum) OR (l.OPDNum = NEW.IDNum AND m.AdmNum = OLD.IDNum))));
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.')
     WHERE NOT (NEW.IDNum IS NOT OLD.IDNum
                AND EXISTS (SELECT 1 FROM Billing.tbBillConsolidationLine l JOIN Patient_Data.tbOutPatient m ON m.IDNum = l.OPDNum
                             WHERE l.TransID = OLD.TransID
                               AND ((l.OPDNum = OLD.IDNum AND m.AdmNum = NEW.IDNum) OR (l.OPDNum = NEW.IDNum AND m.AdmNum = OLD.IDNum))))
       AND (EXISTS (SELECT 1 FROM Patient_Data.tbPatient WHERE IDNum IN (OLD.IDNum, NEW.IDNum) AND BillingDate IS NOT NULL)
            OR EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient WHERE IDNum IN (OLD.IDNum, NEW.IDNum) AND BillingDate IS NOT NULL))
       AND NOT (OLD.Lgrp = 'S' AND OLD.RevenueID <> 'FD'
                AND EXISTS (SELECT 1 FROM Build_File.tbCoRevenueCode WHERE RevenueID = OLD.RevenueID AND LGRP = 'S')
                AND NEW.Lgrp = 'S' AND NEW.RevenueID <> 'FD'
                AND EXISTS (SELECT 1 FROM Build_File.tbCoRevenueCode WHERE RevenueID = NEW.RevenueID AND LGRP = 'S'));
END;

-- The reversal cap: a negative line never takes the lines of one stay, revenue code, item and
-- document below nothing, in amount, nor in units while every negative line of them took whole units
-- at the price charged (within half a centavo a unit), nor the stay's lines of that item below nothing
-- (a return under a slip of its own); what was never charged takes no reversal.
-- Charges, fees, VAT lines and credits are capped; a settlement line (its corrections are held by
-- the deposit they come from), a package's lines ('PK') and a refund voucher's lines are not.
-- A line moving between a visit and its admission is not a reversal. Checked after the line is
-- written, in the writer's statement, so two stations reversing the same charge meet each other.
CREATE TEMP TRIGGER ledger_reversal_cap_insert AFTER INSERT ON Billing.tbBillDailyBill
WHEN NEW.Amount < 0 AND NEW.PackageMarker IS NOT 'PK' AND NEW.Lgrp IS NOT 'S'
BEGIN
    SELECT RAISE(ABORT, 'Sorry you are not allowed to cancel more than you have posted!')
      FROM (SELECT sum(CAST(round(Amount * 10000) AS INTEGER)) AS LeftUnits,
                   sum(CASE WHEN Amount < 0 THEN -abs(Quantity) ELSE Quantity END) AS LeftQuantity,
                   sum(CASE WHEN Amount < 0 THEN 0 ELSE CAST(round(Amount * 10000) AS INTEGER) END) AS ChargedUnits,
                   sum(CASE WHEN Amount < 0 THEN 0 ELSE Quantity END) AS ChargedQuantity
              FROM Billing.tbBillDailyBill
             WHERE IDNum = NEW.IDNum AND RevenueID = NEW.RevenueID AND ItemID = NEW.ItemID AND RefNum = NEW.RefNum) k
     WHERE NOT EXISTS (SELECT 1 FROM Billing.tbBillRefundVoucher WHERE VoucherNum = NEW.RefNum AND IDNum = NEW.IDNum)
       AND k.ChargedUnits > 0
       AND (k.LeftUnits < 0
            OR (k.LeftQuantity < 0 AND k.ChargedQuantity > 0
                AND NOT EXISTS (SELECT 1 FROM Billing.tbBillDailyBill r
                                 WHERE r.IDNum = NEW.IDNum AND r.RevenueID = NEW.RevenueID AND r.ItemID = NEW.ItemID
                                   AND r.RefNum = NEW.RefNum AND r.Amount < 0
                                   AND abs(CAST(round(-r.Amount * 10000) AS INTEGER) * k.ChargedQuantity
                                           - abs(r.Quantity) * k.ChargedUnits) > 50 * k.ChargedQuantity)));
    -- A return under a document of its own (a return slip) is held by what the stay was charged of the item.
    SELECT RAISE(ABORT, 'Sorry you are not allowed to cancel more than you have posted!')
     WHERE NOT EXISTS (SELECT 1 FROM Billing.tbBillRefundVoucher WHERE VoucherNum = NEW.RefNum AND IDNum = NEW.IDNum)
       AND (SELECT sum(CAST(round(Amount * 10000) AS INTEGER)) FROM Billing.tbBillDailyBill
             WHERE IDNum = NEW.IDNum AND RevenueID = NEW.RevenueID AND ItemID = NEW.ItemID) < 0;
END;

-- The same for a line changed in place into a larger reversal, or onto another charge.
CREATE TEMP TRIGGER ledger_reversal_cap_update
AFTER UPDATE OF RevenueID, ItemID, RefNum, Quantity, Amount, Lgrp, PackageMarker ON Billing.tbBillDailyBill
WHEN NEW.Amount < 0 AND NEW.PackageMarker IS NOT 'PK' AND NEW.Lgrp IS NOT 'S' AND NEW.IDNum IS OLD.IDNum
 AND (NEW.Amount < OLD.Amount OR NEW.Quantity IS NOT OLD.Quantity OR NEW.RevenueID IS NOT OLD.RevenueID
      OR NEW.ItemID IS NOT OLD.ItemID OR NEW.RefNum IS NOT OLD.RefNum OR OLD.PackageMarker IS 'PK' OR OLD.Lgrp IS 'S')
BEGIN
    SELECT RAISE(ABORT, 'Sorry you are not allowed to cancel more than you have posted!')
      FROM (SELECT sum(CAST(round(Amount * 10000) AS INTEGER)) AS LeftUnits,
                   sum(CASE WHEN Amount < 0 THEN -abs(Quantity) ELSE Quantity END) AS LeftQuantity,
                   sum(CASE WHEN Amount < 0 THEN 0 ELSE CAST(round(Amount * 10000) AS INTEGER) END) AS ChargedUnits,
                   sum(CASE WHEN Amount < 0 THEN 0 ELSE Quantity END) AS ChargedQuantity
              FROM Billing.tbBillDailyBill
             WHERE IDNum = NEW.IDNum AND RevenueID = NEW.RevenueID AND ItemID = NEW.ItemID AND RefNum = NEW.RefNum) k
     WHERE NOT EXISTS (SELECT 1 FROM Billing.tbBillRefundVoucher WHERE VoucherNum = NEW.RefNum AND IDNum = NEW.IDNum)
       AND k.ChargedUnits > 0
       AND (k.LeftUnits < 0
            OR (k.LeftQuantity < 0 AND k.ChargedQuantity > 0
                AND NOT EXISTS (SELECT 1 FROM Billing.tbBillDailyBill r
                                 WHERE r.IDNum = NEW.IDNum AND r.RevenueID = NEW.RevenueID AND r.ItemID = NEW.ItemID
                                   AND r.RefNum = NEW.RefNum AND r.Amount < 0
                                   AND abs(CAST(round(-r.Amount * 10000) AS INTEGER) * k.ChargedQuantity
                                           - abs(r.Quantity) * k.ChargedUnits) > 50 * k.ChargedQuantity)));
    -- A return under a document of its own (a return slip) is held by what the stay was charged of the item.
    SELECT RAISE(ABORT, 'Sorry you are not allowed to cancel more than you have posted!')
     WHERE NOT EXISTS (SELECT 1 FROM Billing.tbBillRefundVoucher WHERE VoucherNum = NEW.RefNum AND IDNum = NEW.IDNum)
       AND (SELECT sum(CAST(round(Amount * 10000) AS INTEGER)) FROM Billing.tbBillDailyBill
             WHERE IDNum = NEW.IDNum AND RevenueID = NEW.RevenueID AND ItemID = NEW.ItemID) < 0;
END;

-- A senior citizen's or PWD's discount follows the charges it was worked on: a bill whose standing
-- discount was saved on other charges (fn_StaleSeniorDiscount) does not close, whichever way it is
-- closed, until the discount is computed again.
CREATE TEMP TRIGGER discount_basis_close_admission BEFORE UPDATE OF BillingDate ON Patient_Data.tbPatient
WHEN OLD.BillingDate IS NULL AND NEW.BillingDate IS NOT NULL
BEGIN
    SELECT tsql_raiserror('The ' || CASE k.Kind WHEN 'CF' THEN 'senior citizen' ELSE 'PWD' END
                          || ' discount was computed on other charges than the bill now holds. Compute the discount again '
                          || '(Compute Discount) before closing the bill.')
      FROM (SELECT fn_StaleSeniorDiscount(NEW.IDNum) AS Kind) k
     WHERE k.Kind IS NOT NULL;
    -- The companies' split and the HMO/Comp shares follow the bill too (fn_SplitAboveBill).
    SELECT tsql_raiserror(x.Message) FROM (SELECT fn_SplitAboveBill(NEW.IDNum) AS Message) x WHERE x.Message IS NOT NULL;
END;

CREATE TEMP TRIGGER discount_basis_close_visit BEFORE UPDATE OF BillingDate ON Patient_Data.tbOutPatient
WHEN OLD.BillingDate IS NULL AND NEW.BillingDate IS NOT NULL
BEGIN
    SELECT tsql_raiserror('The ' || CASE k.Kind WHEN 'CF' THEN 'senior citizen' ELSE 'PWD' END
                          || ' discount was computed on other charges than the bill now holds. Compute the discount again '
                          || '(Compute Discount) before closing the bill.')
      FROM (SELECT fn_StaleSeniorDiscount(NEW.IDNum) AS Kind) k
     WHERE k.Kind IS NOT NULL;
    -- The companies' split and the HMO/Comp shares follow the bill too (fn_SplitAboveBill).
    SELECT tsql_raiserror(x.Message) FROM (SELECT fn_SplitAboveBill(NEW.IDNum) AS Message) x WHERE x.Message IS NOT NULL;
END;
