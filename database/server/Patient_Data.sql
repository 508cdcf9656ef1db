-- The objects of Patient_Data that this program adds to the suite. Run once per server (and again
-- after an upgrade of the program); a table the suite already has is left as it is.
USE Patient_Data;
GO
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO

-- The history of an admission's account settings, kept whatever saves them. Kind 'B': the cash-basis
-- flag changed; 'C': a cost centre was closed or reopened. ClosedCentres lists the centres closed
-- after the change.
IF OBJECT_ID(N'dbo.tbPatientAccountHistory', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbPatientAccountHistory (
        HistoryID     INT IDENTITY(1, 1) NOT NULL CONSTRAINT PK_tbPatientAccountHistory PRIMARY KEY,
        IDNum         VARCHAR(15)  NOT NULL,
        Kind          VARCHAR(1)   NOT NULL CHECK (Kind IN ('B', 'C')),
        ChangeDate    DATETIME     NOT NULL,
        CashBasis     BIT          NOT NULL DEFAULT 0,
        ClosedCentres VARCHAR(200) NOT NULL DEFAULT '',
        CreditLine    MONEY        NOT NULL DEFAULT 0,
        Remarks       VARCHAR(500) NOT NULL DEFAULT ''
    );
    CREATE INDEX ixPatientAccountHistory ON dbo.tbPatientAccountHistory (IDNum, ChangeDate);
END;
GO

CREATE OR ALTER VIEW dbo.vwPatientClosedCentres AS
SELECT IDNum,
       RTRIM(CASE WHEN Okeyph = 0 THEN 'PH ' ELSE '' END + CASE WHEN okeyct = 0 THEN 'CT ' ELSE '' END
           + CASE WHEN okeyhs = 0 THEN 'HS ' ELSE '' END + CASE WHEN okeylab = 0 THEN 'LAB ' ELSE '' END
           + CASE WHEN okeynu = 0 THEN 'NU ' ELSE '' END + CASE WHEN okeypt = 0 THEN 'PT ' ELSE '' END
           + CASE WHEN okeycs = 0 THEN 'CS ' ELSE '' END + CASE WHEN okeyultra = 0 THEN 'US ' ELSE '' END
           + CASE WHEN okeyxray = 0 THEN 'XR ' ELSE '' END + CASE WHEN okeyau = 0 THEN 'AU ' ELSE '' END
           + CASE WHEN okeyrts = 0 THEN 'RTS' ELSE '' END) AS ClosedCentres
  FROM dbo.tbPatient;
GO

-- A row of history for each admission whose cash-basis flag or a cost centre's OK flag changed,
-- whichever station changed it.
CREATE OR ALTER TRIGGER dbo.trPatientAccountHistory ON dbo.tbPatient AFTER UPDATE
AS
BEGIN
    SET NOCOUNT ON;
    IF UPDATE(cashbasis)
        INSERT INTO dbo.tbPatientAccountHistory (IDNum, Kind, ChangeDate, CashBasis, ClosedCentres, CreditLine, Remarks)
        SELECT i.IDNum, 'B', GETDATE(), ISNULL(i.cashbasis, 0), v.ClosedCentres, ISNULL(i.CreditLine, 0), ISNULL(i.Remarks, '')
          FROM inserted i
          JOIN deleted d ON d.IDNum = i.IDNum
          JOIN dbo.vwPatientClosedCentres v ON v.IDNum = i.IDNum
         WHERE EXISTS (SELECT i.cashbasis EXCEPT SELECT d.cashbasis);
    IF UPDATE(Okeyph) OR UPDATE(okeyct) OR UPDATE(okeyhs) OR UPDATE(okeylab) OR UPDATE(okeynu) OR UPDATE(okeypt)
       OR UPDATE(okeycs) OR UPDATE(okeyultra) OR UPDATE(okeyxray) OR UPDATE(okeyau) OR UPDATE(okeyrts)
        INSERT INTO dbo.tbPatientAccountHistory (IDNum, Kind, ChangeDate, CashBasis, ClosedCentres, CreditLine, Remarks)
        SELECT i.IDNum, 'C', GETDATE(), ISNULL(i.cashbasis, 0), v.ClosedCentres, ISNULL(i.CreditLine, 0), ISNULL(i.Remarks, '')
          FROM inserted i
          JOIN deleted d ON d.IDNum = i.IDNum
          JOIN dbo.vwPatientClosedCentres v ON v.IDNum = i.IDNum
         WHERE EXISTS (SELECT i.Okeyph, i.okeyct, i.okeyhs, i.okeylab, i.okeynu, i.okeypt, i.okeycs, i.okeyultra, i.okeyxray, i.okeyau, i.okeyrts
                       EXCEPT
                       SELECT d.Okeyph, d.okeyct, d.okeyhs, d.okeylab, d.okeynu, d.okeypt, d.okeycs, d.okeyultra, d.okeyxray, d.okeyau, d.okeyrts);
END;
GO

-- The admissions by the day their bill was closed and by the day they came in, and the visits not
-- yet discharged: the reports of a day or a month and the census of the open visits find their stays
-- through these, however long the hospital's history.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tbPatient') AND name = N'ixPatientBilled')
    CREATE INDEX ixPatientBilled ON dbo.tbPatient (BillingDate);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tbPatient') AND name = N'ixPatientAdmitted')
    CREATE INDEX ixPatientAdmitted ON dbo.tbPatient (AdmDate);
GO
-- A plain index (the open visits first: DcrDate null sorts first), not a filtered one: a filtered
-- index refuses the writes of a station whose session settings differ from the script's.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tbOutPatient') AND name = N'ixOutPatientOpen')
    CREATE INDEX ixOutPatientOpen ON dbo.tbOutPatient (DcrDate, AdmDate, IDNum);
GO

-- How a typed hospital password (OPDPassword, ReceivablePassword) becomes the key
-- sp_Billing_HospitalPasswordMatches compares: for one kept as a salted hash, the iteration count and
-- the salt (hex); for one kept in the suite's own form or not at all, 0 and ''. Never the stored value.
-- No row without the hospital's settings.
CREATE OR ALTER PROCEDURE dbo.sp_Billing_HospitalPasswordSalt
    @Which VARCHAR(20)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT CASE WHEN p.a = 0 OR p.b = 0 THEN 0 ELSE ISNULL(TRY_CAST(LEFT(p.s, p.a - 1) AS INT), 0) END AS HashIterations,
           CASE WHEN p.a = 0 OR p.b = 0 THEN '' ELSE SUBSTRING(p.s, p.a + 1, p.b - p.a - 1) END AS PasswordSalt
      FROM dbo.tbHospitalInfo
     CROSS APPLY (SELECT CASE @Which WHEN 'OPDPassword' THEN OPDPassword WHEN 'ReceivablePassword' THEN ReceivablePassword END AS v) k
     CROSS APPLY (SELECT CASE WHEN LEFT(k.v, 14) = 'pbkdf2-sha256$' THEN SUBSTRING(k.v, 15, 400) ELSE '' END AS s) r
     CROSS APPLY (SELECT CHARINDEX('$', r.s) AS a, CHARINDEX('$', r.s, CHARINDEX('$', r.s) + 1) AS b, r.s AS s) p;
END;
GO

-- Whether a typed hospital password (OPDPassword, ReceivablePassword; both in their exact letter case)
-- is the stored one: Matches 1 or 0, never the stored value. The key is the typed text, or for a
-- password kept as a salted hash its stored form derived with sp_Billing_HospitalPasswordSalt's count
-- and salt. An empty stored value or key matches nothing. No row without the hospital's settings.
CREATE OR ALTER PROCEDURE dbo.sp_Billing_HospitalPasswordMatches
    @Which VARCHAR(20),
    @PasswordKey VARCHAR(200)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT CAST(CASE WHEN LTRIM(RTRIM(ISNULL(k.v, ''))) = '' OR ISNULL(@PasswordKey, '') = '' THEN 0
                     WHEN LEFT(k.v, 14) = 'pbkdf2-sha256$' THEN CASE WHEN LOWER(k.v) = LOWER(@PasswordKey) THEN 1 ELSE 0 END
                     WHEN CAST(k.v AS VARBINARY(400)) = CAST(@PasswordKey AS VARBINARY(400)) THEN 1
                     ELSE 0 END AS BIT) AS Matches
      FROM dbo.tbHospitalInfo
     CROSS APPLY (SELECT CASE @Which WHEN 'OPDPassword' THEN OPDPassword WHEN 'ReceivablePassword' THEN ReceivablePassword END AS v) k;
END;
GO
