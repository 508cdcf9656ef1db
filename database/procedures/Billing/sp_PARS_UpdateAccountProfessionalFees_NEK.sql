-- Places an amount of a doctor-fee item of a bill under a partition account, replacing what that
-- account held of the item, and keeps the item's revenue code with it.
-- @IDNum VARCHAR(15)
-- @ItemID VARCHAR(20)
-- @AccountNum VARCHAR(15)
-- @PrimaryAccount VARCHAR(15)
-- @Amount MONEY
-- @UserID VARCHAR(20)
-- @RevenueID VARCHAR(6)
INSERT OR REPLACE INTO Billing.tbParsMultipleCompanyProfFee (IDNum, ItemID, AccountNum, PrimaryAccount, Amount, UserID, TransDate, RevenueID)
VALUES (@IDNum, @ItemID, @AccountNum, @PrimaryAccount, @Amount, @UserID, tsql_getdate(), rtrim(@RevenueID));
