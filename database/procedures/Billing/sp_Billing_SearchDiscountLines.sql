-- What is left of the ledger lines a discount save posted under its reference: per revenue code,
-- item and class, the lines less their reversals, in the order they were first posted; lines
-- reversed whole are not listed.
-- @IDNum VARCHAR(15)
-- @RefNum VARCHAR(20)
SELECT RevenueID, ItemID, DrCr, SUM(Amount) AS Amount
  FROM tbBillDailyBill
 WHERE IDNum = @IDNum AND RefNum = @RefNum
 GROUP BY RevenueID, ItemID, DrCr
HAVING SUM(Amount) <> 0
 ORDER BY MIN(TransID);
