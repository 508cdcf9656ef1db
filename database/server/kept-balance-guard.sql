-- The kept balance of each stay (tbBillBalance) is written by the ledger's triggers alone
-- (dbo.trBillBalance of Billing.sql, and dbo.trBillBalanceVoucher and dbo.trBillBalanceConsolidation,
-- which move a refund voucher's lines between the stay's charges and credits), in the same
-- transaction as the rows it follows, as the embedded engine keeps it. Any other writer (a statement
-- run by hand, another program of the suite) is refused: a balance written apart from the ledger
-- would drop a bill from the lists of open bills while its ledger still says it is owed.
--
-- A refused write raises its message with THROW: the writer's transaction ends with it.
--
-- Run once on the server, after Billing.sql.
USE Billing;
GO

CREATE OR ALTER TRIGGER dbo.trBillBalanceWrittenByLedger ON dbo.tbBillBalance
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    -- Nested in the ledger's triggers: the ledger's own write.
    IF TRIGGER_NESTLEVEL(OBJECT_ID(N'dbo.trBillBalance')) = 0 AND TRIGGER_NESTLEVEL(OBJECT_ID(N'dbo.trBillBalanceVoucher')) = 0
       AND TRIGGER_NESTLEVEL(OBJECT_ID(N'dbo.trBillBalanceConsolidation')) = 0
    BEGIN
        THROW 50000, N'The kept balance (Billing..tbBillBalance) is written by the ledger alone: post, change or remove the stay''s lines in Billing..tbBillDailyBill instead.', 1;
    END;
END;
GO
