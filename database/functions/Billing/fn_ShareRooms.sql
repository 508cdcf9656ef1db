-- @IDNum VARCHAR(15)
-- RETURNS TABLE (RevenueID VARCHAR(5) COLLATE TSQL, DoctorID VARCHAR(15) COLLATE TSQL, ChargeUnits INTEGER, DiscountUnits INTEGER, PHICUnits INTEGER, RoomUnits INTEGER, GrossUnits INTEGER, DebitUnits INTEGER, EstimateUnits INTEGER)
-- What each department of the stay leaves for its HMO/Comp shares, in the law's order, one row per
-- revenue code of its lines (DoctorID '') and per doctor's code (DoctorID the doctor: an item of a
-- professional-fee line), in ten-thousandths of a peso. The stay's lines are read once, grouped
-- per code, item and the columns that give their kind (in ixDailyBillAdmission's order, so without
-- a sort); every figure below is worked on the groups.
-- ChargeUnits: the department's charges with their adjustments (a hospital department its code's
-- lines outside a package deal; a doctor his lines under the code).
-- DiscountUnits: what the stay's discounts take off it, the VAT exempted with them included: a
-- hospital department the discounts recorded for its code and, while a senior citizen's or PWD's
-- discount stands (vwBillDiscountSaves) and gives the department a discount, the 12 % VAT of what it
-- sold outside the package (fn_VatUnits) when its code is VATable, plus its part of the package's
-- discount; a doctor's VAT line ('VT') the VAT exemption credited to him, his other codes in their
-- order his share of the discount ('FD'), each within what it charged.
-- PHICUnits: PhilHealth's part, estimated or credited ('PC' credits): a hospital department its own
-- credits, then its part of its benefit category's PhilHealth (the greater of the stored estimate,
-- capped as Medicare.vwMedPHICEstimate caps it at the category's actual charges, fn_PHICActualCharge's
-- rule worked here on the groups, and what was credited to the category's group or departments) beyond
-- the departments' own credits, given to the category's departments in code order, each up to what
-- its discount and own credits leave of it, plus its part of the package's PhilHealth; a department
-- of no category its own credits only (and its package part); a doctor's fee the greater of his
-- estimated benefit (capped at his fee as fn_PHICDoctorFee counts it) and his credits, given to his
-- codes in their order (none to his VAT line), each
-- up to what his discount leaves of it.
-- RoomUnits: what is left for the shares: the charges less the discount and PhilHealth, never below
-- nothing; a hospital department's lines in a package deal leave their part of what the package as a
-- whole leaves.
-- GrossUnits: the department's charges in all (a hospital department its code's lines, those in a
-- package deal among them; a doctor as ChargeUnits).
-- DebitUnits: a hospital department's debit lines (DrCr 'D', Lgrp 'H'), those in a package deal among
-- them, NULL when it has none (the share windows' Amount); NULL on a doctor's row.
-- EstimateUnits: the stored PhilHealth estimate of a hospital department's benefit category, capped at
-- the category's actual charges as below (vwMedPHICEstimate's figure); NULL when the category has no
-- estimate, the code no category, and on a doctor's row.
-- A package deal is one sale in the law's order: its lines (the charges the deal counts and its own
-- 'PK' lines) take its discount with the VAT exempted with it first, then PhilHealth on it, then the
-- shares within what is left of the package as a whole, each code its part of that. A negative line
-- (the package's price below its items) lowers the package's other lines first; the discount the
-- stay recorded for the package ('PK'), and while a senior citizen's or PWD's discount stands its VAT
-- (fn_VatUnits of the package as sold), falls on the package's own lines before its items;
-- PhilHealth (what the benefit categories leave after their departments outside the package, within
-- what the discount leaves of the package) on its items before its own lines. Each in code order
-- within its kind. The discount recorded under 'PK' is the package's when the stay has one.
WITH stay_codes AS MATERIALIZED (
    -- The revenue codes as the stay's statements read them (a closed stay's as it closed).
    SELECT RevenueID, Revenue, MedicareType, IsVATable FROM fn_StayRevenueCodes(?1)
), grouped AS MATERIALIZED (
    -- Each part is worked once (MATERIALIZED), which also keeps the statement quick to prepare.
    -- The stay's lines per code, item and the columns that give their kind, in the index's order.
    SELECT RevenueID, ItemID, DrCr, Lgrp, PackageMarker, sum(CAST(round(Amount * 10000) AS INTEGER)) AS Units
      FROM tbBillDailyBill
     WHERE IDNum = ?1
     GROUP BY RevenueID, ItemID, DrCr, Lgrp, PackageMarker
), special AS MATERIALIZED (
    -- The few lines the package deal counts or a refund voucher gives back.
    SELECT * FROM fn_BillDealAndVoucherLines(?1)
), line AS MATERIALIZED (
    -- The stay's lines per code, item and kind of line: the groups above as lines in no deal and on
    -- no voucher, the few that are moved from that kind to their own. Kind adds up: 1 a credit, 2 a
    -- payment; 4 the hospital's part, 8 a doctor's fee, 12 a share line; 16 marked 'PK'; 32 in the
    -- package deal; 64 sold; 128 a debit.
    SELECT RevenueID, ItemID,
           CASE WHEN DrCr = 'C' THEN 1 WHEN DrCr = 'P' THEN 2 ELSE 0 END
           + CASE WHEN Lgrp = 'H' THEN 4 WHEN Lgrp = 'F' THEN 8 WHEN Lgrp = 'S' THEN 12 ELSE 0 END
           + CASE WHEN PackageMarker = 'PK' THEN 16 ELSE 0 END
           + CASE WHEN PackageMarker = 'PK' OR Dealt THEN 32 ELSE 0 END
           + CASE WHEN DrCr = 'D' AND Lgrp = 'H' AND RevenueID NOT IN ('RV', '99') AND NOT Voucher THEN 64 ELSE 0 END
           + CASE WHEN DrCr = 'D' THEN 128 ELSE 0 END AS Kind,
           sum(Units) AS Units
      FROM (SELECT RevenueID, ItemID, DrCr, Lgrp, PackageMarker, 0 AS Dealt, 0 AS Voucher, Units FROM grouped
            UNION ALL
            SELECT RevenueID, ItemID, DrCr, Lgrp, PackageMarker, 0, 0, -Units FROM special
            UNION ALL
            SELECT RevenueID, ItemID, DrCr, Lgrp, PackageMarker, Dealt, Voucher, Units FROM special)
     GROUP BY RevenueID, ItemID, Kind
), lines AS MATERIALIZED (
    -- The stay's lines per code and item, each figure the parts below read summed by kind of line.
    SELECT RevenueID, ItemID,
           sum(CASE WHEN (Kind & 3) <> 1 AND (Kind & 12) <> 12 AND ((Kind & 12) <> 4 OR (Kind & 32) = 0) THEN Units ELSE 0 END) AS Charged,
           sum(CASE WHEN (Kind & 3) <> 1 AND (Kind & 12) = 4 AND (Kind & 32) = 0 THEN Units ELSE 0 END) AS Hospital,
           sum(CASE WHEN (Kind & 64) <> 0 AND (Kind & 32) = 0 THEN Units ELSE 0 END) AS SoldOut,
           sum(CASE WHEN (Kind & 3) <> 1 AND (Kind & 12) = 4 AND (Kind & 32) <> 0 THEN Units ELSE 0 END) AS Pack,
           max(CASE WHEN (Kind & 3) <> 1 AND (Kind & 12) = 4 AND (Kind & 32) <> 0 THEN (Kind & 16) <> 0 ELSE 0 END) AS PackMarked,
           sum(CASE WHEN (Kind & 64) <> 0 AND (Kind & 32) <> 0 THEN Units ELSE 0 END) AS SoldPack,
           sum(CASE WHEN (Kind & 3) = 1 THEN Units ELSE 0 END) AS Credited,
           max((Kind & 16) <> 0) AS Marked,
           sum(CASE WHEN (Kind & 3) <> 1 AND (Kind & 12) = 8 THEN Units ELSE 0 END) AS Fee,
           max((Kind & 12) = 8) AS HasFee,
           sum(CASE WHEN (Kind & 3) = 2 AND (Kind & 12) = 12 THEN Units ELSE 0 END) AS PaidShare,
           sum(CASE WHEN (Kind & 3) = 2 AND (Kind & 12) = 8 THEN Units ELSE 0 END) AS PaidFee,
           max((Kind & 3) = 2 AND (Kind & 12) = 8) AS HasPaidFee,
           sum(CASE WHEN (Kind & 128) <> 0 AND (Kind & 12) = 4 THEN Units ELSE 0 END) AS Debit,
           max((Kind & 128) <> 0 AND (Kind & 12) = 4) AS HasDebit
      FROM line
     GROUP BY RevenueID, ItemID
), recorded AS MATERIALIZED (
    -- The discounts recorded per code, and whether one of them gives the code its VAT exemption.
    SELECT RevenueID, sum(CAST(round(Discount * 10000) AS INTEGER)) AS Units, max(Exempting) AS Exempting
      FROM (SELECT RevenueID, Discount, CASE WHEN Discount <> 0 THEN 1 ELSE 0 END AS Exempting
              FROM tbBillSeniorDiscountDetails WHERE IDNum = ?1
            UNION ALL
            SELECT RevenueID, Discount, CASE WHEN DiscountType = 'PW' AND Discount <> 0 THEN 1 ELSE 0 END
              FROM tbBillDiscountDetails WHERE IDNum = ?1)
     GROUP BY RevenueID
), stay AS MATERIALIZED (
    SELECT CASE WHEN EXISTS (SELECT 1 FROM vwBillDiscountSaves WHERE IDNum = ?1 AND DiscountType IN ('CF', 'PW') AND Standing = 1)
                THEN 1 ELSE 0 END AS Standing,
           CASE WHEN EXISTS (SELECT 1 FROM lines WHERE Marked = 1)
                  OR EXISTS (SELECT 1 FROM tbPackage_Transaction t WHERE t.IDNum = ?1 AND t.RevenueID <> '')
                THEN 1 ELSE 0 END AS Deal
), codes AS MATERIALIZED (
    -- Each code's charges: outside a package deal (a hospital line in the deal is the package's),
    -- its hospital charges outside the deal, and what it sold outside the deal.
    SELECT l.RevenueID, sum(l.Charged) AS Charged, sum(l.Hospital) AS Hospital, sum(l.SoldOut) AS Sold,
           sum(l.Charged + l.Pack) AS Gross, CASE WHEN max(l.HasDebit) = 1 THEN sum(l.Debit) END AS Debit
      FROM lines l
     GROUP BY l.RevenueID
), credits AS MATERIALIZED (
    SELECT ItemID, sum(Credited) AS Units FROM lines WHERE RevenueID = 'PC' GROUP BY ItemID
), own AS MATERIALIZED (
    -- What the stay's discounts take off each code's lines outside a package deal.
    SELECT c.RevenueID, c.Charged, c.Hospital, c.Sold, c.Gross, c.Debit, k.IsVATable AS VATable,
           CASE WHEN c.RevenueID = 'PK' AND s.Deal = 1 THEN 0
                ELSE coalesce(r.Units, 0)
                     + CASE WHEN coalesce(k.IsVATable, 0) = 1 AND coalesce(r.Exempting, 0) = 1 AND s.Standing = 1
                            THEN fn_VatUnits(c.Sold) ELSE 0 END END AS Discount,
           k.MedicareType AS Category,
           max(coalesce(p.Units, 0), 0) AS Credited
      FROM codes c
     CROSS JOIN stay s
      LEFT JOIN recorded r ON r.RevenueID = c.RevenueID
      LEFT JOIN stay_codes k ON k.RevenueID = c.RevenueID
      LEFT JOIN credits p ON p.ItemID = c.RevenueID
), departments AS MATERIALIZED (
    -- The benefit categories' departments outside a package deal, each code's lines the deal does
    -- not count: its own credits, and what its discount and own credits leave of it.
    SELECT RevenueID, Category, Credited AS Own, max(0, Hospital - Discount - Credited) AS Rest
      FROM own
     WHERE Category IN ('1', '2', '3', '4') AND Hospital <> 0
), deal0 AS MATERIALIZED (
    -- The package deal as PhilHealth's actual charges count it (fn_PHICActualCharge): its lines sold,
    -- net of a senior citizen's or PWD's VAT and discount, and its items' weight per category.
    SELECT t.Units - CASE WHEN s.Standing = 1 THEN fn_VatUnits(t.Units) + fn_DiscountUnits(t.Units - fn_VatUnits(t.Units), 0.2) ELSE 0 END AS Net
      FROM (SELECT coalesce(sum(SoldPack), 0) AS Units FROM lines) t
     CROSS JOIN stay s
), weights AS MATERIALIZED (
    SELECT k.Code, max(coalesce((SELECT sum(l.SoldPack) FROM lines l JOIN stay_codes r ON r.RevenueID = l.RevenueID
                                  WHERE r.MedicareType = k.Code), 0), 0) AS W
      FROM (SELECT '1' AS Code UNION ALL SELECT '2' UNION ALL SELECT '3' UNION ALL SELECT '4') k
), actual AS MATERIALIZED (
    -- PhilHealth's actual charges of each benefit category (fn_PHICActualCharge), worked on the
    -- codes above: what each code sold outside the package less a senior citizen's or PWD's VAT and
    -- discount, and the category's part of the package deal.
    SELECT w.Code,
           coalesce((SELECT sum(x.Base - CASE WHEN s.Standing = 1 THEN fn_DiscountUnits(x.Base, 0.2) ELSE 0 END)
                       FROM (SELECT o.Sold - CASE WHEN s.Standing = 1 AND o.VATable = 1 THEN fn_VatUnits(o.Sold) ELSE 0 END AS Base
                               FROM own o WHERE o.Category = w.Code) x), 0)
           + CASE WHEN t.W <= 0 THEN CASE WHEN w.Code = '3' THEN d.Net ELSE 0 END
                  WHEN w.W <= 0 THEN 0
                  ELSE fn_ProratedUnits(d.Net, t.W - (SELECT coalesce(sum(v.W), 0) FROM weights v WHERE v.Code > w.Code), t.W)
                       - fn_ProratedUnits(d.Net, t.W - (SELECT coalesce(sum(v.W), 0) FROM weights v WHERE v.Code >= w.Code), t.W)
                  END AS Units
      FROM weights w
     CROSS JOIN stay s
     CROSS JOIN deal0 d
     CROSS JOIN (SELECT sum(W) AS W FROM weights) t
), category AS MATERIALIZED (
    -- Each benefit category's estimate capped at its actual charges (NULL when none), its
    -- PhilHealth (the greater of that and the credits to its group or departments) beyond its
    -- departments' own credits, and what its departments leave of it.
    SELECT k.Code, k.Estimate,
           max(0, max(coalesce(k.Estimate, 0),
                      coalesce((SELECT sum(p.Units) FROM credits p
                                 WHERE p.ItemID = k.BenefitGroup
                                    OR p.ItemID IN (SELECT r.RevenueID FROM stay_codes r WHERE r.MedicareType = k.Code)), 0))
                  - coalesce((SELECT sum(d.Own) FROM departments d WHERE d.Category = k.Code), 0)) AS Pool,
           coalesce((SELECT sum(d.Rest) FROM departments d WHERE d.Category = k.Code), 0) AS Rest
      FROM (SELECT k.Code, k.BenefitGroup,
                   (SELECT max(0, min(CAST(round(e.Benefit * 10000) AS INTEGER), (SELECT a.Units FROM actual a WHERE a.Code = k.Code)))
                      FROM Medicare.tbMedPHICEstimate e
                     WHERE e.IDNum = ?1 AND e.DoctorID = '' AND e.BenefitGroup = k.BenefitGroup) AS Estimate
              FROM (SELECT '1' AS Code, 'RB' AS BenefitGroup UNION ALL SELECT '2', 'DM' UNION ALL SELECT '3', 'XL' UNION ALL SELECT '4', 'OR') k) k
), given AS MATERIALIZED (
    -- Each department's part of its category's PhilHealth, in code order.
    SELECT d.RevenueID, d.Own,
           max(0, min(d.Rest, c.Pool - (sum(d.Rest) OVER (PARTITION BY d.Category ORDER BY d.RevenueID COLLATE TSQL
                                                          ROWS UNBOUNDED PRECEDING) - d.Rest))) AS Share
      FROM departments d
      JOIN category c ON c.Code = d.Category
), package AS MATERIALIZED (
    -- The package's codes. Kind: 0 the package's own 'PK' code, 1 its other own lines, 2 the items it counts.
    SELECT RevenueID, sum(Pack) AS Units, max(sum(Pack), 0) AS Pos,
           CASE WHEN RevenueID = 'PK' THEN 0 WHEN max(PackMarked) = 1 THEN 1 ELSE 2 END AS Kind
      FROM lines
     GROUP BY RevenueID
    HAVING sum(Pack) <> 0
), deal AS MATERIALIZED (
    SELECT t.Total, t.Negative,
           coalesce(r.Units, 0)
           + CASE WHEN coalesce(r.Exempting, 0) = 1 AND s.Standing = 1
                  THEN fn_VatUnits((SELECT coalesce(sum(SoldPack), 0) FROM lines)) ELSE 0 END AS Discount,
           (SELECT coalesce(sum(max(0, Pool - Rest)), 0) FROM category) AS Left
      FROM (SELECT coalesce(sum(Units), 0) AS Total, coalesce(sum(max(-Units, 0)), 0) AS Negative FROM package) t
     CROSS JOIN stay s
      LEFT JOIN recorded r ON r.RevenueID = 'PK'
), placed AS MATERIALIZED (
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
), capped AS MATERIALIZED (
    SELECT RevenueID, Kind, DiscountPart, Pos - NegativePart - DiscountPart AS Cap, PHIC FROM placed
), packaged AS MATERIALIZED (
    -- PhilHealth laid over what the discount leaves, the items first.
    SELECT RevenueID, DiscountPart, Cap,
           max(0, min(Cap, PHIC - (sum(Cap) OVER (ORDER BY Kind DESC, RevenueID COLLATE TSQL ROWS UNBOUNDED PRECEDING) - Cap))) AS PHICPart
      FROM capped
), hospital AS MATERIALIZED (
    SELECT o.RevenueID, '' AS DoctorID, o.Charged,
           o.Discount + coalesce(k.DiscountPart, 0) AS Discount,
           CASE WHEN o.Category IN ('1', '2', '3', '4') THEN coalesce(g.Own, 0) + coalesce(g.Share, 0) ELSE o.Credited END
           + coalesce(k.PHICPart, 0) AS PHIC,
           max(0, o.Charged - o.Discount
                  - CASE WHEN o.Category IN ('1', '2', '3', '4') THEN coalesce(g.Own, 0) + coalesce(g.Share, 0) ELSE o.Credited END)
           + coalesce(k.Cap - k.PHICPart, 0) AS Room,
           o.Gross, o.Debit, c.Estimate
      FROM own o
      LEFT JOIN given g ON g.RevenueID = o.RevenueID
      LEFT JOIN packaged k ON k.RevenueID = o.RevenueID
      LEFT JOIN category c ON c.Code = o.Category
), doctors AS MATERIALIZED (
    -- The doctors of the stay: the items of its professional-fee lines.
    SELECT DISTINCT ItemID FROM lines WHERE HasFee = 1 AND ItemID <> ''
), fees AS MATERIALIZED (
    -- Each doctor's codes: his charges under them, and his fee lines (no VAT line) in code order with
    -- his share of the discount ('FD') over them.
    SELECT l.RevenueID, l.ItemID AS DoctorID,
           sum(l.Charged + l.Pack) AS Charged,
           sum(CASE WHEN l.RevenueID <> 'VT' THEN l.Fee ELSE 0 END) AS Fee,
           sum(CASE WHEN l.RevenueID = 'VT' THEN l.Credited ELSE 0 END) AS Vat
      FROM lines l
      JOIN doctors d ON d.ItemID = l.ItemID
     GROUP BY l.RevenueID, l.ItemID
), doctor AS MATERIALIZED (
    SELECT d.ItemID,
           (SELECT coalesce(sum(PaidShare), 0) FROM lines l WHERE l.RevenueID = 'FD' AND l.ItemID = d.ItemID) AS Shared,
           max(0, coalesce((SELECT max(0, min(CAST(round(e.Benefit * 10000) AS INTEGER),
                                              -- his fee as PhilHealth counts it (fn_PHICDoctorFee)
                                              (SELECT CASE WHEN max(CASE WHEN l.RevenueID <> 'VT' THEN l.HasPaidFee ELSE 0 END) = 1
                                                           THEN sum(CASE WHEN l.RevenueID = 'FD' THEN -(l.PaidFee + l.PaidShare)
                                                                         WHEN l.RevenueID <> 'VT' THEN l.PaidFee ELSE 0 END)
                                                           ELSE 0 END
                                                 FROM lines l WHERE l.ItemID = d.ItemID)))
                              FROM Medicare.tbMedPHICEstimate e
                             WHERE e.IDNum = ?1 AND e.BenefitGroup = 'PF' AND e.DoctorID = d.ItemID), 0),
                  coalesce((SELECT p.Units FROM credits p WHERE p.ItemID = d.ItemID), 0)) AS Benefit
      FROM doctors d
), feeDiscount AS MATERIALIZED (
    SELECT f.RevenueID, f.DoctorID, f.Charged, f.Fee, f.Vat, f.RevenueID = 'VT' AS IsVat, x.Benefit,
           CASE WHEN f.RevenueID = 'VT' THEN f.Vat
                ELSE max(0, min(f.Fee, x.Shared - coalesce(sum(CASE WHEN f.RevenueID = 'VT' THEN 0 ELSE max(f.Fee, 0) END)
                                                           OVER (PARTITION BY f.DoctorID ORDER BY f.RevenueID COLLATE TSQL
                                                                 ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0))) END AS Discount
      FROM fees f
      JOIN doctor x ON x.ItemID = f.DoctorID
), feePHIC AS MATERIALIZED (
    SELECT RevenueID, DoctorID, Charged, Discount,
           CASE WHEN IsVat THEN 0
                ELSE max(0, min(max(0, Fee - Discount),
                                Benefit - coalesce(sum(CASE WHEN IsVat THEN 0 ELSE max(0, Fee - Discount) END)
                                                   OVER (PARTITION BY DoctorID ORDER BY RevenueID COLLATE TSQL
                                                         ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0))) END AS PHIC
      FROM feeDiscount
)
SELECT RevenueID, DoctorID, Charged, Discount, PHIC, Room, Gross, Debit, Estimate FROM hospital
UNION ALL
SELECT RevenueID, DoctorID, Charged, Discount, PHIC, max(0, Charged - Discount - PHIC), Charged, NULL, NULL FROM feePHIC
