-- The ledger's rule, created by every connection of the embedded engine when it opens (a trigger of
-- the connection may read the other databases), so that each writer meets it inside its own
-- statement: a procedure, a statement of the program, `billing-db exec`, a stale window or a second
-- station alike. database/server/ledger-guard.sql is the same rule for the server.
--
-- A closed bill (an admission or visit whose billing date is set) takes no line that changes what
-- the patient was billed: no charge or reversal, VAT line, discount, package, re-pricing, deleted
-- line or consolidation into it. It still takes what the cashier and the accounts post: a settlement
-- line under a settlement revenue code (a payment, a deposit applied, an allocation and its
-- correction; not a doctor's share of a discount, 'FD') and the lines of a refund voucher issued
-- for that stay. A visit consolidated into an
-- admission takes no line at all: its bill is the admission's. Undoing a consolidation moves the
-- visit's lines back out of its admission, so a closed admission refuses that too; consolidating a
-- billed visit moves its lines out as they were billed.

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
       AND NOT EXISTS (SELECT 1 FROM Billing.tbBillRefundVoucher WHERE VoucherNum = NEW.RefNum AND IDNum = NEW.IDNum);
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
       AND NOT EXISTS (SELECT 1 FROM Billing.tbBillRefundVoucher WHERE VoucherNum = OLD.RefNum AND IDNum = OLD.IDNum);
END;

-- A change of what a line bills. A line moving between a visit and its admission is a consolidation
-- (its move recorded before it moves) or its undoing (the record still names the visit); the stay it
-- leaves or enters is checked as the move requires. Any other change is checked on both stays.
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
     WHERE EXISTS (SELECT 1 FROM Billing.tbBillConsolidationLine WHERE TransID = OLD.TransID AND OPDNum = OLD.IDNum)
       AND NEW.IDNum IS NOT OLD.IDNum
       AND EXISTS (SELECT 1 FROM Patient_Data.tbPatient WHERE IDNum = NEW.IDNum AND BillingDate IS NOT NULL);
    -- Back to its visit out of the admission: the admission must be open.
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.')
     WHERE EXISTS (SELECT 1 FROM Billing.tbBillConsolidationLine WHERE TransID = OLD.TransID AND OPDNum = NEW.IDNum)
       AND NEW.IDNum IS NOT OLD.IDNum
       AND EXISTS (SELECT 1 FROM Patient_Data.tbPatient WHERE IDNum = OLD.IDNum AND BillingDate IS NOT NULL);
    -- Every other change: neither stay may be closed (unless the line stays a cashier's line) or a
    -- consolidated visit.
    SELECT tsql_raiserror('Visit ' || o.IDNum || ' was consolidated into admission ' || o.AdmNum || ': post its charges there.')
      FROM Patient_Data.tbOutPatient o
     WHERE o.IDNum IN (OLD.IDNum, NEW.IDNum) AND coalesce(o.AdmNum, '') <> ''
       AND NOT (NEW.IDNum IS NOT OLD.IDNum
                AND EXISTS (SELECT 1 FROM Billing.tbBillConsolidationLine l
                             WHERE l.TransID = OLD.TransID AND l.OPDNum IN (OLD.IDNum, NEW.IDNum)));
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.')
     WHERE NOT (NEW.IDNum IS NOT OLD.IDNum
                AND EXISTS (SELECT 1 FROM Billing.tbBillConsolidationLine l
                             WHERE l.TransID = OLD.TransID AND l.OPDNum IN (OLD.IDNum, NEW.IDNum)))
       AND (EXISTS (SELECT 1 FROM Patient_Data.tbPatient WHERE IDNum IN (OLD.IDNum, NEW.IDNum) AND BillingDate IS NOT NULL)
            OR EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient WHERE IDNum IN (OLD.IDNum, NEW.IDNum) AND BillingDate IS NOT NULL))
       AND NOT (OLD.Lgrp = 'S' AND OLD.RevenueID <> 'FD'
                AND EXISTS (SELECT 1 FROM Build_File.tbCoRevenueCode WHERE RevenueID = OLD.RevenueID AND LGRP = 'S')
                AND NEW.Lgrp = 'S' AND NEW.RevenueID <> 'FD'
                AND EXISTS (SELECT 1 FROM Build_File.tbCoRevenueCode WHERE RevenueID = NEW.RevenueID AND LGRP = 'S'));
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
END;

CREATE TEMP TRIGGER discount_basis_close_visit BEFORE UPDATE OF BillingDate ON Patient_Data.tbOutPatient
WHEN OLD.BillingDate IS NULL AND NEW.BillingDate IS NOT NULL
BEGIN
    SELECT tsql_raiserror('The ' || CASE k.Kind WHEN 'CF' THEN 'senior citizen' ELSE 'PWD' END
                          || ' discount was computed on other charges than the bill now holds. Compute the discount again '
                          || '(Compute Discount) before closing the bill.')
      FROM (SELECT fn_StaleSeniorDiscount(NEW.IDNum) AS Kind) k
     WHERE k.Kind IS NOT NULL;
END;
