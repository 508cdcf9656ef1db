-- The discounts of a kind saved for a stay and not taken back since, latest first: the main
-- discount line's reference and amount.
-- @IDNum VARCHAR(15)
-- @DiscountType VARCHAR(5)
SELECT b.RefNum AS Refnum, b.Amount
  FROM tbBillDailyBill b
 WHERE b.IDNum = @IDNum AND b.RevenueID = @DiscountType AND b.DrCr = 'C' AND b.Quantity > 0
   AND NOT EXISTS (SELECT 1 FROM tbBillDailyBill r
                    WHERE r.IDNum = b.IDNum AND r.RefNum = b.RefNum AND r.RevenueID = b.RevenueID AND r.Quantity < 0)
 ORDER BY b.TransDate DESC, b.TransID DESC;
