-- The payments of an admission or visit (settlement lines: receipts, applied deposits, payments of
-- doctors' fees), the receipt number as the description, oldest first.
-- @IDNum VARCHAR(15)
SELECT RefNum AS Description, Amount, TransDate
  FROM tbBillDailyBill
 WHERE IDNum = @IDNum AND Lgrp = 'S'
 ORDER BY TransDate, TransID;
