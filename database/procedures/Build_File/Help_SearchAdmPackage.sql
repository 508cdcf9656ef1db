-- Active packages for a patient's sex (a package for both sexes has an empty Gender). Mode '1': the
-- package of exactly that code; mode '2': all of them, for a pick list.
-- @Mode VARCHAR(2)
-- @PackageID VARCHAR(15) = ''
-- @Gender VARCHAR(1) = ''
SELECT PackageID AS Code, Package AS Description
  FROM tbCoAdmPackage
 WHERE Active = 1 AND (Gender = '' OR Gender = @Gender)
   AND ((@Mode = '1' AND PackageID = @PackageID) OR @Mode = '2')
 ORDER BY Package;
