-- The saves of a discount kind on a stay of which anything still stands (vwBillDiscountSaves: the
-- discount line, its VAT lines or its doctors' shares, less their reversals; a save with no discount
-- line of its own, a discount of doctors' fees alone, too): per reference what is left of the
-- discount line itself (0 when it alone was reversed or never posted), latest save first.
-- @IDNum VARCHAR(15)
-- @DiscountType VARCHAR(5)
SELECT s.RefNum AS Refnum,
       (SELECT coalesce(SUM(k.Amount), 0) FROM tbBillDailyBill k
         WHERE k.IDNum = s.IDNum AND k.RefNum = s.RefNum AND k.RevenueID = @DiscountType AND k.DrCr = 'C') AS Amount
  FROM vwBillDiscountSaves s
 WHERE s.IDNum = @IDNum AND s.DiscountType = @DiscountType AND s.Standing = 1
 GROUP BY s.IDNum, s.RefNum
 ORDER BY (SELECT min(l.TransID) FROM tbBillDailyBill l WHERE l.IDNum = s.IDNum AND l.RefNum = s.RefNum) DESC;
