-- The discounts of a day: the income reports gather their period a day at a time, and each day's
-- discounts are found by their date, not by reading every discount the hospital kept.
CREATE INDEX IF NOT EXISTS ixDiscountDetailsDate ON tbBillDiscountDetails (TransDate);
CREATE INDEX IF NOT EXISTS ixSeniorDiscountDate ON tbBillSeniorDiscountDetails (TransDate);
