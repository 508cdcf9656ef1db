-- Money that leaves the hospital or is promised follows the bill as the law has it, on the suite's
-- SQL Server: the same rule the embedded engine keeps with database/guards/refunds-and-promises.sql.
-- A refund voucher, a promissory note, the companies' split and an allocation of a deposit are
-- refused while a discount of the stay is stale (fn_StaleDiscountRefusal: by its charges or by its
-- account), as the closing is; a refund voucher of any type is refused above what the bill owes the
-- patient, every voucher stored counting, and one that takes back a charge on a closed bill or more
-- than the stay was charged under its code.
--
-- A voucher is weighed when it comes with new figures (a new number, another amount, stay or type):
-- a stored voucher's recipient may be corrected whatever the bill became. A note and a split are
-- weighed whenever their figures are written (a save writes them all); a note's checklist or a
-- split that gives the company accounts nothing passes. A refused write raises its message with
-- THROW: the writer's transaction ends with it.
--
-- Run once on the server, after Billing.sql.
USE Billing;
GO

-- Why an amount due may not be stated, nor money paid out, promised, split or allocated on a stay
-- now, NULL when it may: a discount standing on it is stale, so the bill as the law has it is not
-- known until the discount is computed again. Stale by its charges: the senior citizen's or PWD's
-- discount was worked on other charges than the stay holds (fn_StaleSeniorDiscount); stale by its
-- account: a discount was worked from another account's rates than the stay is under now
-- (fn_StaleAccountDiscount), as the closing reads both. @Before names what waits for that. A
-- closed bill asks nothing: its discount stands as the close accepted it, whatever a rate table
-- says later, until a recall.
CREATE OR ALTER FUNCTION dbo.fn_StaleDiscountRefusal (@IDNum VARCHAR(15), @Before VARCHAR(60))
RETURNS NVARCHAR(400)
AS
BEGIN
    IF EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = @IDNum)
        RETURN NULL;
    DECLARE @Kind VARCHAR(5) = dbo.fn_StaleSeniorDiscount(@IDNum);
    IF @Kind IS NOT NULL
        RETURN CONCAT(N'The ', CASE @Kind WHEN 'CF' THEN N'senior citizen' ELSE N'PWD' END,
                      N' discount was computed on other charges than the bill now holds. Compute the discount again (Compute Discount) before ',
                      @Before, N'.');
    DECLARE @Rated VARCHAR(5) = dbo.fn_StaleAccountDiscount(@IDNum);
    IF @Rated IS NOT NULL
        RETURN CONCAT(N'The ', @Rated,
                      N' discount was computed at the rates of another account than the bill is under now. Compute the discount again (Compute Discount) before ',
                      @Before, N'.');
    RETURN NULL;
END;
GO

-- Why a refund voucher of a stay may not stand at that amount, NULL when it may: not while the
-- discount is stale; a type with an offsetting line (E, F, G, H) takes back a charge, which a closed
-- bill takes only once recalled, and no more of it than the stay's lines of its code hold (less
-- what the stay's other vouchers of the type take back); and every voucher, of any type, is no more
-- than the bill owes the patient once its own offsetting line is posted. That is its overpayment by
-- the ledger (the stay's balance below nothing) without the lines the stay's vouchers posted (a
-- refund line, an offsetting line of the voucher's type), less what every other voucher of the stay
-- stored pays out and does not take back, with its lines or without; an offsetting type adds what
-- it takes back.
CREATE OR ALTER FUNCTION dbo.fn_RefundVoucherRefusal (@IDNum VARCHAR(15), @VoucherNum VARCHAR(20), @Amount MONEY,
                                                      @RefundType VARCHAR(1))
RETURNS NVARCHAR(400)
AS
BEGIN
    DECLARE @Stale NVARCHAR(400) = dbo.fn_StaleDiscountRefusal(@IDNum, 'issuing a refund voucher');
    IF @Stale IS NOT NULL
        RETURN @Stale;
    IF ISNULL(@Amount, 0) <= 0
        RETURN N'Zero (0) amount is not allowed.';
    DECLARE @OffsetCode VARCHAR(5) = (SELECT t.OffsetCode FROM dbo.tbBillRefundVoucherType t WHERE t.RefundType = @RefundType);
    IF @OffsetCode IS NOT NULL
       AND EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = @IDNum)
        RETURN N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.';
    -- The lines the stay's vouchers posted, and those under the number weighed not stored yet.
    DECLARE @Posted TABLE (RevenueID VARCHAR(5), Due DECIMAL(38, 4));
    INSERT INTO @Posted (RevenueID, Due)
    SELECT w.RevenueID, CAST(w.Due AS DECIMAL(38, 4))
      FROM dbo.vwBillVoucherLines w
     WHERE w.VoucherIDNum = @IDNum AND w.IDNum = @IDNum
    UNION ALL
    SELECT d.RevenueID, CAST(d.Amount AS DECIMAL(38, 4))
      FROM dbo.tbBillDailyBill d
     WHERE d.RefNum = @VoucherNum AND d.IDNum = @IDNum AND d.DrCr = 'D' AND ISNULL(d.Lgrp, '') <> 'S'
       AND (d.RevenueID IN (SELECT t.RefundCode FROM dbo.tbBillRefundVoucherType t) OR d.RevenueID = @OffsetCode)
       AND NOT EXISTS (SELECT 1 FROM dbo.tbBillRefundVoucher v WHERE v.VoucherNum = @VoucherNum AND v.IDNum = @IDNum);
    DECLARE @Raised DECIMAL(38, 4) = CAST(@Amount AS DECIMAL(38, 4));
    IF @OffsetCode IS NOT NULL
    BEGIN
        DECLARE @Held DECIMAL(38, 4) =
            ISNULL((SELECT SUM(CAST(d.Amount AS DECIMAL(38, 4))) FROM dbo.tbBillDailyBill d
                     WHERE d.IDNum = @IDNum AND d.RevenueID = @OffsetCode AND d.DrCr <> 'C' AND ISNULL(d.Lgrp, '') <> 'S'), 0)
            - ISNULL((SELECT SUM(Due) FROM @Posted WHERE RevenueID = @OffsetCode), 0)
            - ISNULL((SELECT SUM(CAST(v.Amount AS DECIMAL(38, 4))) FROM dbo.tbBillRefundVoucher v
                        JOIN dbo.tbBillRefundVoucherType t ON t.RefundType = v.RefundType
                       WHERE v.IDNum = @IDNum AND (@VoucherNum IS NULL OR v.VoucherNum <> @VoucherNum)
                         AND t.OffsetCode = @OffsetCode), 0);
        IF @Raised > @Held
            RETURN CONCAT(N'The amount to take back is more than the stay''s charges under ', @OffsetCode, N' hold (',
                          FORMAT(CASE WHEN @Held > 0 THEN @Held ELSE 0 END, N'#,##0.00'), N').');
    END;
    DECLARE @Owed DECIMAL(38, 4) =
        - ISNULL((SELECT SUM(CAST(Balance AS DECIMAL(38, 4))) FROM dbo.vwBillBalance WHERE IDNum = @IDNum), 0)
        + ISNULL((SELECT SUM(Due) FROM @Posted), 0)
        - ISNULL((SELECT SUM(CAST(v.Amount AS DECIMAL(38, 4))) FROM dbo.tbBillRefundVoucher v
                   WHERE v.IDNum = @IDNum AND (@VoucherNum IS NULL OR v.VoucherNum <> @VoucherNum)
                     AND NOT EXISTS (SELECT 1 FROM dbo.tbBillRefundVoucherType t
                                      WHERE t.RefundType = v.RefundType AND t.OffsetCode IS NOT NULL)), 0)
        + CASE WHEN @OffsetCode IS NULL THEN 0 ELSE @Raised END;
    IF @Raised > @Owed
        RETURN CONCAT(N'The amount to refund is more than the bill owes the patient (',
                      FORMAT(CASE WHEN @Owed > 0 THEN @Owed ELSE 0 END, N'#,##0.00'), N').');
    RETURN NULL;
END;
GO

-- Refund vouchers: a new one, or one given another amount, stay or type. A voucher's number is its
-- series' (tbBillRefundVoucherNumber, the number it issued last, taken in the saving transaction),
-- never one the writer chooses, and it is never changed: the lines a voucher posts are known by its
-- number. A number is used once: a voucher removed leaves its number in tbBillRefundVoucherRemoved,
-- and no voucher is stored under it again. Once the ledger holds lines of a voucher (under its
-- number on its stay, or moved from its stay by a consolidation), it changes in no column but its
-- recipient's (Payee, Recipient, Relationship), compared whole before and after, and it is not
-- removed.
CREATE OR ALTER TRIGGER dbo.trRefundVoucherFollowsBill ON dbo.tbBillRefundVoucher
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1 FROM inserted i
                WHERE NOT EXISTS (SELECT 1 FROM deleted d WHERE CAST(d.VoucherNum AS VARBINARY(40)) = CAST(i.VoucherNum AS VARBINARY(40)))
                  AND NOT EXISTS (SELECT 1 FROM dbo.tbBillRefundVoucherNumber n
                                   WHERE n.LastRVNum IS NOT NULL
                                     AND CAST(i.VoucherNum AS VARBINARY(40))
                                         = CAST(CONCAT(FORMAT(n.LastRVNum, '00000000'), 'B') AS VARBINARY(40))))
        THROW 50000, N'A refund voucher takes its number from the series: the number is not the one the refund voucher series issued last.', 1;
    IF EXISTS (SELECT 1 FROM inserted i
                WHERE NOT EXISTS (SELECT 1 FROM deleted d WHERE d.VoucherNum = i.VoucherNum)
                  AND EXISTS (SELECT 1 FROM dbo.tbBillRefundVoucherRemoved r WHERE r.VoucherNum = i.VoucherNum))
        THROW 50000, N'The refund voucher''s number was issued before and removed: a voucher number is used once.', 1;
    IF EXISTS (SELECT 1 FROM deleted d
                WHERE NOT EXISTS (SELECT 1 FROM inserted i WHERE CAST(i.VoucherNum AS VARBINARY(40)) = CAST(d.VoucherNum AS VARBINARY(40)))
                  AND EXISTS (SELECT 1 FROM inserted))
        THROW 50000, N'A refund voucher keeps the number its series gave it.', 1;
    -- A voucher with lines, before and after, with what may change taken from after.
    SELECT d.* INTO #VoucherBefore
      FROM deleted d
     WHERE EXISTS (SELECT 1 FROM dbo.tbBillDailyBill b
                    WHERE b.RefNum = d.VoucherNum
                      AND (b.IDNum = d.IDNum
                           OR EXISTS (SELECT 1 FROM dbo.tbBillConsolidationLine l WHERE l.TransID = b.TransID AND l.OPDNum = d.IDNum)));
    SELECT i.* INTO #VoucherAfter FROM inserted i WHERE i.VoucherNum IN (SELECT VoucherNum FROM #VoucherBefore);
    UPDATE b SET b.Payee = a.Payee, b.Recipient = a.Recipient, b.Relationship = a.Relationship
      FROM #VoucherBefore b
      JOIN #VoucherAfter a ON a.VoucherNum = b.VoucherNum;
    IF EXISTS (SELECT 1 FROM #VoucherBefore b
                WHERE NOT EXISTS (SELECT 1 FROM #VoucherAfter a WHERE a.VoucherNum = b.VoucherNum)
                   OR CAST((SELECT x.* FROM #VoucherBefore x WHERE x.VoucherNum = b.VoucherNum FOR XML RAW, BINARY BASE64) AS VARBINARY(MAX))
                      <> CAST((SELECT y.* FROM #VoucherAfter y WHERE y.VoucherNum = b.VoucherNum FOR XML RAW, BINARY BASE64) AS VARBINARY(MAX)))
        THROW 50000, N'The refund voucher has its lines posted: it stays as posted (its recipient may be corrected), and it is not removed.', 1;
    DECLARE @Message NVARCHAR(400) =
        (SELECT TOP 1 dbo.fn_RefundVoucherRefusal(c.IDNum, c.VoucherNum, c.Amount, c.RefundType)
           FROM (SELECT VoucherNum, IDNum, Amount, RefundType FROM inserted
                 EXCEPT
                 SELECT VoucherNum, IDNum, Amount, RefundType FROM deleted) c
          WHERE dbo.fn_RefundVoucherRefusal(c.IDNum, c.VoucherNum, c.Amount, c.RefundType) IS NOT NULL);
    IF @Message IS NOT NULL
        THROW 50000, @Message, 1;
    -- A voucher removed keeps its number used.
    INSERT INTO dbo.tbBillRefundVoucherRemoved (VoucherNum)
    SELECT d.VoucherNum
      FROM deleted d
     WHERE NOT EXISTS (SELECT 1 FROM inserted i WHERE i.VoucherNum = d.VoucherNum)
       AND NOT EXISTS (SELECT 1 FROM dbo.tbBillRefundVoucherRemoved r WHERE r.VoucherNum = d.VoucherNum);
END;
GO

-- Promissory notes: whenever the figures promised are written (a new note, a save of one); a note's
-- checklist alone passes.
CREATE OR ALTER TRIGGER dbo.trPromissoryNoteFollowsBill ON dbo.tbParsPromisory
AFTER INSERT, UPDATE
AS
BEGIN
    SET NOCOUNT ON;
    IF UPDATE(IDNum) OR UPDATE(Amount) OR UPDATE(deduction) OR UPDATE(hospbill) OR UPDATE(ProfFee) OR UPDATE(loa)
       OR UPDATE(CreditCard) OR UPDATE(MBF)
    BEGIN
        DECLARE @Message NVARCHAR(400) =
            (SELECT TOP 1 dbo.fn_StaleDiscountRefusal(i.IDNum, 'making a promissory note')
               FROM inserted i
              WHERE dbo.fn_StaleDiscountRefusal(i.IDNum, 'making a promissory note') IS NOT NULL);
        IF @Message IS NOT NULL
            THROW 50000, @Message, 1;
    END;
END;
GO

-- The companies' split: whenever what it gives the company accounts is written, and it gives them
-- any.
CREATE OR ALTER TRIGGER dbo.trMultipleCompanyFollowsBill ON dbo.tbParsMultipleCompanyMaster
AFTER INSERT, UPDATE
AS
BEGIN
    SET NOCOUNT ON;
    IF UPDATE(IDNum) OR UPDATE(Account1) OR UPDATE(Account1Amount) OR UPDATE(HospBill1) OR UPDATE(ProfFee1)
       OR UPDATE(Account2) OR UPDATE(Account2Amount) OR UPDATE(HospBill2) OR UPDATE(ProfFee2)
       OR UPDATE(Account3) OR UPDATE(Account3Amount) OR UPDATE(HospBill3) OR UPDATE(ProfFee3)
       OR UPDATE(Account4) OR UPDATE(Account4Amount) OR UPDATE(HospBill4) OR UPDATE(ProfFee4)
       OR UPDATE(Account5) OR UPDATE(Account5Amount) OR UPDATE(HospBill5) OR UPDATE(ProfFee5)
    BEGIN
        DECLARE @Message NVARCHAR(400) =
            (SELECT TOP 1 dbo.fn_StaleDiscountRefusal(i.IDNum, 'dividing the bill among its accounts')
               FROM inserted i
              WHERE (ISNULL(i.Account1Amount, 0) <> 0 OR ISNULL(i.HospBill1, 0) <> 0 OR ISNULL(i.ProfFee1, 0) <> 0
                     OR ISNULL(i.Account2Amount, 0) <> 0 OR ISNULL(i.HospBill2, 0) <> 0 OR ISNULL(i.ProfFee2, 0) <> 0
                     OR ISNULL(i.Account3Amount, 0) <> 0 OR ISNULL(i.HospBill3, 0) <> 0 OR ISNULL(i.ProfFee3, 0) <> 0
                     OR ISNULL(i.Account4Amount, 0) <> 0 OR ISNULL(i.HospBill4, 0) <> 0 OR ISNULL(i.ProfFee4, 0) <> 0
                     OR ISNULL(i.Account5Amount, 0) <> 0 OR ISNULL(i.HospBill5, 0) <> 0 OR ISNULL(i.ProfFee5, 0) <> 0)
                AND dbo.fn_StaleDiscountRefusal(i.IDNum, 'dividing the bill among its accounts') IS NOT NULL);
        IF @Message IS NOT NULL
            THROW 50000, @Message, 1;
    END;
END;
GO

-- What a payer still owes on a stay, in ten-thousandths, the ledger as it stands (below nothing when
-- it paid beyond that). A company or HMO account: its shares still owed (fn_BillHMOShares: its
-- shares less its credits and what it allocated to the stay, by slot and account; a share naming no
-- account is the stay's account's), below nothing by what its credits went beyond its shares. The
-- patient (no account): the balance less what every payer still owes; the account the stay is
-- charged to, the balance less what every other payer still owes. The balance is read from the lines
-- (the trigger that asks runs after an insert, in no set order with the kept balance's).
CREATE OR ALTER FUNCTION dbo.fn_PayerStillOwes (@IDNum VARCHAR(15), @AccountNum VARCHAR(15))
RETURNS BIGINT
AS
BEGIN
    DECLARE @Stay VARCHAR(15) = ISNULL(COALESCE((SELECT P.AccountNum FROM Patient_Data..tbPatient P WHERE P.IDNum = @IDNum),
                                                (SELECT O.AccountNum FROM Patient_Data..tbOutPatient O WHERE O.IDNum = @IDNum)), '');
    DECLARE @Payers TABLE (AccountNum VARCHAR(15) PRIMARY KEY, Owed BIGINT NOT NULL);
    INSERT INTO @Payers (AccountNum, Owed)
    SELECT COALESCE(NULLIF(g.AccountNum, ''), @Stay), SUM(CASE WHEN g.Owed < g.Unpaid THEN g.Owed ELSE g.Unpaid END)
      FROM (SELECT S.Slot, S.AccountNum, SUM(S.OwedUnits) AS Owed, SUM(S.ShareUnits) - MAX(S.CreditedUnits) AS Unpaid
              FROM dbo.fn_BillHMOShares(@IDNum) S
             GROUP BY S.Slot, S.AccountNum) g
     GROUP BY COALESCE(NULLIF(g.AccountNum, ''), @Stay);
    IF ISNULL(@AccountNum, '') = '' OR @AccountNum = @Stay
        RETURN ISNULL((SELECT SUM(u.DueUnits) FROM dbo.vwBillLineUnits u WHERE u.IDNum = @IDNum), 0)
               - ISNULL((SELECT SUM(CASE WHEN p.Owed > 0 THEN p.Owed ELSE 0 END) FROM @Payers p
                          WHERE ISNULL(@AccountNum, '') = '' OR p.AccountNum <> @AccountNum), 0);
    RETURN ISNULL((SELECT p.Owed FROM @Payers p WHERE p.AccountNum = @AccountNum), 0);
END;
GO

-- Allocations: a deposit or remittance allocated to a stay (its settlement line 'HM801') is the
-- bill as the law has it, and no more than its payer still owes on the stay before it
-- (fn_PayerStillOwes, read after the lines stand: below nothing when they went beyond it; the
-- line's account, a company's remittance; none, the patient's own deposit); a correction (a
-- negative line 'HA801') passes.
CREATE OR ALTER TRIGGER dbo.trAllocationFollowsBill ON dbo.tbBillDailyBill
AFTER INSERT
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Message NVARCHAR(400) =
        (SELECT TOP 1 dbo.fn_StaleDiscountRefusal(i.IDNum, 'allocating a payment')
           FROM inserted i
          WHERE i.RevenueID = 'HM801' AND i.Lgrp = 'S' AND i.Amount > 0
            AND dbo.fn_StaleDiscountRefusal(i.IDNum, 'allocating a payment') IS NOT NULL);
    IF @Message IS NOT NULL
        THROW 50000, @Message, 1;
    SET @Message =
        (SELECT TOP 1 N'The amount to allocate is more than '
                      + CASE WHEN a.AccountNum = '' THEN N'the patient' ELSE N'account ' + a.AccountNum END
                      + N' still owes on this bill ('
                      + CONVERT(NVARCHAR(30), CAST(CASE WHEN o.Units + a.Units > 0 THEN o.Units + a.Units ELSE 0 END / 10000.0 AS MONEY), 1)
                      + N').'
           FROM (SELECT i.IDNum, ISNULL(i.AccountNum, '') AS AccountNum, CAST(ROUND(SUM(i.Amount) * 10000, 0) AS BIGINT) AS Units
                   FROM inserted i
                  WHERE i.RevenueID = 'HM801' AND i.Lgrp = 'S' AND i.Amount > 0
                  GROUP BY i.IDNum, ISNULL(i.AccountNum, '')) a
          CROSS APPLY (SELECT dbo.fn_PayerStillOwes(a.IDNum, a.AccountNum) AS Units) o
          WHERE o.Units < 0);
    IF @Message IS NOT NULL
        THROW 50000, @Message, 1;
END;
GO
