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
