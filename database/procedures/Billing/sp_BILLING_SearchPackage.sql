-- The items of a package deal in their order, as charge lines: revenue code, item, description,
-- unit price, quantity and the revenue code's debit/credit flag.
-- @PackageID VARCHAR(15)
SELECT i.RevenueID, i.ItemID, i.Description, i.Amount AS Price, i.Quantity, COALESCE(r.DrCr, 'D') AS DrCr
  FROM Build_File.tbCoAdmPackage_Items AS i
  LEFT JOIN Build_File.tbCoRevenueCode AS r ON r.RevenueID = i.RevenueID
 WHERE i.PackageID = @PackageID
 ORDER BY i.ItemNo;
