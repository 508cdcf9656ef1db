-- sp_PARS_SearchRevenue, mode '2': how many codes of the pick list the text finds (a code or a description
-- beginning with it).
-- @Mode VARCHAR(2)
-- @Code VARCHAR(60) = ''
SELECT count(*) AS RecCount
  FROM Build_File.tbCoRevenueCode
 WHERE (RevenueID LIKE @Code || '%' OR Revenue LIKE @Code || '%') AND Active = 1 AND DrCr IN ('D', 'P') AND LGRP IN ('H', 'F');
