-- @IDNum VARCHAR(15)
-- @RevenueID VARCHAR(5)
-- @Part VARCHAR(1)
-- A package deal is one sale in the law's order: its discount with the VAT exempted with it, then
-- PhilHealth on it, then the HMO/Comp shares within what is left of the package as a whole. This is
-- one revenue code's part of the package ('D' of its discount, 'P' of its PhilHealth, 'R' of what
-- is left for the shares), over the stay's package lines (the charges the deal counts and its own
-- 'PK' lines) of the code, so that the codes' parts add up to the package's. A negative line (the
-- package's price below its items) lowers the package's other lines first; the discount the stay
-- recorded for the package ('PK'), and while a senior citizen's or PWD's discount stands its VAT
-- (fn_VatUnits of the package as sold), falls on the package's own lines before its items;
-- PhilHealth (what the benefit categories leave after their departments outside the package, as
-- fn_SharePHIC gives it, within what the discount leaves of the package) on its items before its own
-- lines; the rest is the shares' room. Each in code order within its kind; 0 for a code with no
-- package line.
WITH lines AS (
    SELECT b.RevenueID, b.PackageMarker, CAST(round(b.Amount * 10000) AS INTEGER) AS Units
      FROM tbBillDailyBill b
     WHERE b.IDNum = ?1 AND b.DrCr <> 'C' AND b.Lgrp = 'H'
       AND (b.PackageMarker = 'PK'
            OR EXISTS (SELECT 1 FROM tbPackage_Transaction t
                        WHERE t.IDNum = b.IDNum AND t.RevenueID <> '' AND t.RevenueID = b.RevenueID
                          AND t.ItemID = b.ItemID AND t.RefNum = b.RefNum))
), codes AS (
    -- Kind: 0 the package's own 'PK' code, 1 its other own lines, 2 the items it counts.
    SELECT RevenueID, SUM(Units) AS Units, max(SUM(Units), 0) AS Pos,
           min(CASE WHEN RevenueID = 'PK' THEN 0 WHEN PackageMarker = 'PK' THEN 1 ELSE 2 END) AS Kind
      FROM lines
     GROUP BY RevenueID
), recorded AS (
    SELECT coalesce((SELECT SUM(CAST(round(d.Discount * 10000) AS INTEGER))
                       FROM (SELECT Discount FROM tbBillSeniorDiscountDetails WHERE IDNum = ?1 AND RevenueID = 'PK'
                             UNION ALL
                             SELECT Discount FROM tbBillDiscountDetails WHERE IDNum = ?1 AND RevenueID = 'PK') d), 0) AS Units
), deal AS (
    SELECT (SELECT coalesce(SUM(Units), 0) FROM codes) AS Total,
           (SELECT coalesce(SUM(max(-Units, 0)), 0) FROM codes) AS Negative,
           (SELECT Units FROM recorded)
           + CASE WHEN (EXISTS (SELECT 1 FROM tbBillSeniorDiscountDetails WHERE IDNum = ?1 AND RevenueID = 'PK' AND Discount <> 0)
                        OR EXISTS (SELECT 1 FROM tbBillDiscountDetails WHERE IDNum = ?1 AND RevenueID = 'PK' AND DiscountType = 'PW'
                                                                          AND Discount <> 0))
                       AND EXISTS (SELECT 1 FROM vwBillDiscountSaves WHERE IDNum = ?1 AND DiscountType IN ('CF', 'PW') AND Standing = 1)
                  THEN fn_VatUnits((SELECT coalesce(CAST(round(SUM(b.Amount) * 10000) AS INTEGER), 0) FROM vwBillSaleLines b
                                     WHERE b.IDNum = ?1 AND b.DrCr = 'D' AND b.Lgrp = 'H'
                                       AND (b.PackageMarker = 'PK'
                                            OR EXISTS (SELECT 1 FROM tbPackage_Transaction t
                                                        WHERE t.IDNum = b.IDNum AND t.RevenueID <> '' AND t.RevenueID = b.RevenueID
                                                          AND t.ItemID = b.ItemID AND t.RefNum = b.RefNum))))
                  ELSE 0 END AS Discount
), outside AS (
    SELECT d.Code, d.Own,
           max(0, d.Units - CAST(round(fn_ShareOwnDiscount(?1, d.RevenueID) * 10000) AS INTEGER) - d.Own) AS Rest
      FROM (SELECT b.RevenueID, r.MedicareType AS Code, CAST(round(SUM(b.Amount) * 10000) AS INTEGER)
                   - coalesce((SELECT l.Units FROM codes l WHERE l.RevenueID = b.RevenueID), 0) AS Units,
                   max(0, coalesce((SELECT SUM(CAST(round(c.Amount * 10000) AS INTEGER)) FROM tbBillDailyBill c
                                     WHERE c.IDNum = ?1 AND c.RevenueID = 'PC' AND c.DrCr = 'C' AND c.ItemID = b.RevenueID), 0)) AS Own
              FROM tbBillDailyBill b
              JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = b.RevenueID
             WHERE b.IDNum = ?1 AND b.DrCr <> 'C' AND b.Lgrp = 'H' AND r.MedicareType IN ('1', '2', '3', '4')
             GROUP BY b.RevenueID, r.MedicareType) d
     WHERE d.Units <> 0
), category AS (
    -- What each benefit category's PhilHealth leaves after its departments outside the package.
    SELECT k.Code,
           max(0, max(0, max((SELECT coalesce(CAST(round(SUM(e.Benefit) * 10000) AS INTEGER), 0) FROM Medicare.vwMedPHICEstimate e
                               WHERE e.IDNum = ?1 AND e.DoctorID = '' AND e.BenefitGroup = k.BenefitGroup),
                             (SELECT coalesce(CAST(round(SUM(c.Amount) * 10000) AS INTEGER), 0) FROM tbBillDailyBill c
                               WHERE c.IDNum = ?1 AND c.RevenueID = 'PC' AND c.DrCr = 'C'
                                 AND (c.ItemID = k.BenefitGroup
                                      OR c.ItemID IN (SELECT r.RevenueID FROM Build_File.tbCoRevenueCode r WHERE r.MedicareType = k.Code))))
                         - coalesce((SELECT SUM(o.Own) FROM outside o WHERE o.Code = k.Code), 0))
                  - coalesce((SELECT SUM(o.Rest) FROM outside o WHERE o.Code = k.Code), 0)) AS Left
      FROM (SELECT '1' AS Code, 'RB' AS BenefitGroup UNION ALL SELECT '2', 'DM' UNION ALL SELECT '3', 'XL' UNION ALL SELECT '4', 'OR') k
), phic AS (
    SELECT CASE WHEN ?3 = 'D' OR NOT EXISTS (SELECT 1 FROM codes WHERE RevenueID = ?2) THEN 0
                ELSE min(max(0, (SELECT Total - Discount FROM deal)), (SELECT coalesce(SUM(Left), 0) FROM category)) END AS Units
), placed AS (
    -- Each code's stretch of the package's positive lines in the discount's order (Start), and the
    -- negative lines and the discount laid over them from the start.
    SELECT c.RevenueID, c.Kind, c.Pos, s.Start,
           max(0, min(s.Start + c.Pos, d.Negative) - s.Start) AS NegativePart,
           max(0, min(s.Start + c.Pos, d.Negative + d.Discount) - max(s.Start, d.Negative)) AS DiscountPart
      FROM codes c
      CROSS JOIN deal d
      JOIN (SELECT a.RevenueID,
                   coalesce((SELECT SUM(b.Pos) FROM codes b WHERE b.Kind < a.Kind OR (b.Kind = a.Kind AND b.RevenueID < a.RevenueID)), 0) AS Start
              FROM codes a) s ON s.RevenueID = c.RevenueID
), capacity AS (
    SELECT RevenueID, Kind, DiscountPart, Pos - NegativePart - DiscountPart AS Cap FROM placed
), mine AS (
    -- PhilHealth laid over what the discount leaves, the items first.
    SELECT c.DiscountPart, c.Cap,
           max(0, min(c.Cap, (SELECT Units FROM phic)
                             - coalesce((SELECT SUM(b.Cap) FROM capacity b
                                          WHERE b.Kind > c.Kind OR (b.Kind = c.Kind AND b.RevenueID < c.RevenueID)), 0))) AS PhicPart
      FROM capacity c
     WHERE c.RevenueID = ?2
)
SELECT coalesce((SELECT CASE ?3 WHEN 'D' THEN DiscountPart WHEN 'P' THEN PhicPart ELSE Cap - PhicPart END FROM mine), 0) / 10000.0
