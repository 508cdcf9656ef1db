-- Departments (the revenue codes of hospital charges). Mode '5D': the one with exactly that code;
-- mode '6D': all of them, for a pick list.
-- @Mode VARCHAR(2)
-- @RevenueID VARCHAR(5) = ''
SELECT RevenueID AS Code, Revenue AS Description
  FROM tbCoRevenueCode
 WHERE Active = 1 AND DrCr = 'D'
   AND ((@Mode = '5D' AND RevenueID = @RevenueID) OR @Mode = '6D')
 ORDER BY Revenue;
