-- The ledger's rule on the suite's SQL Server: the same rule the embedded engine keeps with the
-- triggers of database/guards/ledger.sql, here ordinary triggers on the ledger, so that every writer
-- (the billing station, another program of the suite, a procedure run by hand) meets it inside its
-- own transaction.
--
-- A closed bill (an admission or visit whose billing date is set) keeps its lines as they are: a
-- line of it changes in no column, except its confirmation by the auditor and the move a
-- consolidation makes. It takes no new line, except what the cashier and the accounts post: a
-- settlement line under a settlement revenue code (a payment, a deposit applied, an allocation and
-- its correction; not a doctor's share of a discount, 'FD') and the refund line of a refund voucher
-- issued for that stay whose type takes back no charge (A to D: once, at the voucher's amount); and
-- it loses none but such a settlement line. A type with an offsetting line (E to H) takes back a
-- charge: its lines reach the bill while it is open. A visit consolidated into an admission takes no
-- line at all: its bill is the admission's.
--
-- A refund voucher and the lines posted under its number on its stay (or moved from its stay by a
-- consolidation) are one fact, on any bill: such a line changes in no column but those a closed
-- line may change, and it is not removed (trBillVoucherLinesStay); the voucher keeps its figures
-- while they stand (refunds-and-promises.sql).
--
-- A line carries its stay's type: an admission's lines are 'I', a visit's 'O' (trBillLineCarriesItsStaysType).
-- The lists of bills read a stay's lines by its type and the statements by its number. A visit is
-- not numbered like an admission, with digits alone (trVisitNumberedAsAVisit on tbOutPatient).
--
-- A line changes stay only by a consolidation move: between a visit and the admission the visit is
-- consolidated into (the visit's AdmNum, both stays of one patient: the admission's patient is the
-- visit's and the line's own, a line that names no patient being its stay's), nothing else of the
-- line changing, and only while its tbBillConsolidationLine record names that visit; a closed
-- admission takes neither a consolidation nor its undoing, a billed visit may be consolidated. A
-- change is read from the whole line before and after it (every column, the ones the table gains
-- later too), with what may change taken from after: a rewrite with the same values changes
-- nothing. The images are compared byte for byte, so that a change only in letter case or in
-- trailing blanks counts, as on the embedded engine.
--
-- A line's number is the ledger's identity column (TransID), as the suite makes the ledger: the
-- server gives it on insert and refuses one chosen by the writer ("Cannot insert explicit value for
-- identity column ...": IDENTITY_INSERT needs ALTER on the table, which the station roles of
-- station-rights.sql do not have) and any UPDATE of it ("Cannot update identity column
-- 'TransID'."), so a number is never given to another line. The embedded engine answers both as the
-- server does, for every table it numbers (each connection's triggers, made from the schema). A number column holds its type: a text the server
-- cannot convert is refused by the column's type itself, before any trigger runs, an amount
-- ('-50000abc': "Error converting data type varchar to money.") as a line's Quantity that the
-- reversal cap counts ('-5abc': "Conversion failed when converting the varchar value '-5abc' to
-- data type int.") or a flag the share and discount rules compare; the embedded engine refuses
-- them with the same words.
--
-- A stay keeps its number and its patient while the ledger holds lines of it, and is not removed
-- (trStayKeepsItsLines on Patient_Data's tbPatient and tbOutPatient, below): every rule here asks
-- whether a stay of the line's number is closed or consolidated, so a stay renamed for a moment
-- would leave its lines to any writer meanwhile.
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
    DECLARE @Visit VARCHAR(15), @Admission VARCHAR(15), @Line INT, @From VARCHAR(15), @To VARCHAR(15), @Message NVARCHAR(2048);

    -- A stay's number ends in a visible character: one with a control character (a tab, a line
    -- break, a NUL), a no-break, wide or zero-width space or a byte order mark after it, blanks or not
    -- after that, would be a stay of its own to the rules, printed as the stay it looks like.
    IF EXISTS (SELECT 1 FROM inserted i
                CROSS APPLY (SELECT UNICODE(RIGHT(RTRIM(i.IDNum), 1)) AS c) l
                WHERE (l.c < 33 OR l.c BETWEEN 127 AND 160 OR l.c IN (173, 5760, 8239, 8287, 12288, 65279)
                       OR l.c BETWEEN 8192 AND 8207 OR l.c BETWEEN 8232 AND 8238 OR l.c BETWEEN 8288 AND 8303)
                  AND NOT EXISTS (SELECT 1 FROM deleted d WHERE d.TransID = i.TransID
                                     AND CAST(d.IDNum AS VARBINARY(MAX)) = CAST(i.IDNum AS VARBINARY(MAX))))
        THROW 50000, N'The stay number of the line ends in an invisible character (a control character, an invisible space or a byte order mark): write the stay''s number as it stands.', 1;

    -- Each changed line whole, before and after, with what may change taken from after.
    SELECT * INTO #LedgerBefore FROM deleted WHERE TransID IN (SELECT TransID FROM inserted);
    SELECT * INTO #LedgerAfter FROM inserted WHERE TransID IN (SELECT TransID FROM deleted);
    UPDATE b
       SET b.IDNum = a.IDNum, b.PatientType = a.PatientType,
           b.Confirmed = a.Confirmed, b.ConfirmedBy = a.ConfirmedBy, b.ConfirmDate = a.ConfirmDate
      FROM #LedgerBefore b
      JOIN #LedgerAfter a ON a.TransID = b.TransID;
    -- Each line's images as bytes, every column as the server writes it out: a change only in letter
    -- case or in trailing blanks, which a column's collation compares as equal, is a change too.
    SELECT b.TransID,
           CAST((SELECT x.* FROM #LedgerBefore x WHERE x.TransID = b.TransID FOR XML RAW, BINARY BASE64) AS VARBINARY(MAX)) AS OldImage,
           CAST((SELECT y.* FROM #LedgerAfter y WHERE y.TransID = b.TransID FOR XML RAW, BINARY BASE64) AS VARBINARY(MAX)) AS NewImage
      INTO #LedgerImages
      FROM #LedgerBefore b;

    -- Lines changed in place: whether anything but their stay changed, and whether it is a move a
    -- consolidation makes. A line's stay is compared byte for byte, as the images are: a number or
    -- type respelled ('260315 ', 'i') is a change of stay, and no move.
    DECLARE @Changed TABLE (TransID INT PRIMARY KEY, OldID VARCHAR(15), NewID VARCHAR(15), IsMove BIT);
    INSERT INTO @Changed (TransID, OldID, NewID, IsMove)
    SELECT d.TransID, d.IDNum, i.IDNum,
           CASE WHEN NOT EXISTS (SELECT 1 FROM #LedgerImages m WHERE m.TransID = d.TransID AND m.OldImage <> m.NewImage)
                 AND EXISTS (SELECT 1
                               FROM Billing..tbBillConsolidationLine l
                               JOIN Patient_Data..tbOutPatient o ON o.IDNum = l.OPDNum
                               JOIN Patient_Data..tbPatient p ON p.IDNum = o.AdmNum AND p.HospNum = o.HospNum
                                                               AND (ISNULL(d.HospNum, '') = '' OR d.HospNum = p.HospNum)
                              WHERE l.TransID = d.TransID
                                AND ((l.OPDNum = d.IDNum AND p.IDNum = i.IDNum AND i.PatientType = 'I')
                                     OR (l.OPDNum = i.IDNum AND p.IDNum = d.IDNum AND i.PatientType = 'O')))
                THEN 1 ELSE 0 END
      FROM deleted d
      JOIN inserted i ON i.TransID = d.TransID
     WHERE CAST(d.IDNum AS VARBINARY(MAX)) <> CAST(i.IDNum AS VARBINARY(MAX))
        OR CAST(d.PatientType AS VARBINARY(MAX)) <> CAST(i.PatientType AS VARBINARY(MAX))
        OR EXISTS (SELECT 1 FROM #LedgerImages m WHERE m.TransID = d.TransID AND m.OldImage <> m.NewImage);

    -- Every other line image the write touches (a new or removed line, a line changed otherwise than
    -- by a move, before and after), with whether it is a cashier's line: a new or removed settlement
    -- line under a settlement revenue code, or a new refund line of a refund voucher of its stay that
    -- takes back no charge, as the voucher posts it.
    DECLARE @Lines TABLE (IDNum VARCHAR(15), Cashier BIT);
    INSERT INTO @Lines (IDNum, Cashier)
    SELECT x.IDNum,
           CASE WHEN x.Changed = 1 THEN 0
                WHEN x.Lgrp = 'S' AND x.RevenueID <> 'FD'
                     AND EXISTS (SELECT 1 FROM Build_File..tbCoRevenueCode r WHERE r.RevenueID = x.RevenueID AND r.LGRP = 'S') THEN 1
                WHEN x.DrCr = 'D'
                     AND EXISTS (SELECT 1 FROM Billing..tbBillRefundVoucher v
                                   JOIN Billing..tbBillRefundVoucherType t ON t.RefundType = v.RefundType
                                  WHERE v.VoucherNum = x.RefNum AND v.IDNum = x.IDNum
                                    AND t.OffsetCode IS NULL AND x.RevenueID = t.RefundCode AND x.Amount = v.Amount)
                     AND x.Added = 1
                     AND NOT EXISTS (SELECT 1 FROM Billing..tbBillDailyBill b
                                      WHERE b.IDNum = x.IDNum AND b.RefNum = x.RefNum AND b.RevenueID = x.RevenueID
                                        AND b.TransID <> x.TransID) THEN 1
                ELSE 0 END
      FROM (SELECT i.TransID, i.IDNum, i.RevenueID, i.RefNum, i.Amount, i.DrCr, i.Lgrp,
                   CASE WHEN d.TransID IS NULL THEN 0 ELSE 1 END AS Changed, CASE WHEN d.TransID IS NULL THEN 1 ELSE 0 END AS Added
              FROM inserted i
              LEFT JOIN deleted d ON d.TransID = i.TransID
             WHERE d.TransID IS NULL OR EXISTS (SELECT 1 FROM @Changed c WHERE c.TransID = i.TransID AND c.IsMove = 0)
            UNION ALL
            SELECT d.TransID, d.IDNum, d.RevenueID, d.RefNum, d.Amount, d.DrCr, d.Lgrp,
                   CASE WHEN i.TransID IS NULL THEN 0 ELSE 1 END, 0
              FROM deleted d
              LEFT JOIN inserted i ON i.TransID = d.TransID
             WHERE i.TransID IS NULL OR EXISTS (SELECT 1 FROM @Changed c WHERE c.TransID = d.TransID AND c.IsMove = 0)) x;

    IF EXISTS (SELECT 1 FROM @Changed m
                 JOIN dbo.vwBillClosedStay c ON c.IDNum IN (m.OldID, m.NewID)
                WHERE m.IsMove = 1 AND c.PatientType = 'I')
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;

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
                  AND EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = x.IDNum))
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;

    -- Between open stays too, a line moves only by a consolidation.
    SELECT TOP 1 @Line = c.TransID, @From = d.IDNum, @To = i.IDNum
      FROM @Changed c
      JOIN deleted d ON d.TransID = c.TransID
      JOIN inserted i ON i.TransID = c.TransID
     WHERE c.IsMove = 0
       AND (CAST(d.IDNum AS VARBINARY(MAX)) <> CAST(i.IDNum AS VARBINARY(MAX))
            OR CAST(d.PatientType AS VARBINARY(MAX)) <> CAST(i.PatientType AS VARBINARY(MAX)));
    IF @Line IS NOT NULL
    BEGIN
        SET @Message = CONCAT(N'Line ', @Line, N' of ', @From, N' moves to ', @To,
                              N' only with the consolidation of its visit into that admission.');
        THROW 50000, @Message, 1;
    END;
END;
GO

-- A consolidation record names a line of its visit: one on the visit (recorded before the visit's
-- lines move), or a reversal posted on the admission after the consolidation of a charge the visit
-- brought (recorded to go back with its charge, to an open visit, so far as the visit's recorded
-- lines of that charge hold, and only while the admission's own lines of that charge are below
-- nothing, as the undoing takes it). A record is not changed: it is written or removed, and removed
-- once its line is back on the visit (or with its line): while the line sits on the admission of a
-- consolidated visit, the record is what brings it back.
CREATE OR ALTER TRIGGER dbo.trBillConsolidationLineGuard ON dbo.tbBillConsolidationLine
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Line INT, @Visit VARCHAR(15), @Admission VARCHAR(15), @Message NVARCHAR(2048);
    IF EXISTS (SELECT 1 FROM deleted) AND EXISTS (SELECT 1 FROM inserted)
        THROW 50000, N'A consolidation record is not changed: it is written by the consolidation and removed by its undoing.', 1;
    SELECT TOP 1 @Line = x.TransID, @Visit = x.OPDNum, @Admission = d.IDNum
      FROM deleted x
      JOIN dbo.tbBillDailyBill d ON d.TransID = x.TransID
      JOIN Patient_Data..tbOutPatient o ON o.IDNum = x.OPDNum
     WHERE CAST(d.IDNum AS VARBINARY(MAX)) <> CAST(x.OPDNum AS VARBINARY(MAX)) AND ISNULL(o.AdmNum, '') <> '';
    IF @Line IS NOT NULL
    BEGIN
        SET @Message = CONCAT(N'Line ', @Line, N' of visit ', @Visit, N' is on admission ', @Admission,
                              N': its consolidation record is removed when the consolidation is undone.');
        THROW 50000, @Message, 1;
    END;
    SELECT TOP 1 @Line = n.TransID, @Visit = n.OPDNum
      FROM inserted n
     WHERE NOT EXISTS (SELECT 1 FROM dbo.tbBillDailyBill d JOIN Patient_Data..tbOutPatient o ON o.IDNum = n.OPDNum
                        WHERE d.TransID = n.TransID AND d.IDNum = n.OPDNum AND d.PatientType = 'O' AND ISNULL(o.AdmNum, '') = '')
       AND NOT EXISTS (SELECT 1
                         FROM dbo.tbBillDailyBill d
                         JOIN Patient_Data..tbOutPatient o ON o.IDNum = n.OPDNum AND o.AdmNum = d.IDNum AND o.BillingDate IS NULL
                         JOIN Patient_Data..tbPatient p ON p.IDNum = o.AdmNum AND p.HospNum = o.HospNum
                        WHERE d.TransID = n.TransID AND d.Amount < 0
                          AND EXISTS (SELECT 1 FROM dbo.tbBillConsolidationLine k JOIN dbo.tbBillDailyBill c ON c.TransID = k.TransID
                                       WHERE k.OPDNum = n.OPDNum AND c.IDNum = d.IDNum AND c.TransID < d.TransID AND c.Amount > 0
                                         AND c.RevenueID = d.RevenueID AND c.ItemID = d.ItemID AND c.RefNum = d.RefNum
                                         AND CASE WHEN c.DrCr = 'C' THEN 'C' ELSE 'D' END = CASE WHEN d.DrCr = 'C' THEN 'C' ELSE 'D' END)
                          AND (SELECT SUM(c.Amount) FROM dbo.tbBillConsolidationLine k JOIN dbo.tbBillDailyBill c ON c.TransID = k.TransID
                                WHERE k.OPDNum = n.OPDNum AND c.IDNum = d.IDNum AND c.RevenueID = d.RevenueID AND c.ItemID = d.ItemID
                                  AND c.RefNum = d.RefNum
                                  AND CASE WHEN c.DrCr = 'C' THEN 'C' ELSE 'D' END = CASE WHEN d.DrCr = 'C' THEN 'C' ELSE 'D' END) >= 0
                          AND (SELECT SUM(a.Amount) FROM dbo.tbBillDailyBill a
                                WHERE a.IDNum = d.IDNum AND a.RevenueID = d.RevenueID AND a.ItemID = d.ItemID AND a.RefNum = d.RefNum
                                  AND NOT EXISTS (SELECT 1 FROM dbo.tbBillConsolidationLine k
                                                   WHERE k.TransID = a.TransID AND NOT EXISTS (SELECT 1 FROM inserted m WHERE m.TransID = k.TransID
                                                                                                 AND m.TransID >= n.TransID))) < 0);
    IF @Line IS NOT NULL
    BEGIN
        SET @Message = CONCAT(N'Line ', @Line, N' is not a line of visit ', @Visit, N': it is not recorded as consolidated.');
        THROW 50000, @Message, 1;
    END;
END;
GO

-- The reversal cap, as database/guards/ledger.sql keeps it. Every write that takes from what a stay
-- was charged or settled is held:
--  * a charge's reversal (a negative line) never takes the lines of one stay, side, revenue code,
--    item and document below nothing, in amount, nor in units while every negative line of them took
--    whole units at the price charged (within half a centavo a unit), nor the stay's lines of that
--    side and item below nothing (a return under a slip of its own); what was never charged takes no
--    reversal. A side is the charges (charges, fees, their VAT lines) or the credits ('C':
--    discounts, VAT exempted, benefits), so a credit never makes room for a charge's reversal;
--  * a settlement line's correction never takes what a document (O.R., deposit) settled on the stay
--    below nothing;
--  * a charge removed or lowered never leaves its document or item below nothing, and a settlement
--    line removed or lowered never leaves its document so.
-- Not held when written: a package line of the stay's own package (marker 'PK', the stay's package
-- code, recorded on the stay or in its package records) and the offsetting line of a refund voucher
-- of the stay (its offset code, at the voucher's amount, once). A line moving between a visit and its
-- admission is not a write of this kind. The lines of each charge are read under an update lock held
-- to the end of the writer's transaction, so two stations reversing the same charge meet each other.
IF OBJECT_ID('dbo.trBillReversalCap', 'TR') IS NOT NULL
    DROP TRIGGER dbo.trBillReversalCap;
GO

CREATE TRIGGER dbo.trBillReversalCap ON dbo.tbBillDailyBill
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    -- What the write takes from: a reversal written (Reversal 1), or a charge removed or lowered
    -- (Reversal 0), per stay, side, revenue code, item and document; and the settled documents. A
    -- line's side ('C' or 'D') and settlement ('S' or '') are read from its letters under the
    -- column's collation, as the balances read them.
    DECLARE @Charges TABLE (IDNum VARCHAR(15), Side CHAR(1), RevenueID VARCHAR(5), ItemID VARCHAR(20), RefNum VARCHAR(20), Reversal BIT);
    DECLARE @Settled TABLE (IDNum VARCHAR(15), RefNum VARCHAR(20));
    DECLARE @Written TABLE (TransID INT, IDNum VARCHAR(15), Side CHAR(1), RevenueID VARCHAR(5), ItemID VARCHAR(20), RefNum VARCHAR(20),
                            Lgrp VARCHAR(1));
    DECLARE @Taken TABLE (IDNum VARCHAR(15), Side CHAR(1), RevenueID VARCHAR(5), ItemID VARCHAR(20), RefNum VARCHAR(20), Lgrp VARCHAR(1));

    -- A negative line written, new or changed on its stay, that is not a line of the stay's own
    -- package nor a refund voucher's offsetting line.
    INSERT INTO @Written (TransID, IDNum, Side, RevenueID, ItemID, RefNum, Lgrp)
    SELECT i.TransID, i.IDNum, CASE WHEN i.DrCr = 'C' THEN 'C' ELSE 'D' END, i.RevenueID, i.ItemID, i.RefNum,
           CASE WHEN i.Lgrp = 'S' THEN 'S' ELSE '' END
      FROM inserted i
      LEFT JOIN deleted d ON d.TransID = i.TransID
     WHERE i.Amount < 0
       AND (d.TransID IS NULL
            OR (d.IDNum = i.IDNum
                AND (i.Amount < d.Amount OR i.Quantity <> d.Quantity OR i.RevenueID <> d.RevenueID OR i.ItemID <> d.ItemID
                     OR i.RefNum <> d.RefNum OR i.DrCr <> d.DrCr OR ISNULL(i.Lgrp, '') <> ISNULL(d.Lgrp, '')
                     OR ISNULL(i.PackageMarker, '') <> ISNULL(d.PackageMarker, '') OR ISNULL(i.PackageID, '') <> ISNULL(d.PackageID, ''))))
       AND NOT (i.PackageMarker = 'PK' AND ISNULL(i.PackageID, '') <> ''
                AND (EXISTS (SELECT 1 FROM Patient_Data..tbPatient2 p WHERE p.IDNum = i.IDNum AND p.PackageID = i.PackageID)
                     OR EXISTS (SELECT 1 FROM Patient_Data..tbOutPatient o WHERE o.IDNum = i.IDNum AND o.PackageID = i.PackageID)
                     OR EXISTS (SELECT 1 FROM dbo.tbPackage_Transaction t WHERE t.IDNum = i.IDNum AND t.PackageID = i.PackageID)))
       AND NOT EXISTS (SELECT 1 FROM Billing..tbBillRefundVoucher v
                         JOIN Billing..tbBillRefundVoucherType t ON t.RefundType = v.RefundType
                        WHERE v.VoucherNum = i.RefNum AND v.IDNum = i.IDNum
                          AND i.RevenueID = t.OffsetCode
                          AND i.Amount = -v.Amount
                          AND NOT EXISTS (SELECT 1 FROM dbo.tbBillDailyBill b
                                           WHERE b.IDNum = i.IDNum AND b.RefNum = i.RefNum AND b.RevenueID = i.RevenueID
                                             AND b.TransID < i.TransID));
    -- A positive line removed, or changed on its stay into less or onto another charge.
    INSERT INTO @Taken (IDNum, Side, RevenueID, ItemID, RefNum, Lgrp)
    SELECT d.IDNum, CASE WHEN d.DrCr = 'C' THEN 'C' ELSE 'D' END, d.RevenueID, d.ItemID, d.RefNum,
           CASE WHEN d.Lgrp = 'S' THEN 'S' ELSE '' END
      FROM deleted d
      LEFT JOIN inserted i ON i.TransID = d.TransID
     WHERE d.Amount > 0
       AND (i.TransID IS NULL
            OR (d.IDNum = i.IDNum
                AND (i.Amount < d.Amount OR i.RevenueID <> d.RevenueID OR i.ItemID <> d.ItemID OR i.RefNum <> d.RefNum
                     OR i.DrCr <> d.DrCr OR ISNULL(i.Lgrp, '') <> ISNULL(d.Lgrp, ''))));

    INSERT INTO @Charges (IDNum, Side, RevenueID, ItemID, RefNum, Reversal)
    SELECT DISTINCT IDNum, Side, RevenueID, ItemID, RefNum, 1 FROM @Written WHERE Lgrp <> 'S'
    UNION
    SELECT DISTINCT IDNum, Side, RevenueID, ItemID, RefNum, 0 FROM @Taken WHERE Lgrp <> 'S';
    INSERT INTO @Settled (IDNum, RefNum)
    SELECT IDNum, RefNum FROM @Written WHERE Lgrp = 'S'
    UNION
    SELECT IDNum, RefNum FROM @Taken WHERE Lgrp = 'S';
    IF NOT EXISTS (SELECT 1 FROM @Charges) AND NOT EXISTS (SELECT 1 FROM @Settled)
        RETURN;

    IF EXISTS (SELECT 1
                 FROM @Charges k
                CROSS APPLY (SELECT SUM(b.Amount) AS LeftAmount,
                                    SUM(CASE WHEN b.Amount < 0 THEN -ABS(b.Quantity) ELSE b.Quantity END) AS LeftQuantity,
                                    SUM(CASE WHEN b.Amount < 0 THEN 0 ELSE b.Amount END) AS Charged,
                                    SUM(CASE WHEN b.Amount < 0 THEN 0 ELSE b.Quantity END) AS ChargedQuantity
                               FROM dbo.tbBillDailyBill b WITH (UPDLOCK, HOLDLOCK)
                              WHERE b.IDNum = k.IDNum AND b.RevenueID = k.RevenueID AND b.ItemID = k.ItemID
                                AND b.RefNum = k.RefNum AND ISNULL(b.Lgrp, '') <> 'S'
                                AND CASE WHEN b.DrCr = 'C' THEN 'C' ELSE 'D' END = k.Side) s
                CROSS APPLY (SELECT SUM(b.Amount) AS LeftAmount
                               FROM dbo.tbBillDailyBill b WITH (UPDLOCK, HOLDLOCK)
                              WHERE b.IDNum = k.IDNum AND b.RevenueID = k.RevenueID AND b.ItemID = k.ItemID
                                AND ISNULL(b.Lgrp, '') <> 'S' AND CASE WHEN b.DrCr = 'C' THEN 'C' ELSE 'D' END = k.Side) t
                WHERE (k.Reversal = 1 AND s.Charged > 0 AND s.LeftAmount < 0)
                   OR (k.Reversal = 1 AND s.Charged > 0 AND s.LeftQuantity < 0 AND s.ChargedQuantity > 0
                       AND NOT EXISTS (SELECT 1
                                         FROM dbo.tbBillDailyBill r
                                        WHERE r.IDNum = k.IDNum AND r.RevenueID = k.RevenueID AND r.ItemID = k.ItemID
                                          AND r.RefNum = k.RefNum AND r.Amount < 0 AND ISNULL(r.Lgrp, '') <> 'S'
                                          AND CASE WHEN r.DrCr = 'C' THEN 'C' ELSE 'D' END = k.Side
                                          AND ABS(CAST(-r.Amount AS DECIMAL(38, 4)) * s.ChargedQuantity
                                                  - ABS(r.Quantity) * CAST(s.Charged AS DECIMAL(38, 4)))
                                              > 0.005 * s.ChargedQuantity))
                   OR (k.Reversal = 0 AND s.LeftAmount < 0)
                   -- A return under a slip of its own is held by what the stay was charged of the item.
                   OR t.LeftAmount < 0)
       OR EXISTS (SELECT 1
                    FROM @Settled k
                   WHERE (SELECT SUM(b.Amount) FROM dbo.tbBillDailyBill b WITH (UPDLOCK, HOLDLOCK)
                           WHERE b.IDNum = k.IDNum AND b.RefNum = k.RefNum AND b.Lgrp = 'S') < 0)
    BEGIN
        THROW 50000, N'Sorry you are not allowed to cancel more than you have posted!', 1;
    END;
END;
GO

-- The VAT of a charge is exempted once: a VAT exemption of the VAT-exempt window (a positive 'VE'
-- line) is refused while one of the stay stands unreversed, the window's own ('VE' lines) or the VAT
-- a senior citizen's or PWD's discount credited (credit 'VT', '95' to '98' and '1A' lines), as
-- Billing_CheckVatExemptCharge reads them; its reversal (a negative 'VE' line) passes. The stay's
-- lines are read under update locks held to the end of the writer's transaction, so two stations at
-- once take one exemption.
CREATE OR ALTER TRIGGER dbo.trBillVatExemptOnce ON dbo.tbBillDailyBill
AFTER INSERT
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1
                 FROM inserted i
                WHERE i.RevenueID = 'VE' AND i.Amount > 0
                  AND ((SELECT COUNT(*) FROM inserted n WHERE n.IDNum = i.IDNum AND n.RevenueID = 'VE' AND n.Amount > 0) > 1
                       OR EXISTS (SELECT 1
                                    FROM (SELECT ISNULL(SUM(CASE WHEN b.RevenueID = 'VE' THEN b.Amount END), 0) AS VatExempt,
                                                 ISNULL(SUM(CASE WHEN r.VatExemptCode = 1 AND b.DrCr = 'C' THEN b.Amount END), 0)
                                                     AS DiscountVat
                                            FROM dbo.tbBillDailyBill b WITH (UPDLOCK, HOLDLOCK)
                                           CROSS APPLY dbo.fn_BillLineRule(b.DrCr, b.Lgrp, b.RevenueID, b.Amount) r
                                           WHERE b.IDNum = i.IDNum
                                             AND b.TransID NOT IN (SELECT n.TransID FROM inserted n)) s
                                   WHERE s.VatExempt > 0 OR s.DiscountVat > 0)))
    BEGIN
        THROW 50000, N'Kindly reverse first the previous VAT-EXEMPT transaction that has been saved before generating a new one. To reverse, please go to the ADJUST BILL option.', 1;
    END;
END;
GO

-- A refund voucher's lines stay as posted, on any bill: a line under a voucher's number on the
-- voucher's stay, or moved from its stay by a consolidation, changes in no column but its
-- confirmation and its stay by that move (the whole line compared, as trBillLedgerGuard compares
-- it), and is not removed; nor is a line changed onto a voucher's number.
CREATE OR ALTER TRIGGER dbo.trBillVoucherLinesStay ON dbo.tbBillDailyBill
AFTER UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Voucher VARCHAR(20), @Message NVARCHAR(400);
    IF NOT EXISTS (SELECT 1 FROM (SELECT RefNum FROM deleted UNION ALL SELECT RefNum FROM inserted) x
                     JOIN dbo.tbBillRefundVoucher v ON v.VoucherNum = x.RefNum)
        RETURN;
    SELECT * INTO #VoucherLineBefore FROM deleted WHERE RefNum IN (SELECT VoucherNum FROM dbo.tbBillRefundVoucher);
    SELECT * INTO #VoucherLineAfter FROM inserted WHERE TransID IN (SELECT TransID FROM #VoucherLineBefore);
    UPDATE b
       SET b.IDNum = a.IDNum, b.PatientType = a.PatientType,
           b.Confirmed = a.Confirmed, b.ConfirmedBy = a.ConfirmedBy, b.ConfirmDate = a.ConfirmDate
      FROM #VoucherLineBefore b
      JOIN #VoucherLineAfter a ON a.TransID = b.TransID;
    SELECT TOP 1 @Voucher = v.VoucherNum
      FROM (SELECT d.TransID, d.RefNum, d.IDNum FROM deleted d
            UNION ALL
            SELECT i.TransID, i.RefNum, i.IDNum FROM inserted i) x
      JOIN dbo.tbBillRefundVoucher v
        ON v.VoucherNum = x.RefNum
       AND (v.IDNum = x.IDNum
            OR EXISTS (SELECT 1 FROM dbo.tbBillConsolidationLine l WHERE l.TransID = x.TransID AND l.OPDNum = v.IDNum))
     WHERE NOT EXISTS (SELECT 1 FROM inserted i WHERE i.TransID = x.TransID)
        OR NOT EXISTS (SELECT 1 FROM #VoucherLineBefore b WHERE b.TransID = x.TransID)
        OR CAST((SELECT b.* FROM #VoucherLineBefore b WHERE b.TransID = x.TransID FOR XML RAW, BINARY BASE64) AS VARBINARY(MAX))
           <> CAST((SELECT a.* FROM #VoucherLineAfter a WHERE a.TransID = x.TransID FOR XML RAW, BINARY BASE64) AS VARBINARY(MAX));
    IF @Voucher IS NOT NULL
    BEGIN
        SET @Message = CONCAT(N'Refund voucher ', @Voucher, N' has its lines posted: they stay as posted.');
        THROW 50000, @Message, 1;
    END;
END;
GO

-- A line carries its stay's type: a number that is an admission's alone takes 'I', a visit's alone
-- 'O'. The lists of bills read a stay's lines by its type and the statements by its number.
CREATE OR ALTER TRIGGER dbo.trBillLineCarriesItsStaysType ON dbo.tbBillDailyBill
AFTER INSERT, UPDATE
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Stay VARCHAR(15), @Admission BIT, @Message NVARCHAR(400);
    SELECT TOP 1 @Stay = i.IDNum, @Admission = CASE WHEN p.IDNum IS NOT NULL THEN 1 ELSE 0 END
      FROM inserted i
      LEFT JOIN Patient_Data..tbPatient p ON p.IDNum = i.IDNum
      LEFT JOIN Patient_Data..tbOutPatient o ON o.IDNum = i.IDNum
     WHERE (p.IDNum IS NOT NULL AND o.IDNum IS NULL AND i.PatientType <> 'I')
        OR (o.IDNum IS NOT NULL AND p.IDNum IS NULL AND i.PatientType <> 'O');
    IF @Stay IS NOT NULL
    BEGIN
        SET @Message = CONCAT(N'The patient type of the line is not its stay''s: ',
                              CASE WHEN @Admission = 1 THEN CONCAT(N'admission ', @Stay, N' takes lines of type I.')
                                   ELSE CONCAT(N'visit ', @Stay, N' takes lines of type O.') END);
        THROW 50000, @Message, 1;
    END;
END;
GO

USE Patient_Data;
GO

-- A visit's number is digits followed by "B": one of digits alone is an admission's number, whose
-- statements read every line under it.
CREATE OR ALTER TRIGGER dbo.trVisitNumberedAsAVisit ON dbo.tbOutPatient
AFTER INSERT, UPDATE
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Stay VARCHAR(15), @Message NVARCHAR(400);
    SELECT TOP 1 @Stay = i.IDNum
      FROM inserted i
     WHERE LTRIM(RTRIM(i.IDNum)) <> '' AND LTRIM(RTRIM(i.IDNum)) NOT LIKE '%[^0-9]%'
       AND NOT EXISTS (SELECT 1 FROM deleted d WHERE CAST(d.IDNum AS VARBINARY(MAX)) = CAST(i.IDNum AS VARBINARY(MAX)));
    IF @Stay IS NOT NULL
    BEGIN
        SET @Message = CONCAT(N'Visit number ', @Stay, N' is an admission''s number: a visit is numbered with digits followed by B.');
        THROW 50000, @Message, 1;
    END;
END;
GO

-- A stay keeps its number and its patient while the ledger holds lines of it, and is not removed
-- (a visit consolidated into an admission holds its lines there, named by its consolidation
-- records): each stay the write changes or removes that has lines is found after it byte for byte
-- as it was (number and patient); a statement that names the number or the patient of more than one
-- such stay (two stays trading numbers) finds each whole as it was.
CREATE OR ALTER TRIGGER dbo.trStayKeepsItsLines ON dbo.tbPatient
AFTER UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Stay VARCHAR(15), @Removed BIT, @Message NVARCHAR(400);
    SELECT TOP 1 @Stay = d.IDNum, @Removed = CASE WHEN EXISTS (SELECT 1 FROM inserted) THEN 0 ELSE 1 END
      FROM deleted d
     WHERE EXISTS (SELECT 1 FROM Billing..tbBillDailyBill b WHERE b.IDNum = d.IDNum)
       AND NOT EXISTS (SELECT 1 FROM inserted i
                        WHERE EXISTS (SELECT CAST(i.IDNum AS VARBINARY(MAX)), CAST(i.HospNum AS VARBINARY(MAX))
                                      INTERSECT
                                      SELECT CAST(d.IDNum AS VARBINARY(MAX)), CAST(d.HospNum AS VARBINARY(MAX))));
    -- Two stays that trade numbers (or patients) in one statement are each found under the other's
    -- number, as it was: a statement that names the number or the patient of more than one stay
    -- with lines changes nothing else of them, so that each is found whole as it was.
    IF @Stay IS NULL
       AND (SELECT COUNT(*) FROM deleted d WHERE EXISTS (SELECT 1 FROM Billing..tbBillDailyBill b WHERE b.IDNum = d.IDNum)) > 1
       AND (SUBSTRING(COLUMNS_UPDATED(), (COLUMNPROPERTY(OBJECT_ID(N'dbo.tbPatient'), N'IDNum', 'ColumnId') - 1) / 8 + 1, 1)
                & POWER(2, (COLUMNPROPERTY(OBJECT_ID(N'dbo.tbPatient'), N'IDNum', 'ColumnId') - 1) % 8) <> 0
            OR SUBSTRING(COLUMNS_UPDATED(), (COLUMNPROPERTY(OBJECT_ID(N'dbo.tbPatient'), N'HospNum', 'ColumnId') - 1) / 8 + 1, 1)
                & POWER(2, (COLUMNPROPERTY(OBJECT_ID(N'dbo.tbPatient'), N'HospNum', 'ColumnId') - 1) % 8) <> 0)
        SELECT TOP 1 @Stay = d.IDNum, @Removed = 0
          FROM deleted d
         WHERE EXISTS (SELECT 1 FROM Billing..tbBillDailyBill b WHERE b.IDNum = d.IDNum)
           AND NOT EXISTS (SELECT 1 FROM inserted i
                            WHERE i.IDNum = d.IDNum
                              AND CAST((SELECT x.* FROM inserted x WHERE x.IDNum = d.IDNum FOR XML RAW, BINARY BASE64) AS VARBINARY(MAX))
                                  = CAST((SELECT y.* FROM deleted y WHERE y.IDNum = d.IDNum FOR XML RAW, BINARY BASE64) AS VARBINARY(MAX)));
    IF @Stay IS NOT NULL
    BEGIN
        SET @Message = CASE WHEN @Removed = 1 THEN CONCAT(N'Admission ', @Stay, N' has lines in the ledger: it is not removed.')
                            ELSE CONCAT(N'Admission ', @Stay, N' has lines in the ledger: its number and its patient are not changed.') END;
        THROW 50000, @Message, 1;
    END;
END;
GO

-- A patient keeps his number while the ledger holds lines of a stay of his, and his record is not
-- removed: every statement of his stays finds him (his name, his address) by that number.
CREATE OR ALTER TRIGGER dbo.trPatientKeepsItsNumber ON dbo.tbMaster
AFTER UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Patient VARCHAR(15), @Removed BIT, @Message NVARCHAR(400);
    SELECT TOP 1 @Patient = d.HospNum, @Removed = CASE WHEN EXISTS (SELECT 1 FROM inserted) THEN 0 ELSE 1 END
      FROM deleted d
     WHERE (EXISTS (SELECT 1 FROM dbo.tbPatient p JOIN Billing..tbBillDailyBill b ON b.IDNum = p.IDNum WHERE p.HospNum = d.HospNum)
            OR EXISTS (SELECT 1 FROM dbo.tbOutPatient o JOIN Billing..tbBillDailyBill b ON b.IDNum = o.IDNum WHERE o.HospNum = d.HospNum)
            OR EXISTS (SELECT 1 FROM dbo.tbOutPatient o JOIN Billing..tbBillConsolidationLine l ON l.OPDNum = o.IDNum
                        WHERE o.HospNum = d.HospNum))
       AND NOT EXISTS (SELECT 1 FROM inserted i WHERE CAST(i.HospNum AS VARBINARY(MAX)) = CAST(d.HospNum AS VARBINARY(MAX)));
    IF @Patient IS NOT NULL
    BEGIN
        SET @Message = CASE WHEN @Removed = 1 THEN CONCAT(N'Patient ', @Patient, N' has stays with lines in the ledger: the patient''s record is not removed.')
                            ELSE CONCAT(N'Patient ', @Patient, N' has stays with lines in the ledger: the patient''s number is not changed.') END;
        THROW 50000, @Message, 1;
    END;
END;
GO

CREATE OR ALTER TRIGGER dbo.trVisitKeepsItsLines ON dbo.tbOutPatient
AFTER UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Stay VARCHAR(15), @Removed BIT, @Admission VARCHAR(15), @Message NVARCHAR(400);
    -- A visit's admission (AdmNum) is what every rule of its consolidation reads: it is not rewritten
    -- while a consolidation record of the visit names a line that is not on the visit; and a visit is
    -- marked consolidated only as the consolidation marks it, into an open admission of its own
    -- patient, each of its lines recorded to go back.
    SELECT TOP 1 @Stay = d.IDNum, @Admission = d.AdmNum
      FROM deleted d
      JOIN inserted i ON i.IDNum = d.IDNum
     WHERE ISNULL(d.AdmNum, '') <> ''
       AND CAST(ISNULL(i.AdmNum, '') AS VARBINARY(MAX)) <> CAST(d.AdmNum AS VARBINARY(MAX))
       AND EXISTS (SELECT 1 FROM Billing..tbBillConsolidationLine l JOIN Billing..tbBillDailyBill b ON b.TransID = l.TransID
                    WHERE l.OPDNum = d.IDNum AND CAST(b.IDNum AS VARBINARY(MAX)) <> CAST(d.IDNum AS VARBINARY(MAX)));
    IF @Stay IS NOT NULL
    BEGIN
        SET @Message = CONCAT(N'Visit ', @Stay, N' was consolidated into admission ', @Admission,
                              N': its lines are there until the consolidation is undone.');
        THROW 50000, @Message, 1;
    END;
    SELECT TOP 1 @Stay = i.IDNum
      FROM inserted i
      JOIN deleted d ON d.IDNum = i.IDNum
     WHERE ISNULL(i.AdmNum, '') <> ''
       AND CAST(i.AdmNum AS VARBINARY(MAX)) <> CAST(ISNULL(d.AdmNum, '') AS VARBINARY(MAX))
       AND (NOT EXISTS (SELECT 1 FROM dbo.tbPatient p WHERE p.IDNum = i.AdmNum AND p.HospNum = i.HospNum AND p.BillingDate IS NULL)
            OR EXISTS (SELECT 1 FROM Billing..tbBillDailyBill b
                        WHERE b.IDNum = i.IDNum
                          AND NOT EXISTS (SELECT 1 FROM Billing..tbBillConsolidationLine l WHERE l.TransID = b.TransID AND l.OPDNum = i.IDNum)));
    IF @Stay IS NOT NULL
    BEGIN
        SET @Message = CONCAT(N'Visit ', @Stay, N' is consolidated only into an open admission of its own patient, its lines recorded: use Consolidate.');
        THROW 50000, @Message, 1;
    END;
    SET @Stay = NULL;
    SELECT TOP 1 @Stay = d.IDNum, @Removed = CASE WHEN EXISTS (SELECT 1 FROM inserted) THEN 0 ELSE 1 END
      FROM deleted d
     WHERE (EXISTS (SELECT 1 FROM Billing..tbBillDailyBill b WHERE b.IDNum = d.IDNum)
            OR EXISTS (SELECT 1 FROM Billing..tbBillConsolidationLine l WHERE l.OPDNum = d.IDNum))
       AND NOT EXISTS (SELECT 1 FROM inserted i
                        WHERE EXISTS (SELECT CAST(i.IDNum AS VARBINARY(MAX)), CAST(i.HospNum AS VARBINARY(MAX))
                                      INTERSECT
                                      SELECT CAST(d.IDNum AS VARBINARY(MAX)), CAST(d.HospNum AS VARBINARY(MAX))));
    -- Two stays that trade numbers (or patients) in one statement are each found under the other's
    -- number, as it was: a statement that names the number or the patient of more than one stay
    -- with lines changes nothing else of them, so that each is found whole as it was.
    IF @Stay IS NULL
       AND (SELECT COUNT(*) FROM deleted d WHERE (EXISTS (SELECT 1 FROM Billing..tbBillDailyBill b WHERE b.IDNum = d.IDNum) OR EXISTS (SELECT 1 FROM Billing..tbBillConsolidationLine l WHERE l.OPDNum = d.IDNum))) > 1
       AND (SUBSTRING(COLUMNS_UPDATED(), (COLUMNPROPERTY(OBJECT_ID(N'dbo.tbOutPatient'), N'IDNum', 'ColumnId') - 1) / 8 + 1, 1)
                & POWER(2, (COLUMNPROPERTY(OBJECT_ID(N'dbo.tbOutPatient'), N'IDNum', 'ColumnId') - 1) % 8) <> 0
            OR SUBSTRING(COLUMNS_UPDATED(), (COLUMNPROPERTY(OBJECT_ID(N'dbo.tbOutPatient'), N'HospNum', 'ColumnId') - 1) / 8 + 1, 1)
                & POWER(2, (COLUMNPROPERTY(OBJECT_ID(N'dbo.tbOutPatient'), N'HospNum', 'ColumnId') - 1) % 8) <> 0)
        SELECT TOP 1 @Stay = d.IDNum, @Removed = 0
          FROM deleted d
         WHERE (EXISTS (SELECT 1 FROM Billing..tbBillDailyBill b WHERE b.IDNum = d.IDNum) OR EXISTS (SELECT 1 FROM Billing..tbBillConsolidationLine l WHERE l.OPDNum = d.IDNum))
           AND NOT EXISTS (SELECT 1 FROM inserted i
                            WHERE i.IDNum = d.IDNum
                              AND CAST((SELECT x.* FROM inserted x WHERE x.IDNum = d.IDNum FOR XML RAW, BINARY BASE64) AS VARBINARY(MAX))
                                  = CAST((SELECT y.* FROM deleted y WHERE y.IDNum = d.IDNum FOR XML RAW, BINARY BASE64) AS VARBINARY(MAX)));
    IF @Stay IS NOT NULL
    BEGIN
        SET @Message = CASE WHEN @Removed = 1 THEN CONCAT(N'Visit ', @Stay, N' has lines in the ledger: it is not removed.')
                            ELSE CONCAT(N'Visit ', @Stay, N' has lines in the ledger: its number and its patient are not changed.') END;
        THROW 50000, @Message, 1;
    END;
END;
GO

-- A senior citizen's or PWD's discount follows the charges it was worked on: a bill whose standing
-- discount was saved on other charges (Billing's fn_StaleSeniorDiscount) does not close, whichever
-- way it is closed, until the discount is computed again; nor does one whose discount was worked
-- from another account's rates than the bill is under now (fn_StaleAccountDiscount).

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
    -- A discount worked from an account's rates stands while the bill is under that account
    -- (Billing's fn_StaleAccountDiscount).
    DECLARE @Rated VARCHAR(5) = (SELECT TOP 1 Billing.dbo.fn_StaleAccountDiscount(i.IDNum)
                                   FROM inserted i JOIN deleted d ON d.IDNum = i.IDNum
                                  WHERE d.BillingDate IS NULL AND i.BillingDate IS NOT NULL
                                    AND Billing.dbo.fn_StaleAccountDiscount(i.IDNum) IS NOT NULL);
    IF @Rated IS NOT NULL
    BEGIN
        DECLARE @RatedMessage NVARCHAR(400) = CONCAT(N'The ', @Rated,
                                                     N' discount was computed at the rates of another account than the bill is under now. Compute the discount again (Compute Discount) before closing the bill.');
        THROW 50000, @RatedMessage, 1;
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
    -- A discount worked from an account's rates stands while the bill is under that account
    -- (Billing's fn_StaleAccountDiscount).
    DECLARE @Rated VARCHAR(5) = (SELECT TOP 1 Billing.dbo.fn_StaleAccountDiscount(i.IDNum)
                                   FROM inserted i JOIN deleted d ON d.IDNum = i.IDNum
                                  WHERE d.BillingDate IS NULL AND i.BillingDate IS NOT NULL
                                    AND Billing.dbo.fn_StaleAccountDiscount(i.IDNum) IS NOT NULL);
    IF @Rated IS NOT NULL
    BEGIN
        DECLARE @RatedMessage NVARCHAR(400) = CONCAT(N'The ', @Rated,
                                                     N' discount was computed at the rates of another account than the bill is under now. Compute the discount again (Compute Discount) before closing the bill.');
        THROW 50000, @RatedMessage, 1;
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
