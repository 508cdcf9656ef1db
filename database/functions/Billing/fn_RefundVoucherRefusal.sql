-- @IDNum VARCHAR(15)
-- @VoucherNum VARCHAR(20)
-- @Amount MONEY
-- @RefundType VARCHAR(1)
-- Why a refund voucher of a stay may not stand at that amount, NULL when it may. Money leaves the
-- hospital on the bill as the law has it: not while the senior citizen's or PWD's discount is stale
-- (fn_StaleDiscountRefusal); and no more than the bill owes the patient, its overpayment by the
-- ledger (the stay's balance below nothing, which its amounts due add up to) without the voucher's
-- own lines. A type with an offsetting line (E, F, G, H) takes back a charge of what it refunds: its
-- lines leave the balance where it stood. Figures are written from the exact ten-thousandths, to
-- the centavo.
WITH owed AS (
    SELECT coalesce((SELECT SUM(CreditUnits - ChargeUnits) FROM tbBillBalance WHERE IDNum = ?1), 0)
           + coalesce((SELECT SUM(CAST(round(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN -Amount ELSE Amount END * 10000) AS INTEGER))
                         FROM tbBillDailyBill WHERE IDNum = ?1 AND RefNum = ?2), 0) AS Units,
           CASE WHEN upper(?4) IN ('E', 'F', 'G', 'H') THEN 0 ELSE CAST(round(?3 * 10000) AS INTEGER) END AS Raised
)
SELECT coalesce(
    fn_StaleDiscountRefusal(?1, 'issuing a refund voucher'),
    (SELECT 'Zero (0) amount is not allowed.' WHERE coalesce(?3, 0) <= 0),
    (SELECT 'The amount to refund is more than the bill owes the patient ('
            || printf('%,d', (max(o.Units, 0) + 50) / 10000) || '.' || printf('%02d', (max(o.Units, 0) + 50) / 100 % 100) || ').'
       FROM owed o
      WHERE o.Raised > 0 AND o.Raised > o.Units))
