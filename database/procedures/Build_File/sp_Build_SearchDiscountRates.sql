-- The rates of a discount type; callers read the columns by position: type, company, department,
-- rate, Net PHIC ("True"/"False"), discount code, account number, revenue code.
-- @DiscountType VARCHAR(5)
SELECT r.DiscountType AS Type,
       coalesce(c.Company, '') AS Company,
       coalesce(v.Revenue, '') AS Department,
       printf('%.2f', r.Rate) AS Rate,
       CASE WHEN r.NetPHIC = 1 THEN 'True' ELSE 'False' END AS [Net PHIC],
       r.SubType AS [Disc.Code],
       r.AccountNum AS [Sub Type],
       r.RevenueID
  FROM tbCoDiscountRates r
  LEFT JOIN tbCoRevenueCode v ON v.RevenueID = r.RevenueID
  LEFT JOIN tbCoCompany c ON c.AccountNum = r.AccountNum
 WHERE r.DiscountType = @DiscountType
 ORDER BY v.Revenue, r.RevenueID, r.AccountNum;
