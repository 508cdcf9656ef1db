-- Called after a package's items are listed; changes nothing here.
-- @PackageID VARCHAR(15)
SELECT PackageID FROM Build_File.tbCoAdmPackage WHERE PackageID = @PackageID;
