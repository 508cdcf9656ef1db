-- The pharmacy charge lines of an admission or visit, oldest first.
-- @IDNum VARCHAR(15)
SELECT TransDate, RefNum AS Refnum, ItemID, Description, Quantity, Amount
  FROM tbBillDailyBill
 WHERE IDNum = @IDNum AND RevenueID = 'PH' AND DrCr = 'D'
 ORDER BY TransDate, TransID;
