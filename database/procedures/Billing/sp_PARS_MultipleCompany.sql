-- Stores the split of a bill over the primary account and up to five company accounts, replacing
-- the admission's earlier split. The doctor-fee items placed under the earlier split's accounts are
-- dropped: the callers place them again under the new split.
-- @IDNum VARCHAR(15)
-- @PrimaryAccount VARCHAR(15)
-- @Account1 VARCHAR(15)
-- @Account2 VARCHAR(15)
-- @Account3 VARCHAR(15)
-- @Account4 VARCHAR(15)
-- @Account5 VARCHAR(15)
-- @PrimaryAmount MONEY
-- @Account1Amount MONEY
-- @Account2Amount MONEY
-- @Account3Amount MONEY
-- @Account4Amount MONEY
-- @Account5Amount MONEY
-- @UserID VARCHAR(20)
-- @HospBillPrimary MONEY
-- @HospBill1 MONEY
-- @HospBill2 MONEY
-- @HospBill3 MONEY
-- @HospBill4 MONEY
-- @HospBill5 MONEY
-- @ProfFeePrimary MONEY
-- @ProfFee1 MONEY
-- @ProfFee2 MONEY
-- @ProfFee3 MONEY
-- @ProfFee4 MONEY
-- @ProfFee5 MONEY
DELETE FROM Billing.tbParsMultipleCompanyProfFee WHERE IDNum = @IDNum;
INSERT OR REPLACE INTO Billing.tbParsMultipleCompanyMaster (IDNum, PrimaryAccount, PrimaryAccountAmount,
       HospBillPrimary, ProfFeePrimary,
       Account1, Account1Amount, HospBill1, ProfFee1, Account2, Account2Amount, HospBill2, ProfFee2,
       Account3, Account3Amount, HospBill3, ProfFee3, Account4, Account4Amount, HospBill4, ProfFee4,
       Account5, Account5Amount, HospBill5, ProfFee5, UserID, TransDate)
VALUES (@IDNum, @PrimaryAccount, @PrimaryAmount, @HospBillPrimary, @ProfFeePrimary,
        @Account1, @Account1Amount, @HospBill1, @ProfFee1, @Account2, @Account2Amount, @HospBill2, @ProfFee2,
        @Account3, @Account3Amount, @HospBill3, @ProfFee3, @Account4, @Account4Amount, @HospBill4, @ProfFee4,
        @Account5, @Account5Amount, @HospBill5, @ProfFee5, @UserID, tsql_getdate());
