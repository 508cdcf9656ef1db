-- The charge lines of an out-patient visit's bill: an identifier first, the description seventh.
-- @IDNum VARCHAR(15)
SELECT TransID, RefNum AS [Ref #], RevenueID AS [Rev Code], ItemID AS [Item], Quantity AS [Qty],
       Amount, Description, TransDate AS [Date]
  FROM tbBillDailyBill
 WHERE IDNum = @IDNum AND Lgrp IN ('H', 'F')
 ORDER BY TransDate, TransID;
