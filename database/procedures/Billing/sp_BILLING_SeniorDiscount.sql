-- The discount of one kind for an admission or visit, per department (revenue code of its hospital
-- charges): the department's gross charges and its discount. A rate above 0 (a fraction: 0.05 is
-- 5 %) applies to every department; otherwise each department takes the kind's rate from the rate
-- table, the rows of the stay's account before the general ones, and none gives no discount. A rate
-- flagged net of PhilHealth applies to the gross less the PhilHealth share posted for the department.
-- The senior-citizen and PWD kinds ("CF", "PW") take the law's 20 % of the VAT-exclusive gross
-- (fn_VatUnits, to the centavo) of every department, whatever the rate; Vat is that VAT.
-- @IDNum VARCHAR(15)
-- @DiscountType VARCHAR(5)
-- @Rate FLOAT = 0
WITH stay AS (
    SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum
    UNION ALL
    SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum
), gross AS (
    SELECT RevenueID, SUM(Amount) AS Gross, CAST(round(SUM(Amount) * 10000) AS INTEGER) AS Units
      FROM tbBillDailyBill
     WHERE IDNum = @IDNum AND DrCr = 'D' AND Lgrp = 'H'
     GROUP BY RevenueID
    HAVING SUM(Amount) <> 0
), senior AS (
    -- Ten-thousandths: the VAT of a VATable department's gross, and the gross less it.
    SELECT g.RevenueID,
           CASE WHEN coalesce(c.IsVATable, 0) = 1 THEN fn_VatUnits(g.Units) ELSE 0 END AS VatUnits,
           g.Units - CASE WHEN coalesce(c.IsVATable, 0) = 1 THEN fn_VatUnits(g.Units) ELSE 0 END AS BaseUnits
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
SELECT g.RevenueID,
       coalesce(c.Revenue, g.RevenueID) AS Department,
       g.Gross,
       CASE WHEN @DiscountType IN ('CF', 'PW')
            -- 20 % of the base, an exact half to the even centavo
            THEN (CASE WHEN v.BaseUnits < 0 THEN -1 ELSE 1 END)
                   * (abs(v.BaseUnits) / 500 + CASE WHEN 2 * (abs(v.BaseUnits) % 500) > 500 THEN 1
                                                    WHEN 2 * (abs(v.BaseUnits) % 500) = 500 THEN (abs(v.BaseUnits) / 500) % 2
                                                    ELSE 0 END) / 100.0
            WHEN @Rate > 0 THEN round(g.Gross * @Rate, 2)
            WHEN t.Rate IS NULL THEN 0
            WHEN t.NetPHIC = 1 THEN round((g.Gross - coalesce(p.PHIC, 0)) * t.Rate / 100.0, 2)
            ELSE round(g.Gross * t.Rate / 100.0, 2) END AS Discount,
       CASE WHEN @DiscountType IN ('CF', 'PW') THEN v.VatUnits / 10000.0 ELSE 0 END AS Vat
  FROM gross g
  JOIN senior v ON v.RevenueID = g.RevenueID
  LEFT JOIN Build_File.tbCoRevenueCode c ON c.RevenueID = g.RevenueID
  LEFT JOIN phic p ON p.RevenueID = g.RevenueID
  LEFT JOIN rates t ON t.RevenueID = g.RevenueID AND t.Pick = 1
 ORDER BY g.RevenueID;
