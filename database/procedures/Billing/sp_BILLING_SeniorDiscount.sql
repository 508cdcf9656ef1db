-- The discount of one kind for an admission or visit, per department (revenue code of its hospital
-- charges): the department's gross charges and its discount. A rate above 0 (a fraction: 0.05 is
-- 5 %) applies to every department; otherwise each department takes the kind's rate from the rate
-- table, the rows of the stay's account before the general ones, and none gives no discount. A rate
-- flagged net of PhilHealth applies to the gross less the PhilHealth share posted for the department.
-- The senior-citizen and PWD kinds ("CF", "PW") take the law's 20 % of the VAT-exclusive gross
-- (fn_VatUnits, to the centavo) of every department, whatever the rate; Vat is that VAT. For them
-- each doctor's fee follows as an "MD" row (ItemID the doctor): 20 % of the fee, whose VAT is a line
-- of its own (Vat, exempted with the discount). Every discount is rounded as the discount window
-- rounds it (fn_DiscountUnits). Only what was sold counts (vwBillSaleLines): a refund is neither
-- discounted nor VAT-exempted.
-- @IDNum VARCHAR(15)
-- @DiscountType VARCHAR(5)
-- @Rate FLOAT = 0
WITH stay AS (
    SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum
    UNION ALL
    SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum
), lines AS (
    -- The hospital lines, a package deal's under 'PK' (the charges it counts, by revenue code, item
    -- and document, and its own lines): the package is one department at its price, VAT included.
    SELECT CASE WHEN b.PackageMarker = 'PK'
                  OR EXISTS (SELECT 1 FROM tbPackage_Transaction t
                              WHERE t.IDNum = b.IDNum AND t.RevenueID <> '' AND t.RevenueID = b.RevenueID
                                AND t.ItemID = b.ItemID AND t.RefNum = b.RefNum) THEN 'PK' ELSE b.RevenueID END AS RevenueID,
           b.Amount
      FROM vwBillSaleLines b
     WHERE b.IDNum = @IDNum AND b.HospitalSale
), gross AS (
    SELECT RevenueID, SUM(Amount) AS Gross, CAST(round(SUM(Amount) * 10000) AS INTEGER) AS Units
      FROM lines
     GROUP BY RevenueID
    HAVING SUM(Amount) <> 0
), senior AS (
    -- Ten-thousandths: the VAT of a VATable department's gross, and the gross less it.
    SELECT g.RevenueID,
           CASE WHEN g.RevenueID = 'PK' OR coalesce(c.IsVATable, 0) = 1 THEN fn_VatUnits(g.Units) ELSE 0 END AS VatUnits,
           g.Units - CASE WHEN g.RevenueID = 'PK' OR coalesce(c.IsVATable, 0) = 1 THEN fn_VatUnits(g.Units) ELSE 0 END AS BaseUnits
      FROM gross g
      LEFT JOIN Build_File.tbCoRevenueCode c ON c.RevenueID = g.RevenueID
), phic AS (
    SELECT ItemID AS RevenueID, SUM(Amount) AS PHIC
      FROM tbBillDailyBill
     WHERE IDNum = @IDNum AND RevenueID = 'PC' AND DrCr = 'C'
     GROUP BY ItemID
), rates AS (
    SELECT r.RevenueID, r.Rate, r.NetPHIC,
           ROW_NUMBER() OVER (PARTITION BY r.RevenueID
                              ORDER BY CASE WHEN r.AccountNum = '' THEN 1 ELSE 0 END) AS Pick
      FROM Build_File.tbCoDiscountRates r
     WHERE r.DiscountType = @DiscountType
       AND (r.AccountNum = '' OR r.AccountNum = (SELECT AccountNum FROM stay LIMIT 1))
)
SELECT RevenueID, Department, Gross, Discount, Vat, ItemID
  FROM (SELECT 0 AS Doctor, g.RevenueID,
               coalesce(c.Revenue, g.RevenueID) AS Department,
               g.Gross,
               -- Every discount rounded once to the centavo, an exact half to the even cent (fn_DiscountUnits).
               CASE WHEN @DiscountType IN ('CF', 'PW') THEN fn_DiscountUnits(v.BaseUnits, 0.2)
                    WHEN @Rate > 0 THEN fn_DiscountUnits(g.Units, @Rate)
                    WHEN t.Rate IS NULL THEN 0
                    WHEN t.NetPHIC = 1 THEN fn_DiscountUnits(g.Units - CAST(round(coalesce(p.PHIC, 0) * 10000) AS INTEGER), t.Rate / 100.0)
                    ELSE fn_DiscountUnits(g.Units, t.Rate / 100.0) END / 10000.0 AS Discount,
               CASE WHEN @DiscountType IN ('CF', 'PW') THEN v.VatUnits / 10000.0 ELSE 0 END AS Vat,
               '' AS ItemID
          FROM gross g
          JOIN senior v ON v.RevenueID = g.RevenueID
          LEFT JOIN Build_File.tbCoRevenueCode c ON c.RevenueID = g.RevenueID
          LEFT JOIN phic p ON p.RevenueID = g.RevenueID
          LEFT JOIN rates t ON t.RevenueID = g.RevenueID AND t.Pick = 1
        UNION ALL
        -- A senior citizen's or PWD's doctors' fees: each fee is the price without its VAT (a line of
        -- its own, exempted with the discount), 20 % of the fee off.
        SELECT 1, 'MD', coalesce(d.LastName || ', ' || d.FirstName, f.ItemID), f.Units / 10000.0,
               fn_DiscountUnits(f.Units, 0.2) / 10000.0, coalesce(x.VatUnits, 0) / 10000.0, f.ItemID
          FROM (SELECT ItemID, CAST(round(SUM(Amount) * 10000) AS INTEGER) AS Units
                  FROM vwBillSaleLines
                 WHERE IDNum = @IDNum AND DrCr = 'P' AND Lgrp = 'F' AND RevenueID <> 'VT'
                 GROUP BY ItemID
                HAVING SUM(Amount) <> 0) f
          LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = f.ItemID
          LEFT JOIN (SELECT ItemID, CAST(round(SUM(Amount) * 10000) AS INTEGER) AS VatUnits
                       FROM tbBillDailyBill
                      WHERE IDNum = @IDNum AND RevenueID = 'VT' AND DrCr = 'P' AND Lgrp = 'F'
                      GROUP BY ItemID) x ON x.ItemID = f.ItemID
         WHERE @DiscountType IN ('CF', 'PW'))
 ORDER BY Doctor, RevenueID, ItemID;
