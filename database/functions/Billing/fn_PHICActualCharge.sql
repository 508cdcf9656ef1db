-- @IDNum VARCHAR(15)
-- @Category VARCHAR(1)
-- A stay's charges of one PhilHealth benefit category ('1' room and board, '2' drugs and medicines,
-- '3' x-ray, laboratory and others, '4' operating room), net of their adjustments, as the patient
-- is billed them before PhilHealth: while a senior citizen's or PWD's discount stands (any line of
-- a save of it, vwBillDiscountSaves, a discount of doctors' fees alone too), each revenue
-- code's 12 % VAT (fn_VatUnits) and then 20 % of what is left (fn_DiscountUnits) come off first, as
-- the discount listing works them. A package deal bills its price, not its items: the lines it
-- counts and its own lines ('PK' marker) are one amount (VAT included, discounted as one), shared
-- over the categories of the items it counts in their proportion (rounded cumulatively to the
-- centavo, so the shares add up to it; the weights in exact ten-thousandths, as fn_ShareRooms
-- weighs them), all of it under '3' when it counts no item of a category.
-- A refund is no charge (vwBillSaleLines). NULL when the stay has no charge of the category.
WITH senior AS (
    SELECT CASE WHEN EXISTS (SELECT 1 FROM Billing.vwBillDiscountSaves
                              WHERE IDNum = ?1 AND DiscountType IN ('CF', 'PW') AND Standing = 1) THEN 1 ELSE 0 END AS Standing
), dealt AS MATERIALIZED (
    -- The lines the package deal counts, and the stay's refund vouchers, each once.
    SELECT DISTINCT RevenueID, ItemID, RefNum FROM Billing.tbPackage_Transaction WHERE IDNum = ?1 AND RevenueID <> ''
), vouchers AS MATERIALIZED (
    SELECT DISTINCT VoucherNum FROM Billing.tbBillRefundVoucher WHERE IDNum = ?1
), sold AS MATERIALIZED (
    -- The hospital charges sold (vwBillSaleLines: no refund), read once, per code and whether the
    -- package deal counts them (its own 'PK' lines too).
    SELECT b.RevenueID,
           CASE WHEN b.PackageMarker = 'PK' OR t.RevenueID IS NOT NULL THEN 1 ELSE 0 END AS InPackage,
           sum(CAST(round(b.Amount * 10000) AS INTEGER)) AS Units
      FROM Billing.tbBillDailyBill b
      LEFT JOIN dealt t ON t.RevenueID = b.RevenueID AND t.ItemID = b.ItemID AND t.RefNum = b.RefNum
      LEFT JOIN vouchers v ON v.VoucherNum = b.RefNum
     WHERE b.IDNum = ?1 AND b.DrCr = 'D' AND b.Lgrp = 'H' AND b.RevenueID NOT IN ('RV', '99') AND v.VoucherNum IS NULL
     GROUP BY 1, 2
), rev AS (
    SELECT sum(s.Units) AS Units, max(r.IsVATable) AS VATable
      FROM sold s
      JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = s.RevenueID
     WHERE s.InPackage = 0 AND r.MedicareType = ?2
     GROUP BY s.RevenueID
), own AS (
    SELECT SUM(BaseUnits - CASE WHEN Standing = 1 THEN fn_DiscountUnits(BaseUnits, 0.2) ELSE 0 END) AS Units
      FROM (SELECT r.Units - CASE WHEN s.Standing = 1 AND r.VATable = 1 THEN fn_VatUnits(r.Units) ELSE 0 END AS BaseUnits, s.Standing
              FROM rev r CROSS JOIN senior s)
), deal AS (
    SELECT sum(Units) AS Units FROM sold WHERE InPackage = 1 HAVING count(*) > 0
), net AS (
    SELECT d.Units - CASE WHEN s.Standing = 1
                          THEN fn_VatUnits(d.Units) + fn_DiscountUnits(d.Units - fn_VatUnits(d.Units), 0.2) ELSE 0 END AS Units
      FROM deal d CROSS JOIN senior s
), cats(Category) AS (
    VALUES ('1'), ('2'), ('3'), ('4')
), weights AS (
    SELECT c.Category,
           max(coalesce((SELECT sum(p.Units) FROM sold p JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = p.RevenueID
                          WHERE p.InPackage = 1 AND r.MedicareType = c.Category), 0), 0) AS W
      FROM cats c
), share AS (
    SELECT CASE WHEN t.W <= 0 THEN CASE WHEN ?2 = '3' THEN n.Units ELSE NULL END
                WHEN w.W <= 0 THEN NULL
                ELSE CAST(round(n.Units * 1.0 * (t.W - (SELECT coalesce(SUM(W), 0) FROM weights WHERE Category > ?2)) / t.W / 100.0) AS INTEGER) * 100
                     - CAST(round(n.Units * 1.0 * (t.W - (SELECT coalesce(SUM(W), 0) FROM weights WHERE Category >= ?2)) / t.W / 100.0) AS INTEGER) * 100
                END AS Units
      FROM net n
      CROSS JOIN (SELECT SUM(W) AS W FROM weights) t
      JOIN weights w ON w.Category = ?2
)
SELECT CASE WHEN o.Units IS NULL AND s.Units IS NULL THEN NULL
            ELSE (coalesce(o.Units, 0) + coalesce(s.Units, 0)) / 10000.0 END
  FROM own o LEFT JOIN share s ON 1 = 1
