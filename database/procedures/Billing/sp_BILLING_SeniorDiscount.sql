-- The discount of one kind for an admission or visit, per department (revenue code of its hospital
-- charges): the department's gross charges and its discount. A rate above 0 (a fraction: 0.05 is
-- 5 %) applies to every department; otherwise each department takes the kind's rate from the rate
-- table, the rows of the stay's account before the general ones, and none gives no discount. A rate
-- flagged net of PhilHealth applies to the gross less the PhilHealth share posted for the department.
-- @IDNum VARCHAR(15)
-- @DiscountType VARCHAR(5)
-- @Rate FLOAT = 0
WITH stay AS (
    SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum
    UNION ALL
    SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum
), gross AS (
    SELECT RevenueID, SUM(Amount) AS Gross
      FROM tbBillDailyBill
     WHERE IDNum = @IDNum AND DrCr = 'D' AND Lgrp = 'H'
     GROUP BY RevenueID
    HAVING SUM(Amount) <> 0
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
       CASE WHEN @Rate > 0 THEN round(g.Gross * @Rate, 2)
            WHEN t.Rate IS NULL THEN 0
            WHEN t.NetPHIC = 1 THEN round((g.Gross - coalesce(p.PHIC, 0)) * t.Rate / 100.0, 2)
            ELSE round(g.Gross * t.Rate / 100.0, 2) END AS Discount
  FROM gross g
  LEFT JOIN Build_File.tbCoRevenueCode c ON c.RevenueID = g.RevenueID
  LEFT JOIN phic p ON p.RevenueID = g.RevenueID
  LEFT JOIN rates t ON t.RevenueID = g.RevenueID AND t.Pick = 1
 ORDER BY g.RevenueID;
