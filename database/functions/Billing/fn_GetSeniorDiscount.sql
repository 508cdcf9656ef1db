-- @IDNum VARCHAR(15)
-- @DiscountType VARCHAR(5)
-- The discount of a kind standing on a stay's ledger: its discount lines less their reversals.
SELECT SUM(Amount) FROM tbBillDailyBill WHERE IDNum = ?1 AND RevenueID = ?2 AND DrCr = 'C'
