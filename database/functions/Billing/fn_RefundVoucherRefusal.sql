-- @IDNum VARCHAR(15)
-- @VoucherNum VARCHAR(20)
-- @Amount MONEY
-- @RefundType VARCHAR(1)
-- Why a refund voucher of a stay may not stand at that amount, NULL when it may. Money leaves the
-- hospital on the bill as the law has it: not while the senior citizen's or PWD's discount is stale
-- (fn_StaleSeniorDiscount); a type with an offsetting line (E, F, G, H) takes back a charge, which a
-- closed bill takes only once recalled; and every voucher, of any type, is no more than the bill
-- owes the patient before it. That is its overpayment by the ledger without the lines of the stay's
-- vouchers (an offsetting type's lines leave the balance where it stood), less what every other
-- voucher of the stay stored pays out, with its lines or without. Figures are written from the
-- exact ten-thousandths, to the centavo.
WITH owed AS (
    SELECT coalesce((SELECT SUM(CreditUnits - ChargeUnits) FROM tbBillBalance WHERE IDNum = ?1), 0)
           + coalesce((SELECT SUM(CAST(round(CASE WHEN d.DrCr = 'C' OR d.Lgrp = 'S' THEN -d.Amount ELSE d.Amount END * 10000) AS INTEGER))
                         FROM tbBillDailyBill d
                        WHERE d.IDNum = ?1
                          AND (d.RefNum = ?2 OR d.RefNum IN (SELECT v.VoucherNum FROM tbBillRefundVoucher v WHERE v.IDNum = ?1))), 0)
           - coalesce((SELECT SUM(CAST(round(v.Amount * 10000) AS INTEGER))
                         FROM tbBillRefundVoucher v
                        WHERE v.IDNum = ?1 AND v.VoucherNum IS NOT ?2), 0) AS Units,
           CAST(round(?3 * 10000) AS INTEGER) AS Raised
)
SELECT coalesce(
    fn_StaleDiscountRefusal(?1, 'issuing a refund voucher'),
    (SELECT 'Zero (0) amount is not allowed.' WHERE coalesce(?3, 0) <= 0),
    (SELECT 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.'
      WHERE upper(?4) IN ('E', 'F', 'G', 'H')
        AND (EXISTS (SELECT 1 FROM Patient_Data.tbPatient WHERE IDNum = ?1 AND BillingDate IS NOT NULL)
             OR EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient WHERE IDNum = ?1 AND BillingDate IS NOT NULL))),
    (SELECT 'The amount to refund is more than the bill owes the patient ('
            || printf('%,d', (max(o.Units, 0) + 50) / 10000) || '.' || printf('%02d', (max(o.Units, 0) + 50) / 100 % 100) || ').'
       FROM owed o
      WHERE o.Raised > o.Units))
