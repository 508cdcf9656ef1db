-- @IDNum VARCHAR(15)
-- @VoucherNum VARCHAR(20)
-- @Amount MONEY
-- @RefundType VARCHAR(1)
-- Why a refund voucher of a stay may not stand at that amount, NULL when it may. Money leaves the
-- hospital on the bill as the law has it: not while the senior citizen's or PWD's discount is stale
-- (fn_StaleSeniorDiscount); a type with an offsetting line (tbBillRefundVoucherType: E, F, G, H)
-- takes back a charge, which a closed bill takes only once recalled, and no more of it than the
-- stay's lines of its code hold
-- (less what the stay's other vouchers of the type take back); and every voucher, of any type, is
-- no more than the bill owes the patient once its own offsetting line is posted. That is the
-- overpayment by the ledger without the lines the stay's vouchers posted, less what every other
-- voucher of the stay stored pays out and does not take back (one with an offsetting line leaves
-- the balance where it stood), with its lines or without; an offsetting type adds what it takes
-- back. Figures are written from the exact ten-thousandths, to the centavo.
WITH kind AS (
    SELECT (SELECT OffsetCode FROM tbBillRefundVoucherType WHERE RefundType = ?4) AS OffsetCode
), posted AS (
    -- The lines the stay's vouchers posted: a refund line, an offsetting line of the voucher's type.
    SELECT w.RevenueID, CAST(round(w.Due * 10000) AS INTEGER) AS Units
      FROM vwBillVoucherLines w
     WHERE w.VoucherIDNum = ?1 AND w.IDNum = ?1
    UNION ALL
    -- Those already under the number weighed, not stored for the stay yet.
    SELECT d.RevenueID, CAST(round(d.Amount * 10000) AS INTEGER)
      FROM tbBillDailyBill d, kind k
     WHERE d.RefNum = ?2 AND d.IDNum = ?1 AND d.DrCr = 'D' AND d.Lgrp IS NOT 'S'
       AND (d.RevenueID IN (SELECT RefundCode FROM tbBillRefundVoucherType) OR d.RevenueID = k.OffsetCode)
       AND NOT EXISTS (SELECT 1 FROM tbBillRefundVoucher v WHERE v.VoucherNum = ?2 AND v.IDNum = ?1)
), others AS (
    SELECT CAST(round(v.Amount * 10000) AS INTEGER) AS Units, t.OffsetCode
      FROM tbBillRefundVoucher v
      LEFT JOIN tbBillRefundVoucherType t ON t.RefundType = v.RefundType
     WHERE v.IDNum = ?1 AND v.VoucherNum IS NOT ?2
), owed AS (
    SELECT coalesce((SELECT SUM(CreditUnits - ChargeUnits) FROM tbBillBalance WHERE IDNum = ?1), 0)
           + coalesce((SELECT SUM(Units) FROM posted), 0)
           - coalesce((SELECT SUM(Units) FROM others WHERE OffsetCode IS NULL), 0)
           + CASE WHEN k.OffsetCode IS NULL THEN 0 ELSE CAST(round(?3 * 10000) AS INTEGER) END AS Units,
           -- What the stay's lines of the offsetting code hold, its vouchers' take-backs aside.
           CASE WHEN k.OffsetCode IS NULL THEN NULL
                ELSE coalesce((SELECT SUM(CAST(round(d.Amount * 10000) AS INTEGER)) FROM tbBillDailyBill d
                                WHERE d.IDNum = ?1 AND d.RevenueID = k.OffsetCode AND d.DrCr IS NOT 'C' AND d.Lgrp IS NOT 'S'), 0)
                     - coalesce((SELECT SUM(Units) FROM posted WHERE RevenueID = k.OffsetCode), 0)
                     - coalesce((SELECT SUM(Units) FROM others WHERE OffsetCode = k.OffsetCode), 0) END AS Held,
           CAST(round(?3 * 10000) AS INTEGER) AS Raised, k.OffsetCode
      FROM kind k
)
SELECT coalesce(
    fn_StaleDiscountRefusal(?1, 'issuing a refund voucher'),
    (SELECT 'Zero (0) amount is not allowed.' WHERE coalesce(?3, 0) <= 0),
    (SELECT 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.'
       FROM kind k
      WHERE k.OffsetCode IS NOT NULL
        AND EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = ?1)),
    (SELECT 'The amount to take back is more than the stay''s charges under ' || o.OffsetCode || ' hold ('
            || printf('%,d', (max(o.Held, 0) + 50) / 10000) || '.' || printf('%02d', (max(o.Held, 0) + 50) / 100 % 100) || ').'
       FROM owed o
      WHERE o.Held IS NOT NULL AND o.Raised > o.Held),
    (SELECT 'The amount to refund is more than the bill owes the patient ('
            || printf('%,d', (max(o.Units, 0) + 50) / 10000) || '.' || printf('%02d', (max(o.Units, 0) + 50) / 100 % 100) || ').'
       FROM owed o
      WHERE o.Raised > o.Units))
