-- The ledger's rule on the suite's SQL Server: the same rule the embedded engine keeps with the
-- triggers of database/guards/ledger.sql, here an ordinary trigger on the ledger, so that every
-- writer (the billing station, another program of the suite, a procedure run by hand) meets it
-- inside its own transaction.
--
-- A closed bill (an admission or visit whose billing date is set) takes no line that changes what
-- the patient was billed: no charge or reversal, VAT line, discount, package, re-pricing, deleted
-- line or consolidation into it. It still takes what the cashier and the accounts post: a settlement
-- line under a settlement revenue code (a payment, a deposit applied, an allocation and its
-- correction; not a doctor's share of a discount, 'FD') and the lines a refund voucher issued for
-- that stay posts (its refund line and its offsetting line, each once, at the voucher's amount).
-- A visit consolidated into an admission takes no line at all: its bill is the admission's. A line
-- moving between a visit and the admission the visit is consolidated into is a consolidation
-- (recorded in tbBillConsolidationLine before it moves) or its undoing (the record still names the
-- visit): a closed admission takes neither; a billed visit may be consolidated. A record that names
-- a visit not consolidated into that admission moves nothing. A change is read from the values of
-- the line before and after it: a rewrite with the same values changes nothing.
--
-- A refused write raises its message with THROW: the writer's transaction ends with it (as any
-- error raised in a trigger ends it), and the writer's own rollback finds nothing left to undo.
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
    DECLARE @Visit VARCHAR(15), @Admission VARCHAR(15), @Message NVARCHAR(2048);

    -- Lines whose billed values changed: each line's values before and after, compared as values.
    DECLARE @Changed TABLE (TransID INT PRIMARY KEY, OldID VARCHAR(15), NewID VARCHAR(15));
    INSERT INTO @Changed (TransID, OldID, NewID)
    SELECT d.TransID, d.IDNum, i.IDNum
      FROM deleted d
      JOIN inserted i ON i.TransID = d.TransID
     WHERE EXISTS (SELECT d.IDNum, d.PatientType, d.RevenueID, d.ItemID, d.RefNum, d.Quantity, d.Amount, d.DrCr, d.Lgrp,
                          d.PackageMarker, d.PackageID
                   EXCEPT
                   SELECT i.IDNum, i.PatientType, i.RevenueID, i.ItemID, i.RefNum, i.Quantity, i.Amount, i.DrCr, i.Lgrp,
                          i.PackageMarker, i.PackageID);

    -- The changed lines that move between a visit and the admission it is consolidated into.
    DECLARE @Moves TABLE (TransID INT PRIMARY KEY, OldID VARCHAR(15), NewID VARCHAR(15), Consolidating BIT);
    INSERT INTO @Moves (TransID, OldID, NewID, Consolidating)
    SELECT c.TransID, c.OldID, c.NewID, CASE WHEN l.OPDNum = c.OldID THEN 1 ELSE 0 END
      FROM @Changed c
      JOIN Billing..tbBillConsolidationLine l ON l.TransID = c.TransID
      JOIN Patient_Data..tbOutPatient o ON o.IDNum = l.OPDNum
     WHERE c.OldID <> c.NewID
       AND ((l.OPDNum = c.OldID AND o.AdmNum = c.NewID) OR (l.OPDNum = c.NewID AND o.AdmNum = c.OldID));

    -- Every other line image the write touches, with whether it is a cashier's line: a settlement
    -- line under a settlement revenue code, before and after a change; a new or removed line of a
    -- refund voucher of its stay, as the voucher posts it.
    DECLARE @Lines TABLE (IDNum VARCHAR(15), Cashier BIT);
    INSERT INTO @Lines (IDNum, Cashier)
    SELECT x.IDNum,
           CASE WHEN (x.Lgrp = 'S' AND x.RevenueID <> 'FD'
                      AND EXISTS (SELECT 1 FROM Build_File..tbCoRevenueCode r WHERE r.RevenueID = x.RevenueID AND r.LGRP = 'S')
                      AND (x.Changed = 0
                           OR EXISTS (SELECT 1 FROM inserted n
                                       WHERE n.TransID = x.TransID AND n.Lgrp = 'S' AND n.RevenueID <> 'FD'
                                         AND EXISTS (SELECT 1 FROM Build_File..tbCoRevenueCode r
                                                      WHERE r.RevenueID = n.RevenueID AND r.LGRP = 'S'))
                              AND EXISTS (SELECT 1 FROM deleted o
                                           WHERE o.TransID = x.TransID AND o.Lgrp = 'S' AND o.RevenueID <> 'FD'
                                             AND EXISTS (SELECT 1 FROM Build_File..tbCoRevenueCode r
                                                          WHERE r.RevenueID = o.RevenueID AND r.LGRP = 'S'))))
                  OR (x.Changed = 0 AND x.DrCr = 'D'
                      AND EXISTS (SELECT 1 FROM Billing..tbBillRefundVoucher v
                                   WHERE v.VoucherNum = x.RefNum AND v.IDNum = x.IDNum
                                     AND ((x.RevenueID = CASE WHEN v.RefundType = 'B' THEN '99' ELSE 'RV' END AND x.Amount = v.Amount)
                                          OR (x.RevenueID = CASE v.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT'
                                                                               WHEN 'G' THEN 'DX' END
                                              AND x.Amount = -v.Amount)))
                      AND (x.Added = 0
                           OR NOT EXISTS (SELECT 1 FROM Billing..tbBillDailyBill b
                                           WHERE b.IDNum = x.IDNum AND b.RefNum = x.RefNum AND b.RevenueID = x.RevenueID
                                             AND b.TransID <> x.TransID)))
                THEN 1 ELSE 0 END
      FROM (SELECT i.TransID, i.IDNum, i.RevenueID, i.RefNum, i.Amount, i.DrCr, i.Lgrp,
                   CASE WHEN d.TransID IS NULL THEN 0 ELSE 1 END AS Changed, CASE WHEN d.TransID IS NULL THEN 1 ELSE 0 END AS Added
              FROM inserted i
              LEFT JOIN deleted d ON d.TransID = i.TransID
             WHERE d.TransID IS NULL OR EXISTS (SELECT 1 FROM @Changed c WHERE c.TransID = i.TransID)
            UNION ALL
            SELECT d.TransID, d.IDNum, d.RevenueID, d.RefNum, d.Amount, d.DrCr, d.Lgrp,
                   CASE WHEN i.TransID IS NULL THEN 0 ELSE 1 END, 0
              FROM deleted d
              LEFT JOIN inserted i ON i.TransID = d.TransID
             WHERE i.TransID IS NULL OR EXISTS (SELECT 1 FROM @Changed c WHERE c.TransID = d.TransID)) x
     WHERE NOT EXISTS (SELECT 1 FROM @Moves m WHERE m.TransID = x.TransID);

    SELECT TOP 1 @Visit = o.IDNum, @Admission = o.AdmNum
      FROM @Lines x
      JOIN Patient_Data..tbOutPatient o ON o.IDNum = x.IDNum
     WHERE ISNULL(o.AdmNum, '') <> '';
    IF @Visit IS NOT NULL
    BEGIN
        SET @Message = CONCAT(N'Visit ', @Visit, N' was consolidated into admission ', @Admission, N': post its charges there.');
        THROW 50000, @Message, 1;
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
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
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
                WHERE (s.Charged > 0 AND s.LeftAmount < 0)
                   OR (s.Charged > 0 AND s.LeftQuantity < 0 AND s.ChargedQuantity > 0
                       AND NOT EXISTS (SELECT 1
                                         FROM dbo.tbBillDailyBill r
                                        WHERE r.IDNum = k.IDNum AND r.RevenueID = k.RevenueID AND r.ItemID = k.ItemID
                                          AND r.RefNum = k.RefNum AND r.Amount < 0
                                          AND ABS(CAST(-r.Amount AS DECIMAL(38, 4)) * s.ChargedQuantity
                                                  - ABS(r.Quantity) * CAST(s.Charged AS DECIMAL(38, 4)))
                                              > 0.005 * s.ChargedQuantity))
                   -- A return under a slip of its own is held by what the stay was charged of the item.
                   OR (SELECT SUM(b.Amount) FROM dbo.tbBillDailyBill b WITH (UPDLOCK, HOLDLOCK)
                        WHERE b.IDNum = k.IDNum AND b.RevenueID = k.RevenueID AND b.ItemID = k.ItemID) < 0)
    BEGIN
        THROW 50000, N'Sorry you are not allowed to cancel more than you have posted!', 1;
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
    DECLARE @Kind VARCHAR(5) = (SELECT TOP 1 Billing.dbo.fn_StaleSeniorDiscount(i.IDNum)
                                  FROM inserted i JOIN deleted d ON d.IDNum = i.IDNum
                                 WHERE d.BillingDate IS NULL AND i.BillingDate IS NOT NULL
                                   AND Billing.dbo.fn_StaleSeniorDiscount(i.IDNum) IS NOT NULL);
    IF @Kind IS NOT NULL
    BEGIN
        DECLARE @Message NVARCHAR(400) = CONCAT(N'The ', CASE @Kind WHEN 'CF' THEN N'senior citizen' ELSE N'PWD' END,
                                                N' discount was computed on other charges than the bill now holds. Compute the discount again (Compute Discount) before closing the bill.');
        THROW 50000, @Message, 1;
    END;
    -- The companies' split and the HMO/Comp shares follow the bill too (Billing's fn_SplitAboveBill).
    DECLARE @Split NVARCHAR(400) = (SELECT TOP 1 Billing.dbo.fn_SplitAboveBill(i.IDNum)
                                      FROM inserted i JOIN deleted d ON d.IDNum = i.IDNum
                                     WHERE d.BillingDate IS NULL AND i.BillingDate IS NOT NULL
                                       AND Billing.dbo.fn_SplitAboveBill(i.IDNum) IS NOT NULL);
    IF @Split IS NOT NULL
    BEGIN
        THROW 50000, @Split, 1;
    END;
END;
GO

CREATE OR ALTER TRIGGER dbo.trOutPatientCloseFollowsDiscount ON dbo.tbOutPatient
AFTER UPDATE
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Kind VARCHAR(5) = (SELECT TOP 1 Billing.dbo.fn_StaleSeniorDiscount(i.IDNum)
                                  FROM inserted i JOIN deleted d ON d.IDNum = i.IDNum
                                 WHERE d.BillingDate IS NULL AND i.BillingDate IS NOT NULL
                                   AND Billing.dbo.fn_StaleSeniorDiscount(i.IDNum) IS NOT NULL);
    IF @Kind IS NOT NULL
    BEGIN
        DECLARE @Message NVARCHAR(400) = CONCAT(N'The ', CASE @Kind WHEN 'CF' THEN N'senior citizen' ELSE N'PWD' END,
                                                N' discount was computed on other charges than the bill now holds. Compute the discount again (Compute Discount) before closing the bill.');
        THROW 50000, @Message, 1;
    END;
    -- The companies' split and the HMO/Comp shares follow the bill too (Billing's fn_SplitAboveBill).
    DECLARE @Split NVARCHAR(400) = (SELECT TOP 1 Billing.dbo.fn_SplitAboveBill(i.IDNum)
                                      FROM inserted i JOIN deleted d ON d.IDNum = i.IDNum
                                     WHERE d.BillingDate IS NULL AND i.BillingDate IS NOT NULL
                                       AND Billing.dbo.fn_SplitAboveBill(i.IDNum) IS NOT NULL);
    IF @Split IS NOT NULL
    BEGIN
        THROW 50000, @Split, 1;
    END;
END;
GO
