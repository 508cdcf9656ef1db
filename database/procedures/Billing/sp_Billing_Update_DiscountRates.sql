-- Stores the five rates of a code; a rate that is not a number is refused.
-- @Code VARCHAR(5)
-- @Rate1 FLOAT
-- @Rate2 FLOAT
-- @Rate3 FLOAT
-- @Rate4 FLOAT
-- @Rate5 FLOAT
UPDATE tbBillDiscountRateEntry
   SET Rate1 = @Rate1, Rate2 = @Rate2, Rate3 = @Rate3, Rate4 = @Rate4, Rate5 = @Rate5
 WHERE Code = @Code;
