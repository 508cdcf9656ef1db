-- The ledger's rule on the suite's SQL Server: the same rule the embedded engine keeps with the
-- triggers of database/guards/ledger.sql, here an ordinary trigger on the ledger, so that every
-- writer (the billing station, another program of the suite, a procedure run by hand) meets it
-- inside its own transaction.
--
-- A closed bill (an admission or visit whose billing date is set) takes no line that changes what
-- the patient was billed: no charge or reversal, VAT line, discount, package, re-pricing, deleted
-- line or consolidation into it. It still takes what the cashier and the accounts post: a settlement
-- line under a settlement revenue code (a payment, a deposit applied, an allocation and its
-- correction; not a doctor's share of a discount, 'FD') and the lines of a refund voucher issued
-- for that stay. A visit consolidated into an
-- admission takes no line at all: its bill is the admission's. A line moving between a visit and its
-- admission is a consolidation (recorded in tbBillConsolidationLine before it moves) or its undoing
-- (the record still names the visit): a closed admission takes the first and refuses the second;
-- a billed visit may be consolidated.
--
-- Run once on the server, after the ledger and tbBillConsolidationLine exist.
USE Billing;
GO

IF OBJECT_ID('dbo.trBillLedgerGuard', 'TR') IS NOT NULL
    DROP TRIGGER dbo.trBillLedgerGuard;
GO

CREATE TRIGGER dbo.trBillLedgerGuard ON dbo.tbBillDailyBill
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;

    -- A change that leaves what a line bills alone (an auditor's confirmation) is not checked.
    IF EXISTS (SELECT 1 FROM inserted) AND EXISTS (SELECT 1 FROM deleted)
       AND NOT (UPDATE(IDNum) OR UPDATE(PatientType) OR UPDATE(RevenueID) OR UPDATE(ItemID) OR UPDATE(RefNum)
                OR UPDATE(Quantity) OR UPDATE(Amount) OR UPDATE(DrCr) OR UPDATE(Lgrp) OR UPDATE(PackageMarker)
                OR UPDATE(PackageID))
        RETURN;

    DECLARE @Visit VARCHAR(15), @Admission VARCHAR(15);

    -- The lines that move between a visit and its admission.
    DECLARE @Moves TABLE (TransID INT PRIMARY KEY, OldID VARCHAR(15), NewID VARCHAR(15), Consolidating BIT);
    INSERT INTO @Moves (TransID, OldID, NewID, Consolidating)
    SELECT d.TransID, d.IDNum, i.IDNum, CASE WHEN l.OPDNum = d.IDNum THEN 1 ELSE 0 END
      FROM deleted d
      JOIN inserted i ON i.TransID = d.TransID
      JOIN Billing..tbBillConsolidationLine l ON l.TransID = d.TransID AND l.OPDNum IN (d.IDNum, i.IDNum)
     WHERE d.IDNum <> i.IDNum;

    -- Every other line image, old and new, with whether it is a cashier's line.
    DECLARE @Lines TABLE (IDNum VARCHAR(15), Cashier BIT);
    INSERT INTO @Lines (IDNum, Cashier)
    SELECT x.IDNum,
           CASE WHEN (x.Lgrp = 'S' AND x.RevenueID <> 'FD' AND EXISTS (SELECT 1 FROM Build_File..tbCoRevenueCode r
                                                WHERE r.RevenueID = x.RevenueID AND r.LGRP = 'S'))
                  OR EXISTS (SELECT 1 FROM Billing..tbBillRefundVoucher v WHERE v.VoucherNum = x.RefNum AND v.IDNum = x.IDNum)
                THEN 1 ELSE 0 END
      FROM (SELECT TransID, IDNum, RevenueID, RefNum, Lgrp FROM inserted
            UNION ALL
            SELECT TransID, IDNum, RevenueID, RefNum, Lgrp FROM deleted) x
     WHERE NOT EXISTS (SELECT 1 FROM @Moves m WHERE m.TransID = x.TransID);

    SELECT TOP 1 @Visit = o.IDNum, @Admission = o.AdmNum
      FROM @Lines x
      JOIN Patient_Data..tbOutPatient o ON o.IDNum = x.IDNum
     WHERE ISNULL(o.AdmNum, '') <> '';
    IF @Visit IS NOT NULL
    BEGIN
        RAISERROR('Visit %s was consolidated into admission %s: post its charges there.', 16, 1, @Visit, @Admission);
        ROLLBACK TRANSACTION;
        RETURN;
    END;

    IF EXISTS (SELECT 1
                 FROM @Lines x
                WHERE x.Cashier = 0
                  AND (EXISTS (SELECT 1 FROM Patient_Data..tbPatient p WHERE p.IDNum = x.IDNum AND p.BillingDate IS NOT NULL)
                       OR EXISTS (SELECT 1 FROM Patient_Data..tbOutPatient o WHERE o.IDNum = x.IDNum AND o.BillingDate IS NOT NULL)))
       OR EXISTS (SELECT 1
                    FROM @Moves m
                    JOIN Patient_Data..tbPatient p
                      ON p.IDNum = CASE WHEN m.Consolidating = 1 THEN m.NewID ELSE m.OldID END
                   WHERE p.BillingDate IS NOT NULL)
    BEGIN
        RAISERROR('The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 16, 1);
        ROLLBACK TRANSACTION;
        RETURN;
    END;
END;
GO

-- A senior citizen's or PWD's discount follows the charges it was worked on: a bill whose standing
-- discount was saved on other charges (Billing's fn_StaleSeniorDiscount) does not close, whichever
-- way it is closed, until the discount is computed again.
USE Patient_Data;
GO

CREATE OR ALTER TRIGGER dbo.trPatientCloseFollowsDiscount ON dbo.tbPatient
AFTER UPDATE
AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE(BillingDate)
        RETURN;
    DECLARE @Kind VARCHAR(5) = (SELECT TOP 1 Billing.dbo.fn_StaleSeniorDiscount(i.IDNum)
                                  FROM inserted i JOIN deleted d ON d.IDNum = i.IDNum
                                 WHERE d.BillingDate IS NULL AND i.BillingDate IS NOT NULL
                                   AND Billing.dbo.fn_StaleSeniorDiscount(i.IDNum) IS NOT NULL);
    IF @Kind IS NOT NULL
    BEGIN
        DECLARE @Name VARCHAR(20) = CASE @Kind WHEN 'CF' THEN 'senior citizen' ELSE 'PWD' END;
        RAISERROR('The %s discount was computed on other charges than the bill now holds. Compute the discount again (Compute Discount) before closing the bill.', 16, 1, @Name);
        ROLLBACK TRANSACTION;
        RETURN;
    END;
END;
GO

CREATE OR ALTER TRIGGER dbo.trOutPatientCloseFollowsDiscount ON dbo.tbOutPatient
AFTER UPDATE
AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE(BillingDate)
        RETURN;
    DECLARE @Kind VARCHAR(5) = (SELECT TOP 1 Billing.dbo.fn_StaleSeniorDiscount(i.IDNum)
                                  FROM inserted i JOIN deleted d ON d.IDNum = i.IDNum
                                 WHERE d.BillingDate IS NULL AND i.BillingDate IS NOT NULL
                                   AND Billing.dbo.fn_StaleSeniorDiscount(i.IDNum) IS NOT NULL);
    IF @Kind IS NOT NULL
    BEGIN
        DECLARE @Name VARCHAR(20) = CASE @Kind WHEN 'CF' THEN 'senior citizen' ELSE 'PWD' END;
        RAISERROR('The %s discount was computed on other charges than the bill now holds. Compute the discount again (Compute Discount) before closing the bill.', 16, 1, @Name);
        ROLLBACK TRANSACTION;
        RETURN;
    END;
END;
GO
