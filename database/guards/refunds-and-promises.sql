-- Money that leaves the hospital or is promised follows the bill as the law has it, for every
-- writer: a refund voucher, a promissory note, the companies' split and an allocation of a deposit
-- are refused while a discount of the stay is stale (fn_StaleDiscountRefusal: by its charges or by
-- its account), as the closing is;
-- a refund voucher of any type is refused above what the bill owes the patient, every voucher
-- stored counting whether or not its lines were posted, and one whose offsetting line takes back a
-- charge is refused on a closed bill (fn_RefundVoucherRefusal).
-- database/server/refunds-and-promises.sql is the same rule for the server.
--
-- A voucher is weighed when it comes with new figures (a new number, another amount, stay or type):
-- a stored voucher's recipient may be corrected whatever the bill became. A note and a split are
-- weighed whenever their figures are written (a save writes them all); a note's checklist or a
-- split that gives the company accounts nothing passes. A save that replaces a stored row (INSERT
-- ... ON CONFLICT, INSERT OR REPLACE) fires the insert trigger first.

-- Refund vouchers.
--
-- A voucher's number is its series' (tbBillRefundVoucherNumber, the number it issued last, taken in
-- the saving transaction), never one the writer chooses, and it is never changed: the lines a
-- voucher posts are known by its number, so a voucher numbered or renumbered like another document
-- of the stay would take that document's lines for its own. A number is used once: a voucher removed
-- leaves its number in tbBillRefundVoucherRemoved, and no voucher is stored under it again.
-- Once the ledger holds lines of a voucher (under its number on its stay, or moved from its stay by
-- a consolidation: temp.ledger_line_document), the voucher changes in no column but its recipient's
-- (Payee, Recipient, Relationship), compared whole before and after, and it is not removed; the
-- lines stay too (ledger.sql).
CREATE TEMP TRIGGER money_out_insert_tbBillRefundVoucher BEFORE INSERT ON Billing.tbBillRefundVoucher
WHEN NOT EXISTS (SELECT 1 FROM Billing.tbBillRefundVoucher o WHERE o.VoucherNum = NEW.VoucherNum)
BEGIN
    SELECT tsql_raiserror('Refund voucher ' || coalesce(NEW.VoucherNum, 'NULL') || ' is not the number the refund voucher series '
                          || 'issued last: a voucher takes its number from the series.')
     WHERE NOT EXISTS (SELECT 1 FROM Billing.tbBillRefundVoucherNumber n
                        WHERE n.LastRVNum IS NOT NULL AND NEW.VoucherNum = printf('%08dB', n.LastRVNum) COLLATE BINARY);
    SELECT tsql_raiserror('Refund voucher ' || NEW.VoucherNum || ' was issued before and removed: a voucher number is used once.')
     WHERE EXISTS (SELECT 1 FROM Billing.tbBillRefundVoucherRemoved r WHERE r.VoucherNum = NEW.VoucherNum);
    SELECT tsql_raiserror(r.Message)
      FROM (SELECT fn_RefundVoucherRefusal(NEW.IDNum, NEW.VoucherNum, NEW.Amount, NEW.RefundType) AS Message) r
     WHERE r.Message IS NOT NULL;
END;
CREATE TEMP TRIGGER money_out_update_tbBillRefundVoucher BEFORE UPDATE ON Billing.tbBillRefundVoucher
WHEN NEW.IDNum IS NOT OLD.IDNum OR NEW.Amount IS NOT OLD.Amount OR NEW.RefundType IS NOT OLD.RefundType
  OR NEW.VoucherNum IS NOT OLD.VoucherNum COLLATE BINARY
BEGIN
    SELECT tsql_raiserror('Refund voucher ' || OLD.VoucherNum || ' keeps the number its series gave it.')
     WHERE NEW.VoucherNum IS NOT OLD.VoucherNum COLLATE BINARY;
    SELECT tsql_raiserror(r.Message)
      FROM (SELECT fn_RefundVoucherRefusal(NEW.IDNum, NEW.VoucherNum, NEW.Amount, NEW.RefundType) AS Message) r
     WHERE r.Message IS NOT NULL
       AND NOT EXISTS (SELECT 1 FROM temp.ledger_line_document l WHERE l.RefNum = OLD.VoucherNum AND l.Stay = OLD.IDNum);
END;

-- A voucher with lines, changed in place: its image before, with what may change taken from after,
-- is compared with the row after the change (every column, the ones the table gains later too).
CREATE TEMP TABLE refund_voucher_before AS SELECT * FROM Billing.tbBillRefundVoucher WHERE 0;
CREATE TEMP TRIGGER money_out_update_before_tbBillRefundVoucher BEFORE UPDATE ON Billing.tbBillRefundVoucher
BEGIN
    DELETE FROM refund_voucher_before WHERE VoucherNum = OLD.VoucherNum;
    INSERT INTO refund_voucher_before SELECT * FROM Billing.tbBillRefundVoucher WHERE VoucherNum = OLD.VoucherNum;
END;
CREATE TEMP TRIGGER money_out_update_after_tbBillRefundVoucher AFTER UPDATE ON Billing.tbBillRefundVoucher
BEGIN
    UPDATE refund_voucher_before SET Payee = NEW.Payee, Recipient = NEW.Recipient, Relationship = NEW.Relationship
     WHERE VoucherNum = OLD.VoucherNum;
    SELECT tsql_raiserror('Refund voucher ' || OLD.VoucherNum || ' has its lines posted: it stays as posted (its recipient may be '
                          || 'corrected).')
     WHERE EXISTS (SELECT 1 FROM temp.ledger_line_document l WHERE l.RefNum = OLD.VoucherNum AND l.Stay = OLD.IDNum)
       AND EXISTS (SELECT * FROM temp.refund_voucher_before WHERE VoucherNum = OLD.VoucherNum
                   EXCEPT
                   SELECT * FROM Billing.tbBillRefundVoucher WHERE VoucherNum = NEW.VoucherNum);
    DELETE FROM refund_voucher_before WHERE VoucherNum = OLD.VoucherNum;
END;

CREATE TEMP TRIGGER money_out_delete_tbBillRefundVoucher BEFORE DELETE ON Billing.tbBillRefundVoucher
WHEN EXISTS (SELECT 1 FROM temp.ledger_line_document l WHERE l.RefNum = OLD.VoucherNum AND l.Stay = OLD.IDNum)
BEGIN
    SELECT tsql_raiserror('Refund voucher ' || OLD.VoucherNum || ' has its lines posted: it is not removed.');
END;

-- Promissory notes: the figures promised.
CREATE TEMP TRIGGER money_out_insert_tbParsPromisory BEFORE INSERT ON Billing.tbParsPromisory
BEGIN
    SELECT tsql_raiserror(r.Message)
      FROM (SELECT fn_StaleDiscountRefusal(NEW.IDNum, 'making a promissory note') AS Message) r
     WHERE r.Message IS NOT NULL;
END;
CREATE TEMP TRIGGER money_out_update_tbParsPromisory
BEFORE UPDATE OF IDNum, Amount, deduction, hospbill, ProfFee, loa, CreditCard, MBF ON Billing.tbParsPromisory
BEGIN
    SELECT tsql_raiserror(r.Message)
      FROM (SELECT fn_StaleDiscountRefusal(NEW.IDNum, 'making a promissory note') AS Message) r
     WHERE r.Message IS NOT NULL;
END;

-- The companies' split: what it gives the company accounts.
CREATE TEMP TRIGGER money_out_insert_tbParsMultipleCompanyMaster BEFORE INSERT ON Billing.tbParsMultipleCompanyMaster
WHEN coalesce(NEW.Account1Amount, 0) <> 0 OR coalesce(NEW.HospBill1, 0) <> 0 OR coalesce(NEW.ProfFee1, 0) <> 0
  OR coalesce(NEW.Account2Amount, 0) <> 0 OR coalesce(NEW.HospBill2, 0) <> 0 OR coalesce(NEW.ProfFee2, 0) <> 0
  OR coalesce(NEW.Account3Amount, 0) <> 0 OR coalesce(NEW.HospBill3, 0) <> 0 OR coalesce(NEW.ProfFee3, 0) <> 0
  OR coalesce(NEW.Account4Amount, 0) <> 0 OR coalesce(NEW.HospBill4, 0) <> 0 OR coalesce(NEW.ProfFee4, 0) <> 0
  OR coalesce(NEW.Account5Amount, 0) <> 0 OR coalesce(NEW.HospBill5, 0) <> 0 OR coalesce(NEW.ProfFee5, 0) <> 0
BEGIN
    SELECT tsql_raiserror(r.Message)
      FROM (SELECT fn_StaleDiscountRefusal(NEW.IDNum, 'dividing the bill among its accounts') AS Message) r
     WHERE r.Message IS NOT NULL;
END;
CREATE TEMP TRIGGER money_out_update_tbParsMultipleCompanyMaster
BEFORE UPDATE OF IDNum, Account1, Account1Amount, HospBill1, ProfFee1, Account2, Account2Amount, HospBill2, ProfFee2, Account3, Account3Amount,
                 HospBill3, ProfFee3, Account4, Account4Amount, HospBill4, ProfFee4, Account5, Account5Amount, HospBill5, ProfFee5
    ON Billing.tbParsMultipleCompanyMaster
WHEN (coalesce(NEW.Account1Amount, 0) <> 0 OR coalesce(NEW.HospBill1, 0) <> 0 OR coalesce(NEW.ProfFee1, 0) <> 0
       OR coalesce(NEW.Account2Amount, 0) <> 0 OR coalesce(NEW.HospBill2, 0) <> 0 OR coalesce(NEW.ProfFee2, 0) <> 0
       OR coalesce(NEW.Account3Amount, 0) <> 0 OR coalesce(NEW.HospBill3, 0) <> 0 OR coalesce(NEW.ProfFee3, 0) <> 0
       OR coalesce(NEW.Account4Amount, 0) <> 0 OR coalesce(NEW.HospBill4, 0) <> 0 OR coalesce(NEW.ProfFee4, 0) <> 0
       OR coalesce(NEW.Account5Amount, 0) <> 0 OR coalesce(NEW.HospBill5, 0) <> 0 OR coalesce(NEW.ProfFee5, 0) <> 0)
BEGIN
    SELECT tsql_raiserror(r.Message)
      FROM (SELECT fn_StaleDiscountRefusal(NEW.IDNum, 'dividing the bill among its accounts') AS Message) r
     WHERE r.Message IS NOT NULL;
END;

-- Allocations: a deposit or remittance allocated to a stay (its settlement line 'HM801') is the
-- bill as the law has it, and no more than its payer still owes on the stay (fn_PayerStillOwes:
-- the line's account, a company's remittance; none, the patient's own deposit); a correction (a
-- negative line 'HA801') passes.
CREATE TEMP TRIGGER money_in_allocation_tbBillDailyBill BEFORE INSERT ON Billing.tbBillDailyBill
WHEN NEW.RevenueID = 'HM801' AND NEW.Lgrp = 'S' AND NEW.Amount > 0
BEGIN
    SELECT tsql_raiserror(r.Message)
      FROM (SELECT fn_StaleDiscountRefusal(NEW.IDNum, 'allocating a payment') AS Message) r
     WHERE r.Message IS NOT NULL;
    SELECT tsql_raiserror('The amount to allocate is more than '
                          || CASE WHEN o.AccountNum = '' THEN 'the patient' ELSE 'account ' || o.AccountNum END
                          || ' still owes on this bill (' || printf('%,d', (max(0, o.Units) + 50) / 10000) || '.'
                          || printf('%02d', (max(0, o.Units) + 50) / 100 % 100) || ').')
      FROM (SELECT coalesce(NEW.AccountNum, '') AS AccountNum, fn_PayerStillOwes(NEW.IDNum, coalesce(NEW.AccountNum, '')) AS Units) o
     WHERE CAST(round(NEW.Amount * 10000) AS INTEGER) > o.Units;
END;
