-- The ledger lines a discount save posted under its reference (not the reversals), in the order
-- they were posted.
-- @IDNum VARCHAR(15)
-- @RefNum VARCHAR(20)
SELECT RevenueID, ItemID, Quantity, Amount, DrCr
  FROM tbBillDailyBill
 WHERE IDNum = @IDNum AND RefNum = @RefNum AND Quantity > 0
 ORDER BY TransID;
