-- Places an amount of a doctor-fee item of a bill under a partition account, replacing what that
-- account held of the item.
-- @IDNum VARCHAR(15)
-- @ItemID VARCHAR(20)
-- @AccountNum VARCHAR(15)
-- @PrimaryAccount VARCHAR(15)
-- @Amount MONEY
-- @UserID VARCHAR(20)
INSERT OR REPLACE INTO Billing.tbParsMultipleCompanyProfFee (IDNum, ItemID, AccountNum, PrimaryAccount, Amount, UserID, TransDate)
VALUES (@IDNum, @ItemID, @AccountNum, @PrimaryAccount, @Amount, @UserID, tsql_getdate());
