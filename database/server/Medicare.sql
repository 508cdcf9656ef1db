-- The objects of Medicare that this program adds to the suite. Run once per server (and again after
-- an upgrade of the program); a table the suite already has is left as it is. The PhilHealth estimate
-- (tbMedPHICEstimate and vwMedPHICEstimate) is made by Billing.sql, whose HMO/Comp share rule reads it.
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

-- A stay's hospital charges per PhilHealth benefit category ('1' room and board, '2' drugs and
-- medicines, '3' x-ray, laboratory and others, '4' operating room), each net of its adjustments and,
-- for a senior citizen or PWD, of the VAT exemption and the discount, a package deal's lines at its
-- price shared over its items' categories (Billing's fn_PHICActualCharges, so Billing.sql runs
-- first): PhilHealth comes after both. No row for a category the stay has no charge of.
CREATE OR ALTER PROCEDURE dbo.Medic_LoadActualCharges
    @IDNum VARCHAR(15)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT Category, Amount
      FROM Billing.dbo.fn_PHICActualCharges(@IDNum)
     WHERE Category IS NOT NULL AND Amount IS NOT NULL
     ORDER BY Category;
END;
GO

-- Brings a stay's saved PhilHealth estimate in line with its ledger (run when its discount is saved):
-- each category's actual charges become what the ledger leaves of it (Billing's fn_PHICActualCharges:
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
      JOIN (SELECT g.BenefitGroup, c.Amount
              FROM (VALUES ('RB', '1'), ('DM', '2'), ('XL', '3'), ('OR', '4')) g (BenefitGroup, Category)
              JOIN Billing.dbo.fn_PHICActualCharges(@IDNum) c ON c.Category = g.Category) a
        ON a.BenefitGroup = e.BenefitGroup
     WHERE e.IDNum = @IDNum AND e.DoctorID = '' AND a.Amount IS NOT NULL;
END;
GO
