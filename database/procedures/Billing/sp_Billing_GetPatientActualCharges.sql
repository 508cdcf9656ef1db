-- The charges of an admission per charge code (hospital charges and professional fees): code,
-- description, charges, and a discount of zero.
-- @IDNum VARCHAR(15)
SELECT d.RevenueID AS Code, coalesce(r.Revenue, '') AS Description, CAST(SUM(d.Amount) AS MONEY) AS Charges,
       CAST(0 AS MONEY) AS Discount
  FROM tbBillDailyBill d
  LEFT JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = d.RevenueID
 WHERE d.IDNum = @IDNum AND d.DrCr IN ('D', 'P') AND d.Lgrp IN ('H', 'F')
 GROUP BY d.RevenueID
HAVING SUM(d.Amount) <> 0
 ORDER BY d.RevenueID;
