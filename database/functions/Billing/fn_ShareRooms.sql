-- @IDNum VARCHAR(15)
-- RETURNS TABLE (RevenueID VARCHAR(5) COLLATE TSQL, DoctorID VARCHAR(15) COLLATE TSQL, ChargeUnits INTEGER, DiscountUnits INTEGER, PHICUnits INTEGER, RoomUnits INTEGER)
-- What each department of the stay leaves for its HMO/Comp shares, in the law's order, one row per
-- revenue code of its lines (DoctorID '') and per doctor's code (DoctorID the doctor: an item of a
-- professional-fee line), in ten-thousandths of a peso. The stay's lines are read once, grouped;
-- every figure below is worked on the groups.
-- ChargeUnits: the department's charges with their adjustments (a hospital department its code's
-- lines outside a package deal; a doctor his lines under the code).
-- DiscountUnits: what the stay's discounts take off it, the VAT exempted with them included: a
-- hospital department the discounts recorded for its code and, while a senior citizen's or PWD's
-- discount stands (vwBillDiscountSaves) and gives the department a discount, the 12 % VAT of what it
-- sold outside the package (fn_VatUnits) when its code is VATable, plus its part of the package's
-- discount; a doctor's VAT line ('VT') the VAT exemption credited to him, his other codes in their
-- order his share of the discount ('FD'), each within what it charged.
-- PHICUnits: PhilHealth's part, estimated or credited ('PC' credits): a hospital department its own
-- credits, then its part of its benefit category's PhilHealth (the greater of the estimate,
-- Medicare.vwMedPHICEstimate, and what was credited to the category's group or departments) beyond
-- the departments' own credits, given to the category's departments in code order, each up to what
-- its discount and own credits leave of it, plus its part of the package's PhilHealth; a department
-- of no category its own credits only (and its package part); a doctor's fee the greater of his
-- estimated benefit and his credits, given to his codes in their order (none to his VAT line), each
-- up to what his discount leaves of it.
-- RoomUnits: what is left for the shares: the charges less the discount and PhilHealth, never below
-- nothing; a hospital department's lines in a package deal leave their part of what the package as a
-- whole leaves.
-- A package deal is one sale in the law's order: its lines (the charges the deal counts and its own
-- 'PK' lines) take its discount with the VAT exempted with it first, then PhilHealth on it, then the
-- shares within what is left of the package as a whole, each code its part of that. A negative line
-- (the package's price below its items) lowers the package's other lines first; the discount the
-- stay recorded for the package ('PK'), and while a senior citizen's or PWD's discount stands its VAT
-- (fn_VatUnits of the package as sold), falls on the package's own lines before its items;
-- PhilHealth (what the benefit categories leave after their departments outside the package, within
-- what the discount leaves of the package) on its items before its own lines. Each in code order
-- within its kind. The discount recorded under 'PK' is the package's when the stay has one.
WITH lines AS (
    SELECT b.RevenueID, b.ItemID,
           CASE WHEN b.DrCr = 'C' THEN 1 ELSE 0 END AS Credit,
           CASE WHEN b.DrCr = 'P' THEN 1 ELSE 0 END AS Paid,
           CASE WHEN b.Lgrp = 'H' THEN 'H' WHEN b.Lgrp = 'F' THEN 'F' WHEN b.Lgrp = 'S' THEN 'S' ELSE '' END AS Part,
           CASE WHEN b.PackageMarker = 'PK' THEN 1 ELSE 0 END AS Marked,
           CASE WHEN b.PackageMarker = 'PK'
                  OR EXISTS (SELECT 1 FROM tbPackage_Transaction t
                              WHERE t.IDNum = b.IDNum AND t.RevenueID <> '' AND t.RevenueID = b.RevenueID
                                AND t.ItemID = b.ItemID AND t.RefNum = b.RefNum) THEN 1 ELSE 0 END AS InPackage,
           CASE WHEN b.DrCr = 'D' AND b.Lgrp = 'H' AND b.RevenueID NOT IN ('RV', '99')
                 AND NOT EXISTS (SELECT 1 FROM tbBillRefundVoucher v WHERE v.VoucherNum = b.RefNum AND v.IDNum = b.IDNum)
                THEN 1 ELSE 0 END AS Sold,
           sum(CAST(round(b.Amount * 10000) AS INTEGER)) AS Units
      FROM tbBillDailyBill b
     WHERE b.IDNum = ?1
     GROUP BY 1, 2, 3, 4, 5, 6, 7, 8
), recorded AS (
    -- The discounts recorded per code, and whether one of them gives the code its VAT exemption.
    SELECT RevenueID, sum(CAST(round(Discount * 10000) AS INTEGER)) AS Units, max(Exempting) AS Exempting
      FROM (SELECT RevenueID, Discount, CASE WHEN Discount <> 0 THEN 1 ELSE 0 END AS Exempting
              FROM tbBillSeniorDiscountDetails WHERE IDNum = ?1
            UNION ALL
            SELECT RevenueID, Discount, CASE WHEN DiscountType = 'PW' AND Discount <> 0 THEN 1 ELSE 0 END
              FROM tbBillDiscountDetails WHERE IDNum = ?1)
     GROUP BY RevenueID
), stay AS (
    SELECT CASE WHEN EXISTS (SELECT 1 FROM vwBillDiscountSaves WHERE IDNum = ?1 AND DiscountType IN ('CF', 'PW') AND Standing = 1)
                THEN 1 ELSE 0 END AS Standing,
           CASE WHEN EXISTS (SELECT 1 FROM lines WHERE Marked = 1)
                  OR EXISTS (SELECT 1 FROM tbPackage_Transaction t WHERE t.IDNum = ?1 AND t.RevenueID <> '')
                THEN 1 ELSE 0 END AS Deal
), codes AS (
    -- Each code's charges: outside a package deal (a hospital line in the deal is the package's),
    -- its hospital charges outside the deal, and what it sold outside the deal.
    SELECT l.RevenueID,
           sum(CASE WHEN l.Credit = 0 AND l.Part <> 'S' AND (l.Part <> 'H' OR l.InPackage = 0) THEN l.Units ELSE 0 END) AS Charged,
           sum(CASE WHEN l.Credit = 0 AND l.Part = 'H' AND l.InPackage = 0 THEN l.Units ELSE 0 END) AS Hospital,
           max(CASE WHEN l.Credit = 0 AND l.Part = 'H' AND l.InPackage = 0 THEN 1 ELSE 0 END) AS HasHospital,
           sum(CASE WHEN l.Sold = 1 AND l.InPackage = 0 THEN l.Units ELSE 0 END) AS Sold
      FROM lines l
     GROUP BY l.RevenueID
), credits AS (
    SELECT ItemID, sum(Units) AS Units FROM lines WHERE RevenueID = 'PC' AND Credit = 1 GROUP BY ItemID
), own AS (
    -- What the stay's discounts take off each code's lines outside a package deal.
    SELECT c.RevenueID, c.Charged, c.Hospital, c.HasHospital,
           CASE WHEN c.RevenueID = 'PK' AND s.Deal = 1 THEN 0
                ELSE coalesce(r.Units, 0)
                     + CASE WHEN coalesce(k.IsVATable, 0) = 1 AND coalesce(r.Exempting, 0) = 1 AND s.Standing = 1
                            THEN fn_VatUnits(c.Sold) ELSE 0 END END AS Discount,
           k.MedicareType AS Category,
           max(coalesce(p.Units, 0), 0) AS Credited
      FROM codes c
     CROSS JOIN stay s
      LEFT JOIN recorded r ON r.RevenueID = c.RevenueID
      LEFT JOIN Build_File.tbCoRevenueCode k ON k.RevenueID = c.RevenueID
      LEFT JOIN credits p ON p.ItemID = c.RevenueID
), departments AS (
    -- The benefit categories' departments outside a package deal, each code's lines the deal does
    -- not count: its own credits, and what its discount and own credits leave of it.
    SELECT RevenueID, Category, Credited AS Own, max(0, Hospital - Discount - Credited) AS Rest
      FROM own
     WHERE Category IN ('1', '2', '3', '4') AND HasHospital = 1 AND Hospital <> 0
), category AS (
    -- Each benefit category's PhilHealth (the greater of the estimate and the credits to its group
    -- or departments) beyond its departments' own credits, and what its departments leave of it.
    SELECT k.Code,
           max(0, max(coalesce((SELECT CAST(round(sum(e.Benefit) * 10000) AS INTEGER) FROM Medicare.vwMedPHICEstimate e
                                 WHERE e.IDNum = ?1 AND e.DoctorID = '' AND e.BenefitGroup = k.BenefitGroup), 0),
                      coalesce((SELECT sum(p.Units) FROM credits p
                                 WHERE p.ItemID = k.BenefitGroup
                                    OR p.ItemID IN (SELECT r.RevenueID FROM Build_File.tbCoRevenueCode r WHERE r.MedicareType = k.Code)), 0))
                  - coalesce((SELECT sum(d.Own) FROM departments d WHERE d.Category = k.Code), 0)) AS Pool,
           coalesce((SELECT sum(d.Rest) FROM departments d WHERE d.Category = k.Code), 0) AS Rest
      FROM (SELECT '1' AS Code, 'RB' AS BenefitGroup UNION ALL SELECT '2', 'DM' UNION ALL SELECT '3', 'XL' UNION ALL SELECT '4', 'OR') k
), given AS (
    -- Each department's part of its category's PhilHealth, in code order.
    SELECT d.RevenueID, d.Own,
           max(0, min(d.Rest, c.Pool - (sum(d.Rest) OVER (PARTITION BY d.Category ORDER BY d.RevenueID COLLATE TSQL
                                                          ROWS UNBOUNDED PRECEDING) - d.Rest))) AS Share
      FROM departments d
      JOIN category c ON c.Code = d.Category
), package AS (
    -- The package's codes. Kind: 0 the package's own 'PK' code, 1 its other own lines, 2 the items it counts.
    SELECT RevenueID, sum(Units) AS Units, max(sum(Units), 0) AS Pos,
           min(CASE WHEN RevenueID = 'PK' THEN 0 WHEN Marked = 1 THEN 1 ELSE 2 END) AS Kind
      FROM lines
     WHERE Credit = 0 AND Part = 'H' AND InPackage = 1
     GROUP BY RevenueID
), deal AS (
    SELECT t.Total, t.Negative,
           coalesce(r.Units, 0)
           + CASE WHEN coalesce(r.Exempting, 0) = 1 AND s.Standing = 1
                  THEN fn_VatUnits((SELECT coalesce(sum(Units), 0) FROM lines WHERE Sold = 1 AND InPackage = 1)) ELSE 0 END AS Discount,
           (SELECT coalesce(sum(max(0, Pool - Rest)), 0) FROM category) AS Left
      FROM (SELECT coalesce(sum(Units), 0) AS Total, coalesce(sum(max(-Units, 0)), 0) AS Negative FROM package) t
     CROSS JOIN stay s
      LEFT JOIN recorded r ON r.RevenueID = 'PK'
), placed AS (
    -- Each code's stretch of the package's positive lines in the discount's order (Start), and the
    -- negative lines and the discount laid over them from the start.
    SELECT p.RevenueID, p.Kind, p.Pos, p.Start,
           max(0, min(p.Start + p.Pos, d.Negative) - p.Start) AS NegativePart,
           max(0, min(p.Start + p.Pos, d.Negative + d.Discount) - max(p.Start, d.Negative)) AS DiscountPart,
           min(max(0, d.Total - d.Discount), d.Left) AS PHIC
      FROM (SELECT RevenueID, Kind, Pos,
                   sum(Pos) OVER (ORDER BY Kind, RevenueID COLLATE TSQL ROWS UNBOUNDED PRECEDING) - Pos AS Start
              FROM package) p
     CROSS JOIN deal d
), capped AS (
    SELECT RevenueID, Kind, DiscountPart, Pos - NegativePart - DiscountPart AS Cap, PHIC FROM placed
), packaged AS (
    -- PhilHealth laid over what the discount leaves, the items first.
    SELECT RevenueID, DiscountPart, Cap,
           max(0, min(Cap, PHIC - (sum(Cap) OVER (ORDER BY Kind DESC, RevenueID COLLATE TSQL ROWS UNBOUNDED PRECEDING) - Cap))) AS PHICPart
      FROM capped
), hospital AS (
    SELECT o.RevenueID, '' AS DoctorID, o.Charged,
           o.Discount + coalesce(k.DiscountPart, 0) AS Discount,
           CASE WHEN o.Category IN ('1', '2', '3', '4') THEN coalesce(g.Own, 0) + coalesce(g.Share, 0) ELSE o.Credited END
           + coalesce(k.PHICPart, 0) AS PHIC,
           max(0, o.Charged - o.Discount
                  - CASE WHEN o.Category IN ('1', '2', '3', '4') THEN coalesce(g.Own, 0) + coalesce(g.Share, 0) ELSE o.Credited END)
           + coalesce(k.Cap - k.PHICPart, 0) AS Room
      FROM own o
      LEFT JOIN given g ON g.RevenueID = o.RevenueID
      LEFT JOIN packaged k ON k.RevenueID = o.RevenueID
), doctors AS (
    -- The doctors of the stay: the items of its professional-fee lines.
    SELECT DISTINCT ItemID FROM lines WHERE Part = 'F' AND ItemID <> ''
), fees AS (
    -- Each doctor's codes: his charges under them, and his fee lines (no VAT line) in code order with
    -- his share of the discount ('FD') over them.
    SELECT l.RevenueID, l.ItemID AS DoctorID,
           sum(CASE WHEN l.Credit = 0 AND l.Part <> 'S' THEN l.Units ELSE 0 END) AS Charged,
           sum(CASE WHEN l.Credit = 0 AND l.Part = 'F' AND l.RevenueID <> 'VT' THEN l.Units ELSE 0 END) AS Fee,
           sum(CASE WHEN l.RevenueID = 'VT' AND l.Credit = 1 THEN l.Units ELSE 0 END) AS Vat
      FROM lines l
      JOIN doctors d ON d.ItemID = l.ItemID
     GROUP BY l.RevenueID, l.ItemID
), doctor AS (
    SELECT d.ItemID,
           (SELECT coalesce(sum(Units), 0) FROM lines l WHERE l.RevenueID = 'FD' AND l.ItemID = d.ItemID AND l.Paid = 1 AND l.Part = 'S') AS Shared,
           max(0, coalesce((SELECT CAST(round(sum(e.Benefit) * 10000) AS INTEGER) FROM Medicare.vwMedPHICEstimate e
                             WHERE e.IDNum = ?1 AND e.BenefitGroup = 'PF' AND e.DoctorID = d.ItemID), 0),
                  coalesce((SELECT p.Units FROM credits p WHERE p.ItemID = d.ItemID), 0)) AS Benefit
      FROM doctors d
), feeDiscount AS (
    SELECT f.RevenueID, f.DoctorID, f.Charged, f.Fee, f.Vat, f.RevenueID = 'VT' AS IsVat, x.Benefit,
           CASE WHEN f.RevenueID = 'VT' THEN f.Vat
                ELSE max(0, min(f.Fee, x.Shared - coalesce(sum(CASE WHEN f.RevenueID = 'VT' THEN 0 ELSE max(f.Fee, 0) END)
                                                           OVER (PARTITION BY f.DoctorID ORDER BY f.RevenueID COLLATE TSQL
                                                                 ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0))) END AS Discount
      FROM fees f
      JOIN doctor x ON x.ItemID = f.DoctorID
), feePHIC AS (
    SELECT RevenueID, DoctorID, Charged, Discount,
           CASE WHEN IsVat THEN 0
                ELSE max(0, min(max(0, Fee - Discount),
                                Benefit - coalesce(sum(CASE WHEN IsVat THEN 0 ELSE max(0, Fee - Discount) END)
                                                   OVER (PARTITION BY DoctorID ORDER BY RevenueID COLLATE TSQL
                                                         ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0))) END AS PHIC
      FROM feeDiscount
)
SELECT RevenueID, DoctorID, Charged, Discount, PHIC, Room FROM hospital
UNION ALL
SELECT RevenueID, DoctorID, Charged, Discount, PHIC, max(0, Charged - Discount - PHIC) FROM feePHIC
