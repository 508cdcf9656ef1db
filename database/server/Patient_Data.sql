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
