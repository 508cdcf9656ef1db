-- Stores the five rates of a code; a rate that is not a number, or is outside 0 to 100 percent, is
-- refused.
-- @Code VARCHAR(5)
-- @Rate1 FLOAT
-- @Rate2 FLOAT
-- @Rate3 FLOAT
-- @Rate4 FLOAT
-- @Rate5 FLOAT
SELECT tsql_raiserror('The discount rate must be from 0 to 100 percent.')
 WHERE @Rate1 < 0 OR @Rate1 > 100 OR @Rate2 < 0 OR @Rate2 > 100 OR @Rate3 < 0 OR @Rate3 > 100
    OR @Rate4 < 0 OR @Rate4 > 100 OR @Rate5 < 0 OR @Rate5 > 100;
UPDATE tbBillDiscountRateEntry
   SET Rate1 = @Rate1, Rate2 = @Rate2, Rate3 = @Rate3, Rate4 = @Rate4, Rate5 = @Rate5
 WHERE Code = @Code;
