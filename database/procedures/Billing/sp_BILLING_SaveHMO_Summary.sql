-- The item window's stored shares of an admission summed per revenue code (what its statements
-- print per department).
-- @IDNum VARCHAR(15)
SELECT RevenueID, sum(Amount) AS Amount, sum(PrimaryAmount) AS hmo, sum(Excess) AS Excess
  FROM Billing.tbBillHMOCharges
 WHERE IDNum = @IDNum AND Detailed = 1
 GROUP BY RevenueID
 ORDER BY RevenueID;
