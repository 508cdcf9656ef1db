-- sp_PARS_SearchRevenue, mode '1': the revenue code itself (active charge and professional-fee codes).
-- @Mode VARCHAR(2)
-- @Code VARCHAR(60) = ''
SELECT RevenueID, Revenue, WithItems, SearchInventory, LocationID, DrCr, LGRP, ACode, ARAdjustCode
  FROM Build_File.tbCoRevenueCode
 WHERE RevenueID = @Code AND Active = 1 AND DrCr IN ('D', 'P') AND LGRP IN ('H', 'F');
