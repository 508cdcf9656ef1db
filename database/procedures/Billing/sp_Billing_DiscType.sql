-- Mode '1': the discount types ("CF - SENIOR CITIZEN"); mode '2': the levels of the type given
-- ("A - REGULAR EMPLOYEE"). The display text is the second column.
-- Mode '3': the discount kinds of the discount windows, the kind's two letters, two separators and
-- the name ("CF- SENIOR CITIZEN"); mode '4': the same without the senior-citizen kind.
-- @Mode VARCHAR(2)
-- @DiscountType VARCHAR(5) = ''
SELECT DiscountType AS Code, DiscountType || ' - ' || Description AS DiscountType
  FROM Build_File.tbCoDiscountType
 WHERE @Mode = '1'
UNION ALL
SELECT DiscountLevel, DiscountLevel || ' - ' || Description
  FROM Build_File.tbCoDiscountLevel
 WHERE @Mode = '2' AND DiscountType = @DiscountType
UNION ALL
SELECT DiscountType, substr(DiscountType || '  ', 1, 2) || '- ' || Description
  FROM Build_File.tbCoDiscountType
 WHERE @Mode = '3' OR (@Mode = '4' AND DiscountType <> 'CF')
 ORDER BY Code;
