-- The ledger's rule, created by every connection of the embedded engine when it opens (a trigger of
-- the connection may read the other databases), so that each writer meets it inside its own
-- statement: a procedure, a statement of the program, `billing-db exec`, a stale window or a second
-- station alike. database/server/ledger-guard.sql is the same rule for the server.
--
-- A closed bill (an admission or visit whose billing date is set) keeps its lines as they are: a
-- line of it changes in no column, except its confirmation by the auditor and the move a
-- consolidation makes. It takes no new line, except what the cashier and the accounts post: a
-- settlement line under a settlement revenue code (a payment, a deposit applied, an allocation and
-- its correction; not a doctor's share of a discount, 'FD') and the refund line of a refund voucher
-- issued for that stay whose type takes back no charge (A to D: once, at the voucher's amount); and
-- it loses none but such a settlement line. A type with an offsetting line (E to H) takes back a
-- charge: its lines reach the bill while it is open, a voucher stored before the closing waiting
-- for the recall. A visit consolidated into an admission takes no line at all: its bill is the
-- admission's. Undoing a consolidation moves the visit's lines back out of its admission, so a
-- closed admission refuses that too; consolidating a billed visit moves its lines out as they were
-- billed.
--
-- A refund voucher and the lines posted under its number on its stay (or moved from its stay by a
-- consolidation) are one fact, on any bill: such a line changes in no column but those a closed
-- line may change, and it is not removed; the voucher keeps its figures while they stand
-- (refunds-and-promises.sql).
--
-- A line carries its stay's type: an admission's lines are 'I', a visit's 'O'. The lists of bills
-- read a stay's lines by its type and the statements by its number, so a line of the other type
-- would show on the one and not on the other. A visit is not numbered like an admission (digits
-- alone: the number tells the two apart wherever they meet, and an admission's statements read
-- every line under its number).
--
-- A REPLACE that removes a line (a conflict clause of a writer that bypasses the statement
-- adapter) meets the delete guard: recursive triggers make the engine fire it.
PRAGMA recursive_triggers = ON;

-- A line's number (TransID) is the engine's: given on insert, never chosen, never changed, as the
-- server's identity column numbers the suite's ledger. So a number is never given to another line
-- (a consolidation record names one line for good), and no statement moves the engine's counter
-- to its end, where every later line of every station would fail. Each connection guards every
-- table the engine numbers so, the ledger among them (EmbeddedBackend::guardEngineNumbers).

-- A visit's admission (AdmNum) is what every rule of its consolidation reads: the lines it moved
-- stay on that admission until its undoing brings them back, so the link is not rewritten while a
-- consolidation record of the visit names a line that is not on the visit. A visit is marked
-- consolidated only as the consolidation marks it: into an open admission of its own patient, each
-- of its lines recorded to go back (so a closed visit is not emptied by a mark alone).
-- A visit whose number or patient is changed while it has lines meets its own rule first
-- (stay_number_visit), whichever trigger the engine fires first.
CREATE TEMP TRIGGER consolidated_visit_link BEFORE UPDATE OF AdmNum ON Patient_Data.tbOutPatient
WHEN coalesce(NEW.AdmNum, '') IS NOT coalesce(OLD.AdmNum, '') COLLATE BINARY
 AND NOT ((NEW.IDNum IS NOT OLD.IDNum COLLATE BINARY OR NEW.HospNum IS NOT OLD.HospNum COLLATE BINARY)
          AND (EXISTS (SELECT 1 FROM Billing.tbBillDailyBill WHERE IDNum = OLD.IDNum)
               OR EXISTS (SELECT 1 FROM Billing.tbBillConsolidationLine WHERE OPDNum = OLD.IDNum)))
BEGIN
    SELECT tsql_raiserror('Visit ' || OLD.IDNum || ' was consolidated into admission ' || OLD.AdmNum
                          || ': its lines are there until the consolidation is undone.')
     WHERE coalesce(OLD.AdmNum, '') <> ''
       AND EXISTS (SELECT 1 FROM Billing.tbBillConsolidationLine l JOIN Billing.tbBillDailyBill d ON d.TransID = l.TransID
                    WHERE l.OPDNum = OLD.IDNum AND d.IDNum IS NOT OLD.IDNum COLLATE BINARY);
    SELECT tsql_raiserror('Visit ' || OLD.IDNum || ' is consolidated only into an open admission of its own patient, its lines '
                          || 'recorded: use Consolidate.')
     WHERE coalesce(NEW.AdmNum, '') <> ''
       AND (NOT EXISTS (SELECT 1 FROM Patient_Data.tbPatient p
                         WHERE p.IDNum = NEW.AdmNum AND p.HospNum = NEW.HospNum AND p.BillingDate IS NULL)
            OR EXISTS (SELECT 1 FROM Billing.tbBillDailyBill d
                        WHERE d.IDNum = OLD.IDNum
                          AND NOT EXISTS (SELECT 1 FROM Billing.tbBillConsolidationLine l
                                           WHERE l.TransID = d.TransID AND l.OPDNum = OLD.IDNum)));
END;

-- A stay keeps its number and its patient while the ledger holds lines of it, and is not removed:
-- every rule of a closed bill or a consolidated visit asks whether a stay of the line's number is
-- closed or consolidated, so a stay renamed for a moment (or removed and made again) would leave
-- its lines to any writer meanwhile. A visit consolidated into an admission holds its lines there,
-- named by its consolidation records, which its undoing follows back. Compared byte for byte: a
-- number respelled in letter case or trailing blanks is another spelling of it.
CREATE TEMP TRIGGER stay_number_admission BEFORE UPDATE OF IDNum, HospNum ON Patient_Data.tbPatient
WHEN (NEW.IDNum IS NOT OLD.IDNum COLLATE BINARY OR NEW.HospNum IS NOT OLD.HospNum COLLATE BINARY)
 AND EXISTS (SELECT 1 FROM Billing.tbBillDailyBill WHERE IDNum = OLD.IDNum)
BEGIN
    SELECT tsql_raiserror('Admission ' || OLD.IDNum || ' has lines in the ledger: its number and its patient are not changed.');
END;

CREATE TEMP TRIGGER stay_number_visit BEFORE UPDATE OF IDNum, HospNum ON Patient_Data.tbOutPatient
WHEN (NEW.IDNum IS NOT OLD.IDNum COLLATE BINARY OR NEW.HospNum IS NOT OLD.HospNum COLLATE BINARY)
 AND (EXISTS (SELECT 1 FROM Billing.tbBillDailyBill WHERE IDNum = OLD.IDNum)
      OR EXISTS (SELECT 1 FROM Billing.tbBillConsolidationLine WHERE OPDNum = OLD.IDNum))
BEGIN
    SELECT tsql_raiserror('Visit ' || OLD.IDNum || ' has lines in the ledger: its number and its patient are not changed.');
END;

-- A patient keeps his number while the ledger holds lines of a stay of his, and his record is not
-- removed: every statement of his stays finds him (his name, his address) by that number.
CREATE TEMP TRIGGER patient_number_kept BEFORE UPDATE OF HospNum ON Patient_Data.tbMaster
WHEN NEW.HospNum IS NOT OLD.HospNum COLLATE BINARY
 AND (EXISTS (SELECT 1 FROM Patient_Data.tbPatient p JOIN Billing.tbBillDailyBill d ON d.IDNum = p.IDNum WHERE p.HospNum = OLD.HospNum)
      OR EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient o JOIN Billing.tbBillDailyBill d ON d.IDNum = o.IDNum WHERE o.HospNum = OLD.HospNum)
      OR EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient o JOIN Billing.tbBillConsolidationLine l ON l.OPDNum = o.IDNum
                  WHERE o.HospNum = OLD.HospNum))
BEGIN
    SELECT tsql_raiserror('Patient ' || OLD.HospNum || ' has stays with lines in the ledger: the patient''s number is not changed.');
END;

CREATE TEMP TRIGGER patient_removed BEFORE DELETE ON Patient_Data.tbMaster
WHEN EXISTS (SELECT 1 FROM Patient_Data.tbPatient p JOIN Billing.tbBillDailyBill d ON d.IDNum = p.IDNum WHERE p.HospNum = OLD.HospNum)
  OR EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient o JOIN Billing.tbBillDailyBill d ON d.IDNum = o.IDNum WHERE o.HospNum = OLD.HospNum)
  OR EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient o JOIN Billing.tbBillConsolidationLine l ON l.OPDNum = o.IDNum
              WHERE o.HospNum = OLD.HospNum)
BEGIN
    SELECT tsql_raiserror('Patient ' || OLD.HospNum || ' has stays with lines in the ledger: the patient''s record is not removed.');
END;

CREATE TEMP TRIGGER stay_removed_admission BEFORE DELETE ON Patient_Data.tbPatient
WHEN EXISTS (SELECT 1 FROM Billing.tbBillDailyBill WHERE IDNum = OLD.IDNum)
BEGIN
    SELECT tsql_raiserror('Admission ' || OLD.IDNum || ' has lines in the ledger: it is not removed.');
END;

CREATE TEMP TRIGGER stay_removed_visit BEFORE DELETE ON Patient_Data.tbOutPatient
WHEN EXISTS (SELECT 1 FROM Billing.tbBillDailyBill WHERE IDNum = OLD.IDNum)
  OR EXISTS (SELECT 1 FROM Billing.tbBillConsolidationLine WHERE OPDNum = OLD.IDNum)
BEGIN
    SELECT tsql_raiserror('Visit ' || OLD.IDNum || ' has lines in the ledger: it is not removed.');
END;

-- A visit's number is digits followed by "B": one of digits alone is an admission's number, whose
-- statements read every line under it.
CREATE TEMP TRIGGER visit_number_insert BEFORE INSERT ON Patient_Data.tbOutPatient
WHEN trim(NEW.IDNum, ' ') <> '' AND trim(NEW.IDNum, ' ') NOT GLOB '*[^0-9]*'
BEGIN
    SELECT tsql_raiserror('Visit number ' || NEW.IDNum || ' is an admission''s number: a visit is numbered with digits followed by B.');
END;
CREATE TEMP TRIGGER visit_number_update BEFORE UPDATE OF IDNum ON Patient_Data.tbOutPatient
WHEN NEW.IDNum IS NOT OLD.IDNum COLLATE BINARY AND trim(NEW.IDNum, ' ') <> '' AND trim(NEW.IDNum, ' ') NOT GLOB '*[^0-9]*'
BEGIN
    SELECT tsql_raiserror('Visit number ' || NEW.IDNum || ' is an admission''s number: a visit is numbered with digits followed by B.');
END;

-- Each line under its document number, for its stay and for the visit a consolidation moved it
-- from (named by its consolidation record): the lines of a refund voucher are those under its
-- number for its stay.
CREATE TEMP VIEW ledger_line_document (RefNum, Stay, TransID) AS
SELECT d.RefNum, d.IDNum, d.TransID FROM Billing.tbBillDailyBill d
UNION ALL
SELECT d.RefNum, l.OPDNum, d.TransID FROM Billing.tbBillConsolidationLine l JOIN Billing.tbBillDailyBill d ON d.TransID = l.TransID;

-- A stay's number ends in a visible character: one with a control character (a tab, a line break,
-- a NUL), a no-break, wide or zero-width space or a byte order mark after it, blanks or not after
-- that, would be a stay of its own to the rules (the collation ignores only blanks), while the lists
-- by date and user print it as the stay it looks like. The engine's text functions end a text at a
-- NUL, so a NUL is looked for in its bytes.
CREATE TEMP TRIGGER ledger_guard_insert BEFORE INSERT ON Billing.tbBillDailyBill
BEGIN
    SELECT tsql_raiserror('The stay number of the line ends in an invisible character (a control character, an invisible space or a '
                          || 'byte order mark): write the stay''s number as it stands.')
      FROM (SELECT unicode(substr(rtrim(NEW.IDNum, ' '), -1)) AS c)
     WHERE c < 33 OR instr(CAST(NEW.IDNum AS BLOB), x'00') > 0 OR c BETWEEN 127 AND 160 OR c IN (173, 5760, 8239, 8287, 12288, 65279)
        OR c BETWEEN 8192 AND 8207 OR c BETWEEN 8232 AND 8238 OR c BETWEEN 8288 AND 8303;
    SELECT tsql_raiserror('Visit ' || NEW.IDNum || ' was consolidated into admission ' || o.AdmNum || ': post its charges there.')
      FROM Patient_Data.tbOutPatient o
     WHERE o.IDNum = NEW.IDNum AND coalesce(o.AdmNum, '') <> '';
    -- Its stay's type: a number that is an admission's alone takes 'I', a visit's alone 'O'.
    SELECT tsql_raiserror('The patient type of the line is not its stay''s: '
                          || CASE WHEN s.Admission THEN 'admission ' || NEW.IDNum || ' takes lines of type I.'
                                  ELSE 'visit ' || NEW.IDNum || ' takes lines of type O.' END)
      FROM (SELECT EXISTS (SELECT 1 FROM Patient_Data.tbPatient WHERE IDNum = NEW.IDNum) AS Admission,
                   EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient WHERE IDNum = NEW.IDNum) AS Visit) s
     WHERE (s.Admission AND NOT s.Visit AND NEW.PatientType <> 'I') OR (s.Visit AND NOT s.Admission AND NEW.PatientType <> 'O');
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.')
     WHERE EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
       AND NOT (NEW.Lgrp = 'S' AND NEW.RevenueID <> 'FD'
                AND EXISTS (SELECT 1 FROM Build_File.tbCoRevenueCode WHERE RevenueID = NEW.RevenueID AND LGRP = 'S'))
       AND NOT EXISTS (SELECT 1 FROM Billing.tbBillRefundVoucher v
                          JOIN Billing.tbBillRefundVoucherType t ON t.RefundType = v.RefundType
                        WHERE v.VoucherNum = NEW.RefNum AND v.IDNum = NEW.IDNum AND NEW.DrCr = 'D'
                          AND t.OffsetCode IS NULL AND NEW.RevenueID = t.RefundCode
                          AND round(NEW.Amount, 4) = round(v.Amount, 4)
                          AND NOT EXISTS (SELECT 1 FROM Billing.tbBillDailyBill b
                                           WHERE b.IDNum = NEW.IDNum AND b.RefNum = NEW.RefNum AND b.RevenueID = NEW.RevenueID));
END;

CREATE TEMP TRIGGER ledger_guard_delete BEFORE DELETE ON Billing.tbBillDailyBill
BEGIN
    SELECT tsql_raiserror('Visit ' || OLD.IDNum || ' was consolidated into admission ' || o.AdmNum || ': post its charges there.')
      FROM Patient_Data.tbOutPatient o
     WHERE o.IDNum = OLD.IDNum AND coalesce(o.AdmNum, '') <> '';
    -- What a closed bill may lose: a settlement line under a settlement revenue code.
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.')
     WHERE EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
       AND NOT (OLD.Lgrp = 'S' AND OLD.RevenueID <> 'FD'
                AND EXISTS (SELECT 1 FROM Build_File.tbCoRevenueCode WHERE RevenueID = OLD.RevenueID AND LGRP = 'S'));
    -- A refund voucher's line stays, on any bill.
    SELECT tsql_raiserror('Refund voucher ' || v.VoucherNum || ' has its lines posted: they stay as posted.')
      FROM temp.ledger_line_document l JOIN Billing.tbBillRefundVoucher v ON v.VoucherNum = l.RefNum AND v.IDNum = l.Stay
     WHERE l.TransID = OLD.TransID;
END;

-- A line changed in place. What may change on a line of a closed bill or a consolidated visit: the
-- auditor's confirmation of it (Confirmed, ConfirmedBy, ConfirmDate), and its stay, by the move a
-- consolidation makes; every other column stays as it was. The line is read whole before and after
-- the change (the image before is kept for the statement in temp.ledger_line_before), so a column
-- the table gains later is held too.
--
-- A line changes stay only by a consolidation move: between a visit and the admission the visit is
-- consolidated into (the visit's AdmNum, both stays of one patient), nothing else of the line
-- changing, and only while its tbBillConsolidationLine record names that visit; into the admission
-- (consolidating) or back to the visit (undoing it), the admission open.

-- The moves a consolidation may make: each line a tbBillConsolidationLine record names, from its
-- visit into the admission the visit is consolidated into and back, both stays of one patient: the
-- admission's patient is the visit's and the line's own (a line that names no patient is its
-- stay's), so a visit rewritten to name another patient's admission moves no line of its own
-- patient there.
CREATE TEMP VIEW ledger_consolidation_move (TransID, FromID, ToID, ToType) AS
SELECT l.TransID, o.IDNum, p.IDNum, 'I'
  FROM Billing.tbBillConsolidationLine l
  JOIN Billing.tbBillDailyBill d ON d.TransID = l.TransID
  JOIN Patient_Data.tbOutPatient o ON o.IDNum = l.OPDNum
  JOIN Patient_Data.tbPatient p ON p.IDNum = o.AdmNum AND p.HospNum = o.HospNum AND (d.HospNum = '' OR d.HospNum = p.HospNum)
UNION ALL
SELECT l.TransID, p.IDNum, o.IDNum, 'O'
  FROM Billing.tbBillConsolidationLine l
  JOIN Billing.tbBillDailyBill d ON d.TransID = l.TransID
  JOIN Patient_Data.tbOutPatient o ON o.IDNum = l.OPDNum
  JOIN Patient_Data.tbPatient p ON p.IDNum = o.AdmNum AND p.HospNum = o.HospNum AND (d.HospNum = '' OR d.HospNum = p.HospNum);

CREATE TEMP TABLE ledger_line_before AS SELECT * FROM Billing.tbBillDailyBill WHERE 0;

CREATE TEMP TRIGGER ledger_guard_update_before BEFORE UPDATE ON Billing.tbBillDailyBill
BEGIN
    DELETE FROM ledger_line_before WHERE TransID = OLD.TransID;
    INSERT INTO ledger_line_before SELECT * FROM Billing.tbBillDailyBill WHERE TransID = OLD.TransID;
END;

CREATE TEMP TRIGGER ledger_guard_update AFTER UPDATE ON Billing.tbBillDailyBill
BEGIN
    SELECT tsql_raiserror('The stay number of the line ends in an invisible character (a control character, an invisible space or a '
                          || 'byte order mark): write the stay''s number as it stands.')
      FROM (SELECT unicode(substr(rtrim(NEW.IDNum, ' '), -1)) AS c)
     WHERE NEW.IDNum IS NOT OLD.IDNum COLLATE BINARY
       AND (c < 33 OR instr(CAST(NEW.IDNum AS BLOB), x'00') > 0 OR c BETWEEN 127 AND 160 OR c IN (173, 5760, 8239, 8287, 12288, 65279)
        OR c BETWEEN 8192 AND 8207 OR c BETWEEN 8232 AND 8238 OR c BETWEEN 8288 AND 8303);
    -- The image before, with what may change taken from after, stays only when something else
    -- changed; a change of stay that is no consolidation move leaves an image too. The stay is
    -- compared byte for byte: a number or type respelled ('260315 ', 'i') is a change of it.
    UPDATE ledger_line_before
       SET IDNum = NEW.IDNum, PatientType = NEW.PatientType,
           Confirmed = NEW.Confirmed, ConfirmedBy = NEW.ConfirmedBy, ConfirmDate = NEW.ConfirmDate
     WHERE TransID = OLD.TransID;
    DELETE FROM ledger_line_before
     WHERE TransID = OLD.TransID
       AND NOT EXISTS (SELECT * FROM temp.ledger_line_before WHERE TransID = OLD.TransID
                       EXCEPT
                       SELECT * FROM Billing.tbBillDailyBill WHERE TransID = NEW.TransID);
    INSERT INTO ledger_line_before (TransID)
    SELECT OLD.TransID
     WHERE (NEW.IDNum IS NOT OLD.IDNum COLLATE BINARY OR NEW.PatientType IS NOT OLD.PatientType COLLATE BINARY)
       AND NOT EXISTS (SELECT 1 FROM temp.ledger_line_before WHERE TransID = OLD.TransID)
       AND NOT EXISTS (SELECT 1 FROM temp.ledger_consolidation_move m
                        WHERE m.TransID = OLD.TransID AND m.FromID = OLD.IDNum AND m.ToID = NEW.IDNum AND m.ToType = NEW.PatientType);
    -- A consolidation move into a closed admission or out of one.
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.')
     WHERE NEW.IDNum IS NOT OLD.IDNum
       AND NOT EXISTS (SELECT 1 FROM temp.ledger_line_before WHERE TransID = OLD.TransID)
       AND (EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum AND PatientType = 'I')
            OR EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum AND PatientType = 'I'));
    -- Any other change of a consolidated visit's line, or onto one.
    SELECT tsql_raiserror('Visit ' || o.IDNum || ' was consolidated into admission ' || o.AdmNum || ': post its charges there.')
      FROM Patient_Data.tbOutPatient o
     WHERE o.IDNum IN (OLD.IDNum, NEW.IDNum) AND coalesce(o.AdmNum, '') <> ''
       AND EXISTS (SELECT 1 FROM temp.ledger_line_before WHERE TransID = OLD.TransID);
    -- Any other change of a closed bill's line, or onto one.
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.')
     WHERE (EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
            OR EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum))
       AND EXISTS (SELECT 1 FROM temp.ledger_line_before WHERE TransID = OLD.TransID);
    -- Any other change of a refund voucher's line, or onto one: a line under a voucher's number on
    -- the voucher's stay.
    SELECT tsql_raiserror('Refund voucher ' || v.VoucherNum || ' has its lines posted: they stay as posted.')
      FROM temp.ledger_line_document l JOIN Billing.tbBillRefundVoucher v ON v.VoucherNum = l.RefNum AND v.IDNum = l.Stay
     WHERE l.TransID = OLD.TransID
       AND EXISTS (SELECT 1 FROM temp.ledger_line_before WHERE TransID = OLD.TransID)
     UNION ALL
    SELECT tsql_raiserror('Refund voucher ' || v.VoucherNum || ' has its lines posted: they stay as posted.')
      FROM Billing.tbBillRefundVoucher v
     WHERE v.VoucherNum = OLD.RefNum
       AND (v.IDNum = OLD.IDNum OR EXISTS (SELECT 1 FROM Billing.tbBillConsolidationLine c WHERE c.TransID = OLD.TransID AND c.OPDNum = v.IDNum))
       AND EXISTS (SELECT 1 FROM temp.ledger_line_before WHERE TransID = OLD.TransID);
    -- Between open stays too, a line moves only by a consolidation.
    SELECT tsql_raiserror('Line ' || OLD.TransID || ' of ' || OLD.IDNum || ' moves to ' || NEW.IDNum
                          || ' only with the consolidation of its visit into that admission.')
     WHERE (NEW.IDNum IS NOT OLD.IDNum COLLATE BINARY OR NEW.PatientType IS NOT OLD.PatientType COLLATE BINARY)
       AND EXISTS (SELECT 1 FROM temp.ledger_line_before WHERE TransID = OLD.TransID);
    DELETE FROM ledger_line_before WHERE TransID = OLD.TransID;
END;

-- A consolidation record names a line of its visit: one on the visit (recorded before the visit's
-- lines move), or a reversal posted on the admission after the consolidation of a charge the visit
-- brought (sp_BILLING_UnConsolidate records it to go back with its charge, to an open visit, so far
-- as the visit's recorded lines of that charge hold). A record is not changed: it is written or
-- removed.
CREATE TEMP TRIGGER consolidation_line_insert BEFORE INSERT ON Billing.tbBillConsolidationLine
WHEN NOT EXISTS (SELECT 1 FROM Billing.tbBillDailyBill d JOIN Patient_Data.tbOutPatient o ON o.IDNum = NEW.OPDNum
                  WHERE d.TransID = NEW.TransID AND d.IDNum = NEW.OPDNum AND d.PatientType = 'O' AND coalesce(o.AdmNum, '') = '')
 AND NOT EXISTS (SELECT 1
                   FROM Billing.tbBillDailyBill d
                   JOIN Patient_Data.tbOutPatient o ON o.IDNum = NEW.OPDNum AND o.AdmNum = d.IDNum AND o.BillingDate IS NULL
                   JOIN Patient_Data.tbPatient p ON p.IDNum = o.AdmNum AND p.HospNum = o.HospNum
                  WHERE d.TransID = NEW.TransID AND d.Amount < 0
                    AND EXISTS (SELECT 1 FROM Billing.tbBillConsolidationLine k JOIN Billing.tbBillDailyBill c ON c.TransID = k.TransID
                                 WHERE k.OPDNum = NEW.OPDNum AND c.IDNum = d.IDNum AND c.TransID < d.TransID AND c.Amount > 0
                                   AND c.RevenueID = d.RevenueID AND c.ItemID = d.ItemID AND c.RefNum = d.RefNum
                                   AND (c.DrCr = 'C') = (d.DrCr = 'C'))
                    AND d.Amount + (SELECT sum(c.Amount) FROM Billing.tbBillConsolidationLine k
                                      JOIN Billing.tbBillDailyBill c ON c.TransID = k.TransID
                                     WHERE k.OPDNum = NEW.OPDNum AND c.IDNum = d.IDNum AND c.RevenueID = d.RevenueID
                                       AND c.ItemID = d.ItemID AND c.RefNum = d.RefNum AND (c.DrCr = 'C') = (d.DrCr = 'C'))
                        >= -0.00005
                    -- as the undoing takes it: only while the admission's own lines of that charge
                    -- (those no record names, this reversal among them) are below nothing.
                    AND (SELECT round(sum(a.Amount), 4) FROM Billing.tbBillDailyBill a
                          WHERE a.IDNum = d.IDNum AND a.RevenueID = d.RevenueID AND a.ItemID = d.ItemID AND a.RefNum = d.RefNum
                            AND NOT EXISTS (SELECT 1 FROM Billing.tbBillConsolidationLine k WHERE k.TransID = a.TransID)) < 0)
BEGIN
    SELECT tsql_raiserror('Line ' || NEW.TransID || ' is not a line of visit ' || NEW.OPDNum || ': it is not recorded as consolidated.');
END;

-- A record is removed by the consolidation's undoing once its line is back on the visit (or with its
-- line): while the line it names sits on the admission of a consolidated visit, the record is what
-- brings it back.
CREATE TEMP TRIGGER consolidation_line_delete BEFORE DELETE ON Billing.tbBillConsolidationLine
BEGIN
    SELECT tsql_raiserror('Line ' || OLD.TransID || ' of visit ' || OLD.OPDNum || ' is on admission ' || d.IDNum
                          || ': its consolidation record is removed when the consolidation is undone.')
      FROM Billing.tbBillDailyBill d JOIN Patient_Data.tbOutPatient o ON o.IDNum = OLD.OPDNum
     WHERE d.TransID = OLD.TransID AND d.IDNum IS NOT OLD.OPDNum COLLATE BINARY AND coalesce(o.AdmNum, '') <> '';
END;

CREATE TEMP TRIGGER consolidation_line_update BEFORE UPDATE ON Billing.tbBillConsolidationLine
BEGIN
    SELECT RAISE(ABORT, 'A consolidation record is not changed: it is written by the consolidation and removed by its undoing.');
END;

-- The reversal cap. Every write that takes from what a stay was charged or settled is held:
--  * a charge's reversal (a negative line) never takes the lines of one stay, side, revenue code,
--    item and document below nothing, in amount, nor in units while every negative line of them
--    took whole units at the price charged (within half a centavo a unit), nor the stay's lines of
--    that side and item below nothing (a return under a slip of its own); what was never charged
--    takes no reversal. A side is the charges (charges, fees, their VAT lines) or the credits
--    ('C': discounts, VAT exempted, benefits), so a credit never makes room for a charge's reversal;
--  * a settlement line's correction never takes what a document (O.R., deposit) settled on the stay
--    below nothing;
--  * a charge removed or lowered never leaves its document or item below nothing, and a settlement
--    line removed or lowered never leaves its document so.
-- Not held when written: a package line of the stay's own package (marker 'PK', the stay's package
-- code, recorded on the stay or in its package records) and the offsetting line of a refund voucher
-- of the stay (its offset code, at the voucher's amount, once). A line moving between a visit and
-- its admission is not a write of this kind. Checked after the line is written, in the writer's
-- statement, so two stations reversing the same charge meet each other.
-- The lines that take from a charge and are not held when written.
CREATE TEMP VIEW ledger_cap_exempt (TransID) AS
SELECT d.TransID
  FROM Billing.tbBillDailyBill d
 WHERE d.PackageMarker = 'PK' AND d.PackageID <> ''
   AND (EXISTS (SELECT 1 FROM Patient_Data.tbPatient2 WHERE IDNum = d.IDNum AND PackageID = d.PackageID)
        OR EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient WHERE IDNum = d.IDNum AND PackageID = d.PackageID)
        OR EXISTS (SELECT 1 FROM Billing.tbPackage_Transaction WHERE IDNum = d.IDNum AND PackageID = d.PackageID))
UNION ALL
SELECT d.TransID
  FROM Billing.tbBillDailyBill d
  JOIN Billing.tbBillRefundVoucher v ON v.VoucherNum = d.RefNum AND v.IDNum = d.IDNum
  JOIN Billing.tbBillRefundVoucherType t ON t.RefundType = v.RefundType
 WHERE d.RevenueID = t.OffsetCode
   AND round(d.Amount, 4) = -round(v.Amount, 4)
   AND NOT EXISTS (SELECT 1 FROM Billing.tbBillDailyBill b
                    WHERE b.IDNum = d.IDNum AND b.RefNum = d.RefNum AND b.RevenueID = d.RevenueID AND b.TransID < d.TransID);

-- The checks, each written once: a row written into ledger_cap_check runs the check of its kind
-- for the stay, side, revenue code, item and document it names. The row names the line's side
-- ('C' or 'D') and whether it is a settlement ('S' or '') as the balances read its letters, under
-- the column's collation ('c ' is a credit there, 's ' a settlement): the view's own columns would
-- compare them byte for byte.
CREATE TEMP VIEW ledger_cap_check (Kind, IDNum, DrCr, RevenueID, ItemID, RefNum, Lgrp) AS
SELECT '', '', '', '', '', '', '' WHERE 0;

-- A reversal written: what was charged under its document holds it.
CREATE TEMP TRIGGER ledger_cap_check_reversal INSTEAD OF INSERT ON ledger_cap_check
WHEN NEW.Kind = 'reversal' AND NEW.Lgrp <> 'S'
BEGIN
    SELECT RAISE(ABORT, 'Sorry you are not allowed to cancel more than you have posted!')
      FROM (SELECT sum(CAST(round(Amount * 10000) AS INTEGER)) AS LeftUnits,
                   sum(CASE WHEN Amount < 0 THEN -abs(Quantity) ELSE Quantity END) AS LeftQuantity,
                   sum(CASE WHEN Amount < 0 THEN 0 ELSE CAST(round(Amount * 10000) AS INTEGER) END) AS ChargedUnits,
                   sum(CASE WHEN Amount < 0 THEN 0 ELSE Quantity END) AS ChargedQuantity
              FROM Billing.tbBillDailyBill
             WHERE IDNum = NEW.IDNum AND RevenueID = NEW.RevenueID AND ItemID = NEW.ItemID AND RefNum = NEW.RefNum
               AND Lgrp IS NOT 'S' AND (DrCr = 'C') = (NEW.DrCr = 'C')) k
     WHERE ((k.ChargedUnits > 0 AND k.LeftUnits < 0)
            OR (k.ChargedUnits > 0 AND k.LeftQuantity < 0 AND k.ChargedQuantity > 0
                AND NOT EXISTS (SELECT 1 FROM Billing.tbBillDailyBill r
                                 WHERE r.IDNum = NEW.IDNum AND r.RevenueID = NEW.RevenueID AND r.ItemID = NEW.ItemID
                                   AND r.RefNum = NEW.RefNum AND r.Amount < 0 AND r.Lgrp IS NOT 'S' AND (r.DrCr = 'C') = (NEW.DrCr = 'C')
                                   AND abs(CAST(round(-r.Amount * 10000) AS INTEGER) * k.ChargedQuantity
                                           - abs(r.Quantity) * k.ChargedUnits) > 50 * k.ChargedQuantity))
            -- A return under a document of its own (a return slip) is held by what the stay was
            -- charged of the item.
            OR (SELECT sum(CAST(round(Amount * 10000) AS INTEGER)) FROM Billing.tbBillDailyBill
                 WHERE IDNum = NEW.IDNum AND RevenueID = NEW.RevenueID AND ItemID = NEW.ItemID
                   AND Lgrp IS NOT 'S' AND (DrCr = 'C') = (NEW.DrCr = 'C')) < 0);
END;

-- A charge or settlement removed or lowered: what it leaves under its document and item is not
-- below nothing.
CREATE TEMP TRIGGER ledger_cap_check_removal INSTEAD OF INSERT ON ledger_cap_check
WHEN NEW.Kind = 'removal' AND NEW.Lgrp <> 'S'
BEGIN
    SELECT RAISE(ABORT, 'Sorry you are not allowed to cancel more than you have posted!')
     WHERE ((SELECT sum(CAST(round(Amount * 10000) AS INTEGER)) FROM Billing.tbBillDailyBill
              WHERE IDNum = NEW.IDNum AND RevenueID = NEW.RevenueID AND ItemID = NEW.ItemID AND RefNum = NEW.RefNum
                AND Lgrp IS NOT 'S' AND (DrCr = 'C') = (NEW.DrCr = 'C')) < 0
            OR (SELECT sum(CAST(round(Amount * 10000) AS INTEGER)) FROM Billing.tbBillDailyBill
                 WHERE IDNum = NEW.IDNum AND RevenueID = NEW.RevenueID AND ItemID = NEW.ItemID
                   AND Lgrp IS NOT 'S' AND (DrCr = 'C') = (NEW.DrCr = 'C')) < 0);
END;

-- A settlement line written, removed or lowered: what its document (O.R., deposit) settled on the
-- stay is not below nothing.
CREATE TEMP TRIGGER ledger_cap_check_settled INSTEAD OF INSERT ON ledger_cap_check
WHEN NEW.Lgrp = 'S'
BEGIN
    SELECT RAISE(ABORT, 'Sorry you are not allowed to cancel more than you have posted!')
     WHERE (SELECT sum(CAST(round(Amount * 10000) AS INTEGER)) FROM Billing.tbBillDailyBill
             WHERE IDNum = NEW.IDNum AND RefNum = NEW.RefNum AND Lgrp = 'S') < 0;
END;

-- A reversal written: a new negative line, or a line changed into one or onto another charge.
CREATE TEMP TRIGGER ledger_reversal_cap_insert AFTER INSERT ON Billing.tbBillDailyBill
WHEN NEW.Amount < 0 AND NOT EXISTS (SELECT 1 FROM temp.ledger_cap_exempt WHERE TransID = NEW.TransID)
BEGIN
    INSERT INTO ledger_cap_check
    VALUES ('reversal', NEW.IDNum, CASE WHEN NEW.DrCr = 'C' THEN 'C' ELSE 'D' END, NEW.RevenueID, NEW.ItemID, NEW.RefNum,
            CASE WHEN NEW.Lgrp = 'S' THEN 'S' ELSE '' END);
END;

CREATE TEMP TRIGGER ledger_reversal_cap_update
AFTER UPDATE OF RevenueID, ItemID, RefNum, Quantity, Amount, DrCr, Lgrp, PackageMarker, PackageID ON Billing.tbBillDailyBill
WHEN NEW.IDNum IS OLD.IDNum AND NEW.Amount < 0 AND NOT EXISTS (SELECT 1 FROM temp.ledger_cap_exempt WHERE TransID = NEW.TransID)
 AND (NEW.Amount < OLD.Amount OR NEW.Quantity IS NOT OLD.Quantity OR NEW.RevenueID IS NOT OLD.RevenueID
      OR NEW.ItemID IS NOT OLD.ItemID OR NEW.RefNum IS NOT OLD.RefNum OR NEW.DrCr IS NOT OLD.DrCr OR NEW.Lgrp IS NOT OLD.Lgrp
      OR NEW.PackageMarker IS NOT OLD.PackageMarker OR NEW.PackageID IS NOT OLD.PackageID)
BEGIN
    INSERT INTO ledger_cap_check
    VALUES ('reversal', NEW.IDNum, CASE WHEN NEW.DrCr = 'C' THEN 'C' ELSE 'D' END, NEW.RevenueID, NEW.ItemID, NEW.RefNum,
            CASE WHEN NEW.Lgrp = 'S' THEN 'S' ELSE '' END);
END;

-- A charge or settlement removed, or changed into less or onto another one. The engine removes a
-- statement's lines one at a time, so a writer that removes a charge with its reversals removes the
-- reversals first.
CREATE TEMP TRIGGER ledger_reversal_cap_delete AFTER DELETE ON Billing.tbBillDailyBill
WHEN OLD.Amount > 0
BEGIN
    INSERT INTO ledger_cap_check
    VALUES ('removal', OLD.IDNum, CASE WHEN OLD.DrCr = 'C' THEN 'C' ELSE 'D' END, OLD.RevenueID, OLD.ItemID, OLD.RefNum,
            CASE WHEN OLD.Lgrp = 'S' THEN 'S' ELSE '' END);
END;

CREATE TEMP TRIGGER ledger_reversal_cap_lowered
AFTER UPDATE OF RevenueID, ItemID, RefNum, Amount, DrCr, Lgrp ON Billing.tbBillDailyBill
WHEN NEW.IDNum IS OLD.IDNum AND OLD.Amount > 0
 AND (NEW.Amount < OLD.Amount OR NEW.RevenueID IS NOT OLD.RevenueID OR NEW.ItemID IS NOT OLD.ItemID
      OR NEW.RefNum IS NOT OLD.RefNum OR NEW.DrCr IS NOT OLD.DrCr OR NEW.Lgrp IS NOT OLD.Lgrp)
BEGIN
    INSERT INTO ledger_cap_check
    VALUES ('removal', OLD.IDNum, CASE WHEN OLD.DrCr = 'C' THEN 'C' ELSE 'D' END, OLD.RevenueID, OLD.ItemID, OLD.RefNum,
            CASE WHEN OLD.Lgrp = 'S' THEN 'S' ELSE '' END);
END;

-- A senior citizen's or PWD's discount follows the charges it was worked on: a bill whose standing
-- discount was saved on other charges (fn_StaleSeniorDiscount) does not close, whichever way it is
-- closed, until the discount is computed again; nor does one whose discount was worked from another
-- account's rates than the bill is under now (fn_StaleAccountDiscount).
CREATE TEMP TRIGGER discount_basis_close_admission BEFORE UPDATE OF BillingDate ON Patient_Data.tbPatient
WHEN OLD.BillingDate IS NULL AND NEW.BillingDate IS NOT NULL
BEGIN
    SELECT tsql_raiserror('The ' || CASE k.Kind WHEN 'CF' THEN 'senior citizen' ELSE 'PWD' END
                          || ' discount was computed on other charges than the bill now holds. Compute the discount again '
                          || '(Compute Discount) before closing the bill.')
      FROM (SELECT fn_StaleSeniorDiscount(NEW.IDNum) AS Kind) k
     WHERE k.Kind IS NOT NULL;
    -- A discount worked from an account's rates stands while the bill is under that account.
    SELECT tsql_raiserror('The ' || k.Kind || ' discount was computed at the rates of another account than the bill is under now. '
                          || 'Compute the discount again (Compute Discount) before closing the bill.')
      FROM (SELECT fn_StaleAccountDiscount(NEW.IDNum) AS Kind) k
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
    -- A discount worked from an account's rates stands while the bill is under that account.
    SELECT tsql_raiserror('The ' || k.Kind || ' discount was computed at the rates of another account than the bill is under now. '
                          || 'Compute the discount again (Compute Discount) before closing the bill.')
      FROM (SELECT fn_StaleAccountDiscount(NEW.IDNum) AS Kind) k
     WHERE k.Kind IS NOT NULL;
    -- The companies' split and the HMO/Comp shares follow the bill too (fn_SplitAboveBill).
    SELECT tsql_raiserror(x.Message) FROM (SELECT fn_SplitAboveBill(NEW.IDNum) AS Message) x WHERE x.Message IS NOT NULL;
END;

-- The VAT of a charge is exempted once: a VAT exemption of the VAT-exempt window (a positive 'VE'
-- line) is refused while one of the stay stands unreversed, the window's own ('VE' lines) or the VAT
-- a senior citizen's or PWD's discount credited (credit 'VT', '95' to '98' and '1A' lines), as
-- Billing_CheckVatExemptCharge reads them; its reversal (a negative 'VE' line) passes. Checked after
-- the line is written, in the writer's statement, so two stations at once take one exemption.
CREATE TEMP TRIGGER vat_exemption_once AFTER INSERT ON Billing.tbBillDailyBill
WHEN NEW.RevenueID = 'VE' AND NEW.Amount > 0
BEGIN
    SELECT tsql_raiserror('Kindly reverse first the previous VAT-EXEMPT transaction that has been saved before generating a new '
                          || 'one. To reverse, please go to the ADJUST BILL option.')
      FROM (SELECT coalesce(sum(CASE WHEN b.RevenueID = 'VE' THEN b.Amount END), 0) AS VatExempt,
                   coalesce(sum(CASE WHEN b.VatExemptCode AND b.DrCr = 'C' THEN b.Amount END), 0) AS DiscountVat
              FROM Billing.vwBillLines b
             WHERE b.IDNum = NEW.IDNum AND b.TransID <> NEW.TransID) s
     WHERE s.VatExempt > 0 OR s.DiscountVat > 0;
END;
