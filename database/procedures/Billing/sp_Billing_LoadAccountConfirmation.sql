-- The posted charge lines of a stay for the auditor, oldest first, with the department's name and
-- whether each line is confirmed (NULL: never ticked nor cleared).
-- @IDNum VARCHAR(15)
SELECT COALESCE(r.Revenue, b.RevenueID) AS Department, b.Confirmed, b.TransDate, b.RefNum AS Refnum,
       b.Description, b.Quantity, b.Amount, b.RevenueID, b.ItemID
  FROM tbBillDailyBill b
  LEFT JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = b.RevenueID
 WHERE b.IDNum = @IDNum AND b.DrCr <> 'C' AND b.Lgrp <> 'S'
 ORDER BY b.TransDate, b.TransID;
