-- sp_BILLING_SearchRevenue, mode '0': the pick list, description first and the code second, of the codes or
-- descriptions beginning with the text.
-- @Mode VARCHAR(2)
-- @Code VARCHAR(60) = ''
SELECT Revenue AS Description, RevenueID AS Code, DrCr, LGRP AS [Group]
  FROM Build_File.tbCoRevenueCode
 WHERE (RevenueID LIKE @Code || '%' OR Revenue LIKE @Code || '%') AND Active = 1 AND DrCr IN ('D', 'P') AND LGRP IN ('H', 'F')
 ORDER BY Revenue, RevenueID;
