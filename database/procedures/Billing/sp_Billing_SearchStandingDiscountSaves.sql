-- The saves of a discount kind on a stay of which anything still stands (the discount line, its
-- VAT lines or its doctors' shares, less their reversals): per reference what is left of the
-- discount line itself (0 when it alone was reversed), latest save first.
-- @IDNum VARCHAR(15)
-- @DiscountType VARCHAR(5)
SELECT m.RefNum AS Refnum,
       (SELECT coalesce(SUM(k.Amount), 0) FROM tbBillDailyBill k
         WHERE k.IDNum = m.IDNum AND k.RefNum = m.RefNum AND k.RevenueID = @DiscountType AND k.DrCr = 'C') AS Amount
  FROM tbBillDailyBill m
 WHERE m.IDNum = @IDNum AND m.RevenueID = @DiscountType AND m.DrCr = 'C' AND m.Quantity > 0 AND m.Amount >= 0
   AND EXISTS (SELECT 1 FROM tbBillDailyBill l WHERE l.IDNum = m.IDNum AND l.RefNum = m.RefNum
                GROUP BY l.RevenueID, l.ItemID, l.DrCr HAVING SUM(l.Amount) <> 0)
 GROUP BY m.IDNum, m.RefNum
 ORDER BY MAX(m.TransDate) DESC, MAX(m.TransID) DESC;
