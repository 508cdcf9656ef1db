-- sp_PARS_SearchAllRevenues, mode '1': the revenue code itself (every active code).
-- @Mode VARCHAR(2)
-- @Code VARCHAR(60) = ''
SELECT RevenueID, Revenue, WithItems, SearchInventory, LocationID, DrCr, LGRP, ACode, ARAdjustCode
  FROM Build_File.tbCoRevenueCode
 WHERE RevenueID = @Code AND Active = 1;
