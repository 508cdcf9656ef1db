-- Saves the discount of one item of a stay; the save's per-revenue row then gives it its reference.
-- @IDNum VARCHAR(15)
-- @RevenueID VARCHAR(5)
-- @ItemID VARCHAR(20)
-- @Gross MONEY
-- @Discount MONEY
-- @LocationID VARCHAR(10) = ''
INSERT INTO tbBillDiscountedItems (IDNum, RevenueID, ItemID, LocationID, Gross, Discount, TransDate)
VALUES (@IDNum, @RevenueID, @ItemID, @LocationID, @Gross, @Discount, tsql_getdate());
