-- Every charge line of a stay, in the layout of the package's charge lines (spPre_MyPackage).
-- @IDNum VARCHAR(15)
SELECT d.RevenueID, d.ItemID, d.Description, d.Amount, d.Quantity, d.RefNum, d.TransID AS LineID, d.TransDate,
       coalesce(o.GroupCode, '') AS GroupCode
  FROM tbBillDailyBill d
  LEFT JOIN Build_File.tbCoOtherRevenue o ON o.RevenueID = d.RevenueID AND o.ItemID = d.ItemID
 WHERE d.IDNum = @IDNum AND d.DrCr IN ('D', 'P') AND d.Lgrp IN ('H', 'F') AND d.PackageMarker = ''
 ORDER BY d.TransDate, d.TransID;
