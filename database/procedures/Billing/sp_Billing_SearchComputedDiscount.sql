-- The discounts of a kind saved for a stay and still standing, latest first: per reference the
-- discount lines of the kind less their reversals, however posted (a later save's line with
-- quantity -1, or Adjust Bill's with a negative amount); a reference with nothing left is not listed.
-- @IDNum VARCHAR(15)
-- @DiscountType VARCHAR(5)
SELECT b.RefNum AS Refnum, SUM(b.Amount) AS Amount
  FROM tbBillDailyBill b
 WHERE b.IDNum = @IDNum AND b.RevenueID = @DiscountType AND b.DrCr = 'C'
 GROUP BY b.RefNum
HAVING SUM(b.Amount) > 0
 ORDER BY MAX(CASE WHEN b.Amount > 0 THEN b.TransDate END) DESC, MAX(b.TransID) DESC;
