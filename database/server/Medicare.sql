-- The objects of Medicare that this program adds to the suite. Run once per server (and again after
-- an upgrade of the program); a table the suite already has is left as it is.
USE Medicare;
GO
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO

IF OBJECT_ID(N'dbo.tbMedMemberType', N'U') IS NULL
CREATE TABLE dbo.tbMedMemberType (
    Code        VARCHAR(2)  NOT NULL CONSTRAINT PK_tbMedMemberType PRIMARY KEY,
    Description VARCHAR(60) NOT NULL DEFAULT ''
);
GO

-- The estimated PhilHealth benefit kept per stay, benefit group and doctor.
IF OBJECT_ID(N'dbo.tbMedPHICEstimate', N'U') IS NULL
CREATE TABLE dbo.tbMedPHICEstimate (
    IDNum         VARCHAR(15) NOT NULL,
    BenefitGroup  VARCHAR(2)  NOT NULL,
    DoctorID      VARCHAR(15) NOT NULL DEFAULT '',
    ActualCharges MONEY       NOT NULL DEFAULT 0,
    Benefit       MONEY       NOT NULL DEFAULT 0,
    CaseCategory  VARCHAR(1)  NOT NULL DEFAULT '',
    MemberType    VARCHAR(5)  NOT NULL DEFAULT '',
    UserID        VARCHAR(20) NOT NULL DEFAULT '',
    TransDate     DATETIME    NOT NULL,
    PatientShare  MONEY       NOT NULL DEFAULT 0,
    CONSTRAINT PK_tbMedPHICEstimate PRIMARY KEY (IDNum, BenefitGroup, DoctorID)
);
GO

-- A stay's hospital charges per PhilHealth benefit category ('1' room and board, '2' drugs and
-- medicines, '3' x-ray, laboratory and others, '4' operating room), each net of its adjustments and,
-- for a senior citizen or PWD, of the VAT exemption and the discount, a package deal's lines at its
-- price shared over its items' categories (Billing's fn_PHICActualCharge, so Billing.sql runs
-- first): PhilHealth comes after both. No row for a category the stay has no charge of.
CREATE OR ALTER PROCEDURE dbo.Medic_LoadActualCharges
    @IDNum VARCHAR(15)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT Category, Amount
      FROM (SELECT c.Category, Billing.dbo.fn_PHICActualCharge(@IDNum, c.Category) AS Amount
              FROM (VALUES ('1'), ('2'), ('3'), ('4')) c (Category)) x
     WHERE Amount IS NOT NULL
     ORDER BY Category;
END;
GO

-- Brings a stay's saved PhilHealth estimate in line with its ledger (run when its discount is saved):
-- each category's actual charges become what the ledger leaves of it (Billing's fn_PHICActualCharge:
-- after a senior citizen's or PWD's VAT exemption and discount, a package at its price), PhilHealth's
-- share is never above them and the patient's share is the rest. A category the stay has no charge
-- of keeps its row as saved; the doctors' rows are not touched.
CREATE OR ALTER PROCEDURE dbo.Medic_FollowEstimateToCharges
    @IDNum VARCHAR(15)
AS
BEGIN
    SET NOCOUNT ON;
    UPDATE e
       SET ActualCharges = a.Amount,
           Benefit = CASE WHEN e.Benefit > a.Amount THEN CASE WHEN a.Amount > 0 THEN a.Amount ELSE 0 END
                          WHEN e.Benefit < 0 THEN 0 ELSE e.Benefit END,
           PatientShare = a.Amount - CASE WHEN e.Benefit > a.Amount THEN CASE WHEN a.Amount > 0 THEN a.Amount ELSE 0 END
                                          WHEN e.Benefit < 0 THEN 0 ELSE e.Benefit END
      FROM dbo.tbMedPHICEstimate e
      JOIN (SELECT g.BenefitGroup, Billing.dbo.fn_PHICActualCharge(@IDNum, g.Category) AS Amount
              FROM (VALUES ('RB', '1'), ('DM', '2'), ('XL', '3'), ('OR', '4')) g (BenefitGroup, Category)) a
        ON a.BenefitGroup = e.BenefitGroup
     WHERE e.IDNum = @IDNum AND e.DoctorID = '' AND a.Amount IS NOT NULL;
END;
GO

-- A stay's PhilHealth estimate as it stands against the ledger now, read wherever the estimate is
-- shown or printed: each hospital category's benefit capped at what the ledger holds of the category
-- (Billing's fn_PHICActualCharge; nothing when no charge of it is left), its actual charges those of
-- now, and the patient's share as saved within what the benefit leaves of them. The doctors' rows
-- read as saved.
CREATE OR ALTER VIEW dbo.vwMedPHICEstimate AS
SELECT E.IDNum, E.BenefitGroup, E.DoctorID,
       CASE WHEN c.Category IS NULL THEN E.ActualCharges ELSE a.Actual END AS ActualCharges,
       CASE WHEN c.Category IS NULL THEN E.Benefit ELSE b.Capped END AS Benefit,
       CASE WHEN c.Category IS NULL THEN E.PatientShare
            WHEN E.PatientShare <= 0 OR a.Actual - b.Capped <= 0 THEN 0
            WHEN E.PatientShare > a.Actual - b.Capped THEN a.Actual - b.Capped ELSE E.PatientShare END AS PatientShare,
       E.CaseCategory, E.MemberType, E.UserID, E.TransDate
  FROM dbo.tbMedPHICEstimate E
 CROSS APPLY (SELECT CASE WHEN E.DoctorID = '' THEN CASE E.BenefitGroup WHEN 'RB' THEN '1' WHEN 'DM' THEN '2'
                                                                          WHEN 'XL' THEN '3' WHEN 'OR' THEN '4' END END AS Category) c
 CROSS APPLY (SELECT CASE WHEN c.Category IS NULL THEN NULL
                          ELSE ISNULL(Billing.dbo.fn_PHICActualCharge(E.IDNum, c.Category), 0) END AS Actual) a
 CROSS APPLY (SELECT CASE WHEN a.Actual IS NULL THEN NULL WHEN E.Benefit <= 0 OR a.Actual <= 0 THEN 0
                          WHEN E.Benefit > a.Actual THEN a.Actual ELSE E.Benefit END AS Capped) b;
GO
