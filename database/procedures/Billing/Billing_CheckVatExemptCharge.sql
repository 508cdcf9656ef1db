-- A row while a saved VAT exemption of the stay stands unreversed.
-- @IDNum VARCHAR(15)
SELECT IDNum, SUM(Amount) AS Amount
  FROM tbBillDailyBill
 WHERE IDNum = @IDNum AND RevenueID = 'VE'
 GROUP BY IDNum
HAVING SUM(Amount) > 0;
