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

-- A stay's hospital charges per PhilHealth benefit category of their revenue codes ('1' room and
-- board, '2' drugs and medicines, '3' x-ray, laboratory and others, '4' operating room), each net of
-- its adjustments and, for a senior citizen or PWD, of the VAT exemption and the discount
-- (Billing's fn_PHICActualCharge, so Billing.sql runs first): PhilHealth comes after both. No row
-- when the stay has no such charge.
CREATE OR ALTER PROCEDURE dbo.Medic_LoadActualCharges
    @IDNum VARCHAR(15)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT r.MedicareType AS Category, Billing.dbo.fn_PHICActualCharge(@IDNum, r.MedicareType) AS Amount
      FROM Billing..tbBillDailyBill b
      JOIN Build_File..tbCoRevenueCode r ON r.RevenueID = b.RevenueID
     WHERE b.IDNum = @IDNum AND b.DrCr = 'D' AND r.MedicareType IN ('1', '2', '3', '4')
     GROUP BY r.MedicareType
     ORDER BY r.MedicareType;
END;
GO
