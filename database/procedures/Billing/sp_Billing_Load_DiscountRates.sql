-- The rates of the discount-rate entry grid: code, description and the five rates, in that order.
SELECT Code, Description, Rate1, Rate2, Rate3, Rate4, Rate5
  FROM tbBillDiscountRateEntry
 ORDER BY Code;
