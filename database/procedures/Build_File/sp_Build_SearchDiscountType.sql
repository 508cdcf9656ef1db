-- The discount types for a pick list: "CF - SENIOR CITIZEN"; the first two characters are the code.
SELECT DiscountType || ' - ' || Description AS DiscountType
  FROM tbCoDiscountType
 ORDER BY DiscountType;
