-- @IDNum VARCHAR(15)
-- The senior citizen's or PWD's discount kind ('CF' or 'PW') standing on a stay (its lines less
-- their reversals above zero) whose last save was worked on other charges than the stay has now
-- (tbBillDiscountBasis: the charge lines counted and summed); NULL when none is stale or no save
-- recorded its charges.
SELECT b.DiscountType
  FROM tbBillDiscountBasis b
 WHERE b.IDNum = ?1 AND b.DiscountType IN ('CF', 'PW')
   AND b.BasisID = (SELECT max(x.BasisID) FROM tbBillDiscountBasis x WHERE x.IDNum = ?1 AND x.DiscountType = b.DiscountType)
   AND (SELECT SUM(d.Amount) FROM tbBillDailyBill d WHERE d.IDNum = ?1 AND d.RevenueID = b.DiscountType AND d.DrCr = 'C') > 0
   AND EXISTS (SELECT 1 FROM (SELECT count(*) AS Lines, coalesce(CAST(round(SUM(Amount) * 10000) AS INTEGER), 0) AS Units
                                FROM tbBillDailyBill
                               WHERE IDNum = ?1 AND ((DrCr = 'D' AND Lgrp = 'H') OR (DrCr = 'P' AND Lgrp = 'F'))) c
                WHERE c.Lines <> b.ChargeLines OR c.Units <> b.ChargeUnits)
 LIMIT 1
