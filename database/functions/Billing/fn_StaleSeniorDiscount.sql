-- @IDNum VARCHAR(15)
-- The senior citizen's or PWD's discount kind ('CF' or 'PW') standing on a stay (a save of it of
-- which any line stands, vwBillDiscountSaves: its main line, its doctors' shares or its VAT credits,
-- a discount of doctors' fees alone too) whose last save was worked on other charges than the stay
-- has now:
-- the net of its sale lines and VAT exemption lines (vwBillDiscountBasisLines) per code, item and
-- doctor differs from what tbBillDiscountBasisLine recorded (a charge posted and reversed, or a line
-- of nothing, changes nothing); a basis recorded before that (ByLine 0) is compared by its lines
-- counted and summed.
-- NULL when none is stale or no save recorded its charges.
WITH now AS (
    SELECT DrCr, RevenueID, ItemID, CAST(round(SUM(Amount) * 10000) AS INTEGER) AS Units
      FROM vwBillDiscountBasisLines
     WHERE IDNum = ?1
     GROUP BY DrCr, RevenueID, ItemID
    HAVING CAST(round(SUM(Amount) * 10000) AS INTEGER) <> 0
)
SELECT b.DiscountType
  FROM tbBillDiscountBasis b
 WHERE b.IDNum = ?1 AND b.DiscountType IN ('CF', 'PW')
   AND b.BasisID = (SELECT max(x.BasisID) FROM tbBillDiscountBasis x WHERE x.IDNum = ?1 AND x.DiscountType = b.DiscountType)
   AND EXISTS (SELECT 1 FROM vwBillDiscountSaves s WHERE s.IDNum = ?1 AND s.DiscountType = b.DiscountType AND s.Standing = 1)
   AND CASE WHEN b.ByLine = 1
            THEN EXISTS (SELECT 1 FROM now n
                          WHERE NOT EXISTS (SELECT 1 FROM tbBillDiscountBasisLine l
                                             WHERE l.BasisID = b.BasisID AND l.DrCr = n.DrCr AND l.RevenueID = n.RevenueID
                                               AND l.ItemID = n.ItemID AND l.Units = n.Units))
                 OR (SELECT count(*) FROM tbBillDiscountBasisLine l WHERE l.BasisID = b.BasisID) <> (SELECT count(*) FROM now)
            ELSE EXISTS (SELECT 1 FROM (SELECT count(*) AS Lines, coalesce(CAST(round(SUM(Amount) * 10000) AS INTEGER), 0) AS Units
                                          FROM tbBillDailyBill
                                         WHERE IDNum = ?1 AND ((DrCr = 'D' AND Lgrp = 'H') OR (DrCr = 'P' AND Lgrp = 'F'))) c
                          WHERE c.Lines <> b.ChargeLines OR c.Units <> b.ChargeUnits) END
 LIMIT 1
