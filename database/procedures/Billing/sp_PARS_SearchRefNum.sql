-- The ledger lines posted under one document (reference) number.
-- @RefNum VARCHAR(20)
SELECT TransID, PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, UserID, TransDate
  FROM tbBillDailyBill
 WHERE RefNum = @RefNum
 ORDER BY TransID;
