-- @IDNum VARCHAR(15)
-- RETURNS TABLE (Category VARCHAR(1), DoctorID VARCHAR(15) COLLATE TSQL, Amount MONEY)
-- A stay's actual charges as PhilHealth counts them, worked once: one row per benefit category ('1'
-- room and board, '2' drugs and medicines, '3' x-ray, laboratory and others, '4' operating room;
-- DoctorID '') and per doctor with a professional-fee line (Category NULL). A category's Amount: its
-- charges, net of their adjustments, as the patient is billed them before PhilHealth: while a senior
-- citizen's or PWD's discount stands (any line of a save of it, vwBillDiscountSaves, a discount of
-- doctors' fees alone too), each revenue code's 12 % VAT (fn_VatUnits) and then 20 % of what is left
-- (fn_DiscountUnits) come off first, as the discount listing works them. A package deal bills its
-- price, not its items: the lines it counts and its own lines ('PK' marker) are one amount (VAT
-- included, discounted as one), shared over the categories of the items it counts in their
-- proportion (rounded cumulatively to the centavo, so the shares add up to it; the weights in exact
-- ten-thousandths, as fn_ShareRooms weighs them), all of it under '3' when it counts no item of a
-- category. A refund is no charge (vwBillSaleLines). NULL when the stay has no charge of the
-- category. A doctor's Amount: his fee lines with their adjustments, without the VAT line (a line of
-- its own, exempted with the discount), less his share of a senior citizen's or PWD's discount ('FD').
-- The stay's sales are read once, grouped per revenue code, item and package marker in the admission
-- index's order (fn_PHICActualCharge and fn_PHICDoctorFee give one row of it).
WITH stay_codes AS MATERIALIZED (
    -- The revenue codes as the stay's statements read them (a closed stay's as it closed).
    SELECT RevenueID, Revenue, MedicareType, IsVATable FROM fn_StayRevenueCodes(?1)
), senior AS (
    SELECT CASE WHEN EXISTS (SELECT 1 FROM Billing.vwBillDiscountSaves
                              WHERE IDNum = ?1 AND DiscountType IN ('CF', 'PW') AND Standing = 1) THEN 1 ELSE 0 END AS Standing
), grouped AS MATERIALIZED (
    -- The hospital charges per code, item and package marker, in the admission index's order.
    SELECT RevenueID, ItemID, PackageMarker, count(*) AS Lines, sum(CAST(round(Amount * 10000) AS INTEGER)) AS Units
      FROM Billing.vwBillLines
     WHERE IDNum = ?1 AND HospitalSale AND RevenueID NOT IN ('RV', '99')
     GROUP BY RevenueID, ItemID, PackageMarker
), special AS MATERIALIZED (
    -- The few of them the package deal counts or a refund voucher gives back.
    SELECT RevenueID, PackageMarker, Units, Dealt, Voucher
      FROM fn_BillDealAndVoucherLines(?1)
     WHERE DrCr = 'D' AND Lgrp = 'H' AND RevenueID NOT IN ('RV', '99')
), sold AS MATERIALIZED (
    -- The hospital charges sold (vwBillSaleLines: no refund), per code and whether the package deal
    -- counts them (its own 'PK' lines too): the groups above as lines in no deal and on no voucher,
    -- the few moved to their own (a voucher's out of the sales).
    SELECT RevenueID, CASE WHEN PackageMarker = 'PK' OR Dealt THEN 1 ELSE 0 END AS InPackage, sum(Units) AS Units
      FROM (SELECT RevenueID, PackageMarker, 0 AS Dealt, Lines, Units FROM grouped
            UNION ALL
            SELECT RevenueID, PackageMarker, 0, -1, -Units FROM special
            UNION ALL
            SELECT RevenueID, PackageMarker, Dealt, 1, Units FROM special WHERE NOT Voucher)
     GROUP BY 1, 2
    HAVING sum(Lines) > 0
), cats(Category) AS (
    VALUES ('1'), ('2'), ('3'), ('4')
), rev AS (
    -- Each code of a category outside the package deal.
    SELECT c.Category, sum(s.Units) AS Units, max(r.IsVATable) AS VATable
      FROM cats c
      JOIN stay_codes r ON r.MedicareType = c.Category
      JOIN sold s ON s.RevenueID = r.RevenueID
     WHERE s.InPackage = 0
     GROUP BY c.Category, s.RevenueID
), own AS (
    SELECT r.Category,
           SUM(r.BaseUnits - CASE WHEN r.Standing = 1 THEN fn_DiscountUnits(r.BaseUnits, 0.2) ELSE 0 END) AS Units
      FROM (SELECT r.Category, r.Units - CASE WHEN s.Standing = 1 AND r.VATable = 1 THEN fn_VatUnits(r.Units) ELSE 0 END AS BaseUnits,
                   s.Standing
              FROM rev r CROSS JOIN senior s) r
     GROUP BY r.Category
), deal AS (
    SELECT sum(Units) AS Units FROM sold WHERE InPackage = 1 HAVING count(*) > 0
), net AS (
    SELECT d.Units - CASE WHEN s.Standing = 1
                          THEN fn_VatUnits(d.Units) + fn_DiscountUnits(d.Units - fn_VatUnits(d.Units), 0.2) ELSE 0 END AS Units
      FROM deal d CROSS JOIN senior s
), weights AS (
    SELECT c.Category,
           max(coalesce((SELECT sum(p.Units) FROM sold p JOIN stay_codes r ON r.RevenueID = p.RevenueID
                          WHERE p.InPackage = 1 AND r.MedicareType = c.Category), 0), 0) AS W
      FROM cats c
), share AS (
    SELECT w.Category,
           CASE WHEN t.W <= 0 THEN CASE WHEN w.Category = '3' THEN n.Units ELSE NULL END
                WHEN w.W <= 0 THEN NULL
                ELSE fn_ProratedUnits(n.Units, t.W - (SELECT coalesce(SUM(v.W), 0) FROM weights v WHERE v.Category > w.Category), t.W)
                     - fn_ProratedUnits(n.Units, t.W - (SELECT coalesce(SUM(v.W), 0) FROM weights v WHERE v.Category >= w.Category), t.W)
                END AS Units
      FROM net n
      CROSS JOIN (SELECT SUM(W) AS W FROM weights) t
      JOIN weights w
)
SELECT c.Category, '' AS DoctorID,
       CASE WHEN o.Units IS NULL AND s.Units IS NULL THEN NULL
            ELSE (coalesce(o.Units, 0) + coalesce(s.Units, 0)) / 10000.0 END AS Amount
  FROM cats c
  LEFT JOIN own o ON o.Category = c.Category
  LEFT JOIN share s ON s.Category = c.Category
UNION ALL
SELECT NULL, ItemID, SUM(CASE WHEN RevenueID = 'FD' THEN -Amount ELSE Amount END)
  FROM Billing.tbBillDailyBill
 WHERE IDNum = ?1 AND DrCr = 'P' AND ((Lgrp = 'F' AND RevenueID <> 'VT') OR (Lgrp = 'S' AND RevenueID = 'FD'))
 GROUP BY ItemID
HAVING max(CASE WHEN Lgrp = 'F' THEN 1 ELSE 0 END) = 1
