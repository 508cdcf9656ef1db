-- What a closed bill's statements print besides its ledger lines, on the suite's SQL Server: the
-- same rule the embedded engine keeps with database/guards/closed-bill-records.sql. A closed bill (an
-- admission or visit whose billing date is set) takes no change of its split over the company
-- accounts, the companies' adjustments, the HMO and company shares, the PhilHealth estimate, the
-- discount details, its footer or what its statements read of its discharge notice, from any writer, until it
-- is recalled. A refused change raises the ledger's
-- message (THROW: the writer's transaction ends with it, and the writer's own rollback finds nothing
-- left to undo).
--
-- Run once on the server, after Billing.sql and Medicare.sql.
USE Billing;
GO

-- The split over the company accounts.
CREATE OR ALTER TRIGGER dbo.trClosedBillParsMultipleCompanyMaster ON dbo.tbParsMultipleCompanyMaster
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1
                 FROM (SELECT IDNum FROM inserted UNION ALL SELECT IDNum FROM deleted) x
                WHERE EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = x.IDNum))
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
END;
GO

-- The adjustments of the companies' shares.
CREATE OR ALTER TRIGGER dbo.trClosedBillParsMultipleAdjustment ON dbo.tbParsMultipleAdjustment
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1
                 FROM (SELECT IDNum FROM inserted UNION ALL SELECT IDNum FROM deleted) x
                WHERE EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = x.IDNum))
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
END;
GO

-- The HMO and company shares.
CREATE OR ALTER TRIGGER dbo.trClosedBillBillHMOCharges ON dbo.tbBillHMOCharges
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1
                 FROM (SELECT IDNum FROM inserted UNION ALL SELECT IDNum FROM deleted) x
                WHERE EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = x.IDNum))
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
END;
GO

-- The discount details.
CREATE OR ALTER TRIGGER dbo.trClosedBillBillDiscountDetails ON dbo.tbBillDiscountDetails
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1
                 FROM (SELECT IDNum FROM inserted UNION ALL SELECT IDNum FROM deleted) x
                WHERE EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = x.IDNum))
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
END;
GO

-- The footer its statements print (the remarks and the users who wrote them).
CREATE OR ALTER TRIGGER dbo.trClosedBillBillFooter ON dbo.tbBillFooter
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1
                 FROM (SELECT IDNum FROM inserted UNION ALL SELECT IDNum FROM deleted) x
                WHERE EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = x.IDNum))
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
END;
GO

-- The senior citizen's discount details.
CREATE OR ALTER TRIGGER dbo.trClosedBillBillSeniorDiscountDetails ON dbo.tbBillSeniorDiscountDetails
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1
                 FROM (SELECT IDNum, RevenueID, Gross, VATExempt, Discount FROM inserted
                       UNION ALL SELECT IDNum, RevenueID, Gross, VATExempt, Discount FROM deleted) x
                WHERE EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = x.IDNum)
                  -- The senior-citizen form fills what a closed bill lacks from what it records already:
                  -- a senior-citizen discount detail copied once per department, or, with none, the
                  -- ledger's total of the senior-citizen discount lines.
                  AND NOT EXISTS (SELECT 1
                                   WHERE NOT EXISTS (SELECT 1 FROM deleted)
                                   AND (SELECT count(*) FROM dbo.tbBillSeniorDiscountDetails s
                                         WHERE s.IDNum = x.IDNum AND s.RevenueID = x.RevenueID) = 1
                                   AND (EXISTS (SELECT 1 FROM dbo.tbBillDiscountDetails d
                                                 WHERE d.IDNum = x.IDNum AND d.DiscountType = 'CF' AND d.RevenueID = x.RevenueID
                                                   AND EXISTS (SELECT d.Gross, d.VATExempt, d.Discount
                                                               INTERSECT SELECT x.Gross, x.VATExempt, x.Discount))
                                        OR (x.RevenueID = 'CF' AND x.Gross = 0 AND x.VATExempt = 0
                                            AND (SELECT count(*) FROM dbo.tbBillSeniorDiscountDetails s WHERE s.IDNum = x.IDNum) = 1
                                            AND NOT EXISTS (SELECT 1 FROM dbo.tbBillDiscountDetails d
                                                             WHERE d.IDNum = x.IDNum AND d.DiscountType = 'CF')
                                            AND EXISTS (SELECT 1 FROM dbo.tbBillDailyBill b
                                                         WHERE b.IDNum = x.IDNum AND b.RevenueID = 'CF' AND b.DrCr = 'C'
                                                        HAVING SUM(b.Amount) = x.Discount)))))
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
END;
GO

USE Medicare;
GO

-- The PhilHealth estimate.
CREATE OR ALTER TRIGGER dbo.trClosedBillMedPHICEstimate ON dbo.tbMedPHICEstimate
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1
                 FROM (SELECT IDNum FROM inserted UNION ALL SELECT IDNum FROM deleted) x
                WHERE EXISTS (SELECT 1 FROM Billing.dbo.vwBillClosedStay c WHERE c.IDNum = x.IDNum))
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
END;
GO

USE Billing;
GO

-- The package records: the package's items and summary rows its statement prints.
CREATE OR ALTER TRIGGER dbo.trClosedBillPackage_Transaction ON dbo.tbPackage_Transaction
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1
                 FROM (SELECT IDNum FROM inserted UNION ALL SELECT IDNum FROM deleted) x
                WHERE EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = x.IDNum))
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
END;
GO

-- What each save of a senior citizen's or PWD's discount was worked on, and its lines (the stay's
-- through their save): the statements know a discount of doctors' fees alone by the save its basis
-- records.
CREATE OR ALTER TRIGGER dbo.trClosedBillDiscountBasis ON dbo.tbBillDiscountBasis
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1
                 FROM (SELECT IDNum FROM inserted UNION ALL SELECT IDNum FROM deleted) x
                WHERE EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = x.IDNum))
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
END;
GO

CREATE OR ALTER TRIGGER dbo.trClosedBillDiscountBasisLine ON dbo.tbBillDiscountBasisLine
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1
                 FROM (SELECT BasisID FROM inserted UNION ALL SELECT BasisID FROM deleted) x
                 JOIN dbo.tbBillDiscountBasis b ON b.BasisID = x.BasisID
                WHERE EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = b.IDNum))
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
END;
GO

USE Patient_Data;
GO

-- The stay's package (its name heads the statements) and its paying account: a closed bill keeps
-- both, whether or not the bill is split over company accounts.
CREATE OR ALTER TRIGGER dbo.trClosedBillPatient2Package ON dbo.tbPatient2
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1
                 FROM inserted i
                 FULL JOIN deleted d ON d.IDNum = i.IDNum
                WHERE ISNULL(i.PackageID, '') <> ISNULL(d.PackageID, '')
                  AND EXISTS (SELECT 1 FROM Billing.dbo.vwBillClosedStay c WHERE c.IDNum IN (i.IDNum, d.IDNum) AND c.PatientType = 'I'))
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
END;
GO

CREATE OR ALTER TRIGGER dbo.trClosedBillPatientAccount ON dbo.tbPatient
AFTER UPDATE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1
                 FROM inserted i
                 JOIN deleted d ON d.IDNum = i.IDNum
                WHERE d.BillingDate IS NOT NULL AND ISNULL(i.AccountNum, '') <> ISNULL(d.AccountNum, ''))
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
END;
GO

-- What a closed admission may still change of its own row: its close and recall, its discharge, the
-- account settings no paper of a closed bill reads (the cost centres, cash basis, the PhilHealth
-- exclusion), the text message sent at its close, its control number while it has none, and its
-- remark once, to the revocation of its admission clearance (the embedded guard's closed_stay_column).
-- Every other column this program reads of it is held, compared byte for byte.
CREATE OR ALTER TRIGGER dbo.trClosedBillPatientHeld ON dbo.tbPatient
AFTER UPDATE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1
                 FROM deleted d
                 JOIN inserted i ON i.IDNum = d.IDNum
                WHERE d.BillingDate IS NOT NULL
                  AND (CAST((SELECT x.IDNum, x.HospNum, x.AdmDate, x.RoomID, x.AccountNum, x.AttendingDoctor1, x.ServiceID, x.PatientClass,
                                    x.CreditLine, x.GuarantorName, x.GuarantorAddress, x.GuarantorTelNumber, x.GuarantorEmployer
                               FROM inserted x WHERE x.IDNum = d.IDNum FOR XML RAW, BINARY BASE64) AS VARBINARY(MAX))
                       <> CAST((SELECT y.IDNum, y.HospNum, y.AdmDate, y.RoomID, y.AccountNum, y.AttendingDoctor1, y.ServiceID, y.PatientClass,
                                       y.CreditLine, y.GuarantorName, y.GuarantorAddress, y.GuarantorTelNumber, y.GuarantorEmployer
                                  FROM deleted y WHERE y.IDNum = d.IDNum FOR XML RAW, BINARY BASE64) AS VARBINARY(MAX))
                       OR (ISNULL(d.ControlNum, '') <> ''
                           AND CAST(ISNULL(i.ControlNum, '') AS VARBINARY(MAX)) <> CAST(d.ControlNum AS VARBINARY(MAX)))
                       OR (CAST(ISNULL(i.Remarks, '') AS VARBINARY(MAX)) <> CAST(ISNULL(d.Remarks, '') AS VARBINARY(MAX))
                           AND NOT (CHARINDEX('OKEYNA', ISNULL(d.Remarks, '') COLLATE Latin1_General_BIN2) = 0
                                    AND CHARINDEX('OKEYNA' + i.IDNum + ' ', ISNULL(i.Remarks, '') COLLATE Latin1_General_BIN2) = 1))))
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
END;
GO

CREATE OR ALTER TRIGGER dbo.trClosedBillOutPatientAccount ON dbo.tbOutPatient
AFTER UPDATE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1
                 FROM inserted i
                 JOIN deleted d ON d.IDNum = i.IDNum
                WHERE d.BillingDate IS NOT NULL
                  AND (ISNULL(i.AccountNum, '') <> ISNULL(d.AccountNum, '') OR ISNULL(i.PackageID, '') <> ISNULL(d.PackageID, '')))
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
END;
GO

USE Billing;
GO

-- The revenue codes a closed bill's statements read (fn_StayRevenueCodes): kept by the close, let go
-- by the recall, never changed; no code is kept for an open stay, and a closed stay's are not removed.
CREATE OR ALTER TRIGGER dbo.trClosedBillClosedRevenueCode ON dbo.tbBillClosedRevenueCode
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1 FROM inserted) AND EXISTS (SELECT 1 FROM deleted)
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
    IF EXISTS (SELECT 1 FROM deleted x
                WHERE EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = x.IDNum))
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
    IF EXISTS (SELECT 1 FROM inserted x
                WHERE NOT EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = x.IDNum))
        THROW 50000, N'A stay''s revenue codes are kept by its close.', 1;
END;
GO

-- So the room rates a closed admission's papers read (fn_StayRoomRates).
CREATE OR ALTER TRIGGER dbo.trClosedBillClosedRoomRate ON dbo.tbBillClosedRoomRate
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1 FROM inserted) AND EXISTS (SELECT 1 FROM deleted)
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
    IF EXISTS (SELECT 1 FROM deleted x
                WHERE EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = x.IDNum AND c.PatientType = 'I'))
        THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
    IF EXISTS (SELECT 1 FROM inserted x
                WHERE NOT EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = x.IDNum AND c.PatientType = 'I'))
        THROW 50000, N'A stay''s room rates are kept by its close.', 1;
END;
GO

USE Station;
GO

-- What a closed admission's statements read of its discharge notice: the time it was billed up to
-- and the hourly rate beyond it (Update Billed Info writes both). The nurses' stations keep the rest
-- of the notice; only a write of those two reads the stay.
CREATE OR ALTER TRIGGER dbo.trClosedBillNurseDischargeNotice ON dbo.tbNurseDischargeNotice
AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1
                 FROM inserted i
                 FULL JOIN deleted d ON d.IDNum = i.IDNum
                WHERE ISNULL(CONVERT(VARCHAR(23), i.BillUpTo, 121), '') <> ISNULL(CONVERT(VARCHAR(23), d.BillUpTo, 121), '')
                   OR ISNULL(i.HourlyRate, 0) <> ISNULL(d.HourlyRate, 0))
        IF EXISTS (SELECT 1
                     FROM inserted i
                     FULL JOIN deleted d ON d.IDNum = i.IDNum
                    WHERE (ISNULL(CONVERT(VARCHAR(23), i.BillUpTo, 121), '') <> ISNULL(CONVERT(VARCHAR(23), d.BillUpTo, 121), '')
                           OR ISNULL(i.HourlyRate, 0) <> ISNULL(d.HourlyRate, 0))
                      AND EXISTS (SELECT 1 FROM Billing.dbo.vwBillClosedStay c
                                   WHERE c.IDNum IN (i.IDNum, d.IDNum) AND c.PatientType = 'I'))
            THROW 50000, N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.', 1;
END;
GO
