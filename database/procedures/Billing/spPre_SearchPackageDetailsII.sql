-- The items of a package: revenue code, item code, description, amount, quantity, group code.
-- @PackageID VARCHAR(15)
SELECT RevenueID, ItemID AS Code, Description, Amount, Quantity, GroupCode
  FROM Build_File.tbCoAdmPackage_Items
 WHERE PackageID = @PackageID
 ORDER BY ItemNo;
