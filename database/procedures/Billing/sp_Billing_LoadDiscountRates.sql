-- The rates of a discount kind, read by position: revenue code, rate in percent, and 'Y' when the
-- rate applies to the charges less PhilHealth ('N' otherwise). The rows of the account come before
-- the general ones.
-- @DiscountType VARCHAR(5)
-- @AccountNum VARCHAR(15) = ''
-- @SubType VARCHAR(5) = ''
-- @IDNum VARCHAR(15) = ''
SELECT RevenueID, Rate, CASE WHEN NetPHIC = 1 THEN 'Y' ELSE 'N' END AS NetPHIC
  FROM Build_File.tbCoDiscountRates
 WHERE DiscountType = @DiscountType
   AND (AccountNum = '' OR (@AccountNum <> '' AND AccountNum = @AccountNum))
 ORDER BY CASE WHEN AccountNum = '' THEN 1 ELSE 0 END, RevenueID;
