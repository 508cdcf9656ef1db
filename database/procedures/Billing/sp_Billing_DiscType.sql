-- Mode '1': the discount types ("CF - SENIOR CITIZEN"); mode '2': the levels of the type given
-- ("A - REGULAR EMPLOYEE"). The display text is the second column.
-- @Mode VARCHAR(2)
-- @DiscountType VARCHAR(5) = ''
SELECT DiscountType AS Code, DiscountType || ' - ' || Description AS DiscountType
  FROM Build_File.tbCoDiscountType
 WHERE @Mode = '1'
UNION ALL
SELECT DiscountLevel, DiscountLevel || ' - ' || Description
  FROM Build_File.tbCoDiscountLevel
 WHERE @Mode = '2' AND DiscountType = @DiscountType
 ORDER BY Code;
