-- The stay's charge lines that a package covers: an item with an item code by revenue and item
-- code, one without by revenue code alone, a grouped one by any item of its group. Columns: revenue
-- code, item code, description, amount, quantity, reference, line, date and time, group code.
-- @IDNum VARCHAR(15)
-- @PackageID VARCHAR(15)
SELECT d.RevenueID, d.ItemID, d.Description, d.Amount, d.Quantity, d.RefNum, d.TransID AS LineID, d.TransDate,
       coalesce(o.GroupCode, '') AS GroupCode
  FROM tbBillDailyBill d
  LEFT JOIN Build_File.tbCoOtherRevenue o ON o.RevenueID = d.RevenueID AND o.ItemID = d.ItemID
 WHERE d.IDNum = @IDNum AND d.DrCr IN ('D', 'P') AND d.Lgrp IN ('H', 'F') AND d.PackageMarker = ''
   AND EXISTS (SELECT 1 FROM Build_File.tbCoAdmPackage_Items i
                WHERE i.PackageID = @PackageID AND i.RevenueID = d.RevenueID
                  AND (i.ItemID = d.ItemID OR i.ItemID = '' OR (i.GroupCode <> '' AND i.GroupCode = o.GroupCode)))
 ORDER BY d.TransDate, d.TransID;
