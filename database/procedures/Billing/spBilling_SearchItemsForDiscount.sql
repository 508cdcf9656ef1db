-- The discountable lines of a stay for a discount kind: one row per revenue code of its hospital
-- charges and one "MD" row per doctor, with the PhilHealth share, the VAT in the charges, the
-- senior-citizen discount (20 % of the charges less VAT; of a doctor's fee, whose VAT is a line of
-- its own, 20 % of the fee) and 'Y' in ReportItem on the rows the kind discounts (the codes it has
-- rates for, every code when it has none; every row for CF and PW, which the law discounts whole).
-- Only what was sold is listed (vwBillSaleLines): a refund is neither discounted nor VAT-exempted.
-- @IDNum VARCHAR(15)
-- @SubType VARCHAR(5) = ''
-- @DiscountType VARCHAR(5) = ''
WITH pkg AS (
    -- The hospital lines a package deal bills at its price: the charges the deal counts (its
    -- transaction rows, by revenue code, item and document) and the deal's own lines ('PK' marker).
    SELECT b.TransID
      FROM vwBillSaleLines b
     WHERE b.IDNum = @IDNum AND b.HospitalSale
       AND (b.PackageMarker = 'PK'
            OR EXISTS (SELECT 1 FROM tbPackage_Transaction t
                        WHERE t.IDNum = b.IDNum AND t.RevenueID <> '' AND t.RevenueID = b.RevenueID
                          AND t.ItemID = b.ItemID AND t.RefNum = b.RefNum))
), src AS (
    SELECT b.RevenueID, '' AS ItemID, '' AS LocationID, coalesce(r.Revenue, b.RevenueID) AS Description,
           CAST(round(SUM(b.Amount) * 10000) AS INTEGER) AS Units, coalesce(r.IsVATable, 0) AS VATable, 0 AS Doctor
      FROM vwBillSaleLines b
      LEFT JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = b.RevenueID
     WHERE b.IDNum = @IDNum AND b.HospitalSale AND b.TransID NOT IN (SELECT TransID FROM pkg)
     GROUP BY b.RevenueID
    HAVING SUM(b.Amount) <> 0
    UNION ALL
    -- The package at its price, VAT included, whatever of it was charged before.
    SELECT 'PK', '', '', coalesce((SELECT Revenue FROM Build_File.tbCoRevenueCode WHERE RevenueID = 'PK'), 'PACKAGE DEAL'),
           CAST(round(SUM(b.Amount) * 10000) AS INTEGER), 1, 0
      FROM vwBillSaleLines b
     WHERE b.TransID IN (SELECT TransID FROM pkg)
    HAVING SUM(b.Amount) <> 0
    UNION ALL
    SELECT 'MD', b.ItemID, '', coalesce(d.LastName || ', ' || d.FirstName, b.ItemID),
           CAST(round(SUM(b.Amount) * 10000) AS INTEGER), coalesce(r.IsVATable, 0), 1
      FROM vwBillSaleLines b
      LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = b.ItemID
      LEFT JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = 'MD'
     WHERE b.IDNum = @IDNum AND b.DrCr = 'P' AND b.Lgrp = 'F' AND b.RevenueID <> 'VT'
     GROUP BY b.ItemID
    HAVING SUM(b.Amount) <> 0
), kindRates AS (
    SELECT RevenueID FROM Build_File.tbCoDiscountRates WHERE DiscountType = @DiscountType
), phic AS (
    SELECT ItemID AS Code, SUM(Amount) AS PHIC
      FROM tbBillDailyBill
     WHERE IDNum = @IDNum AND RevenueID = 'PC' AND DrCr = 'C'
     GROUP BY ItemID
), feeVat AS (
    -- The VAT lines charged on each doctor's fee, net of their reversals.
    SELECT ItemID, CAST(round(SUM(Amount) * 10000) AS INTEGER) AS VatUnits
      FROM tbBillDailyBill
     WHERE IDNum = @IDNum AND RevenueID = 'VT' AND DrCr = 'P' AND Lgrp = 'F'
     GROUP BY ItemID
), based AS (
    -- Amounts in ten-thousandths: a VATable code's charges less their VAT (fn_VatUnits, to the
    -- centavo), else the charges. A doctor's fee is the price without its VAT, which is a line of
    -- its own: the fee itself is the base.
    SELECT s.*,
           s.Units - CASE WHEN s.VATable = 1 AND s.Doctor = 0 THEN fn_VatUnits(s.Units) ELSE 0 END AS BaseUnits
      FROM src s
)
SELECT c.RevenueID,
       c.Description,
       c.Units / 10000.0 AS Charges,
       coalesce(p.PHIC, 0) AS PHIC,
       CASE WHEN @DiscountType IN ('CF', 'PW') THEN 'Y'
            WHEN c.RevenueID = 'MD' THEN 'N'
            WHEN NOT EXISTS (SELECT 1 FROM kindRates) OR c.RevenueID IN (SELECT RevenueID FROM kindRates) THEN 'Y'
            ELSE 'N' END AS ReportItem,
       ROW_NUMBER() OVER (ORDER BY c.Doctor, c.RevenueID, c.ItemID) AS ReportOrder,
       -- 20 % of the base, an exact half to the even centavo
       (CASE WHEN c.BaseUnits < 0 THEN -1 ELSE 1 END)
         * (abs(c.BaseUnits) / 500 + CASE WHEN 2 * (abs(c.BaseUnits) % 500) > 500 THEN 1
                                          WHEN 2 * (abs(c.BaseUnits) % 500) = 500 THEN (abs(c.BaseUnits) / 500) % 2
                                          ELSE 0 END) / 100.0 AS SeniorDiscount,
       -- a hospital line's VAT inside its charges; a doctor's the VAT lines charged on the fee
       CASE WHEN c.Doctor = 1 THEN coalesce(v.VatUnits, 0) ELSE c.Units - c.BaseUnits END / 10000.0 AS ComputedVat,
       0 AS GSISDiscount,
       c.Units / 10000.0 AS WardRate,
       c.ItemID,
       c.LocationID
  FROM based c
  LEFT JOIN phic p ON p.Code = CASE WHEN c.RevenueID = 'MD' THEN c.ItemID ELSE c.RevenueID END
  LEFT JOIN feeVat v ON c.Doctor = 1 AND v.ItemID = c.ItemID
 ORDER BY c.Doctor, c.RevenueID, c.ItemID;
