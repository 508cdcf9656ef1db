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

-- The reversal cap, as database/guards/ledger.sql keeps it: a negative line never takes the lines of
-- one stay, revenue code, item and document below nothing, in amount, nor in units while every
-- negative line of them took whole units at the price charged (within half a centavo a unit); what
-- was never charged takes no reversal. Charges, fees, VAT lines and credits are capped; a settlement
-- line, a package's lines ('PK') and a refund voucher's lines are not, nor is a line moving between a
-- visit and its admission. The lines of each charge are read under an update lock held to the end of
-- the writer's transaction, so two stations reversing the same charge meet each other.
IF OBJECT_ID('dbo.trBillReversalCap', 'TR') IS NOT NULL
    DROP TRIGGER dbo.trBillReversalCap;
GO

CREATE TRIGGER dbo.trBillReversalCap ON dbo.tbBillDailyBill
AFTER INSERT, UPDATE
AS
BEGIN
    SET NOCOUNT ON;
    IF NOT EXISTS (SELECT 1 FROM inserted WHERE Amount < 0)
        RETURN;

    DECLARE @Charges TABLE (IDNum VARCHAR(15), RevenueID VARCHAR(5), ItemID VARCHAR(20), RefNum VARCHAR(20));
    INSERT INTO @Charges (IDNum, RevenueID, ItemID, RefNum)
    SELECT DISTINCT i.IDNum, i.RevenueID, i.ItemID, i.RefNum
      FROM inserted i
      LEFT JOIN deleted d ON d.TransID = i.TransID
     WHERE i.Amount < 0 AND ISNULL(i.PackageMarker, '') <> 'PK' AND ISNULL(i.Lgrp, '') <> 'S'
       AND (d.TransID IS NULL
            OR (d.IDNum = i.IDNum
                AND (i.Amount < d.Amount OR i.Quantity <> d.Quantity OR i.RevenueID <> d.RevenueID OR i.ItemID <> d.ItemID
                     OR i.RefNum <> d.RefNum OR ISNULL(d.PackageMarker, '') = 'PK' OR ISNULL(d.Lgrp, '') = 'S')))
       AND NOT EXISTS (SELECT 1 FROM Billing..tbBillRefundVoucher v WHERE v.VoucherNum = i.RefNum AND v.IDNum = i.IDNum);
    IF NOT EXISTS (SELECT 1 FROM @Charges)
        RETURN;

    IF EXISTS (SELECT 1
                 FROM @Charges k
                CROSS APPLY (SELECT SUM(b.Amount) AS LeftAmount,
                                    SUM(CASE WHEN b.Amount < 0 THEN -ABS(b.Quantity) ELSE b.Quantity END) AS LeftQuantity,
                                    SUM(CASE WHEN b.Amount < 0 THEN 0 ELSE b.Amount END) AS Charged,
                                    SUM(CASE WHEN b.Amount < 0 THEN 0 ELSE b.Quantity END) AS ChargedQuantity
                               FROM dbo.tbBillDailyBill b WITH (UPDLOCK, HOLDLOCK)
                              WHERE b.IDNum = k.IDNum AND b.RevenueID = k.RevenueID AND b.ItemID = k.ItemID
                                AND b.RefNum = k.RefNum) s
                WHERE s.LeftAmount < 0
                   OR (s.LeftQuantity < 0 AND s.ChargedQuantity > 0
                       AND NOT EXISTS (SELECT 1
                                         FROM dbo.tbBillDailyBill r
                                        WHERE r.IDNum = k.IDNum AND r.RevenueID = k.RevenueID AND r.ItemID = k.ItemID
                                          AND r.RefNum = k.RefNum AND r.Amount < 0
                                          AND ABS(CAST(-r.Amount AS DECIMAL(38, 4)) * s.ChargedQuantity
                                                  - ABS(r.Quantity) * CAST(s.Charged AS DECIMAL(38, 4)))
                                              > 0.005 * s.ChargedQuantity)))
    BEGIN
        RAISERROR('Sorry you are not allowed to cancel more than you have posted!', 16, 1);
        ROLLBACK TRANSACTION;
        RETURN;
    END;
END;
GO
