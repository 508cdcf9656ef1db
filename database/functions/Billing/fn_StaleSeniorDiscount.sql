-- @IDNum VARCHAR(15)
-- The senior citizen's or PWD's discount kind ('CF' or 'PW') standing on a stay (a save of it of
-- which any line stands, vwBillDiscountSaves: its main line, its doctors' shares or its VAT credits,
-- a discount of doctors' fees alone too) whose last save was worked on other charges than the stay
-- has now:
-- the net of its sale lines and VAT exemption lines (vwBillDiscountBasisLines) per code, item and
-- doctor differs from what tbBillDiscountBasisLine recorded (a charge posted and reversed, or a line
-- of nothing, changes nothing); a basis recorded before that (ByLine 0) is compared by its lines
-- counted and summed. Stale too: the kind's last save recorded on the stay whose lines stand on it
-- and are all taken back, no save of the stay's own having replaced it (a save on another stay
-- took them back, as an admission's does with a visit consolidated into it, and the lines came
-- back when the consolidation was undone): the stay holds no discount where the law gives one
-- until it is computed again (a senior citizen's while the stay is flagged one).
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
   AND ((b.RefNum <> ''
         AND NOT EXISTS (SELECT 1 FROM vwBillDiscountSaves s WHERE s.IDNum = ?1 AND s.RefNum = b.RefNum AND s.Standing = 1)
         AND EXISTS (SELECT 1 FROM tbBillDailyBill l
                      WHERE l.IDNum = ?1 AND l.RefNum = b.RefNum AND l.Amount > 0
                        AND ((l.RevenueID = b.DiscountType AND l.DrCr = 'C') OR (l.RevenueID = 'FD' AND l.DrCr = 'P')))
         AND (b.DiscountType = 'PW' OR fn_CheckIfSeniorCitizen(?1) = 1))
    OR (EXISTS (SELECT 1 FROM vwBillDiscountSaves s WHERE s.IDNum = ?1 AND s.DiscountType = b.DiscountType AND s.Standing = 1)
   AND CASE WHEN b.ByLine = 1
            THEN EXISTS (SELECT 1 FROM now n
                          WHERE NOT EXISTS (SELECT 1 FROM tbBillDiscountBasisLine l
                                             WHERE l.BasisID = b.BasisID AND l.DrCr = n.DrCr AND l.RevenueID = n.RevenueID
                                               AND l.ItemID = n.ItemID AND l.Units = n.Units))
                 OR (SELECT count(*) FROM tbBillDiscountBasisLine l WHERE l.BasisID = b.BasisID) <> (SELECT count(*) FROM now)
            ELSE EXISTS (SELECT 1 FROM (SELECT count(*) AS Lines, coalesce(CAST(round(SUM(Amount) * 10000) AS INTEGER), 0) AS Units
                                          FROM vwBillLines
                                         WHERE IDNum = ?1 AND Sale) c
                          WHERE c.Lines <> b.ChargeLines OR c.Units <> b.ChargeUnits) END))
 LIMIT 1
