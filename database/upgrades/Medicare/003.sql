-- A stay's PhilHealth estimate as it stands against the ledger now, read wherever the estimate is
-- shown or printed: each hospital category's benefit is capped at what the ledger holds of the
-- category (Billing fn_PHICActualCharge: after a senior citizen's or PWD's discount, a package at its
-- price; nothing when no charge of it is left), its actual charges are those of now, and the
-- patient's share as saved (the clerk may type it) within what the benefit leaves of them. The
-- doctors' rows read as saved.
CREATE VIEW vwMedPHICEstimate AS
SELECT IDNum, BenefitGroup, DoctorID,
       CASE WHEN Category IS NULL THEN ActualCharges ELSE Actual END AS ActualCharges,
       CASE WHEN Category IS NULL THEN Benefit ELSE max(0, min(Benefit, Actual)) END AS Benefit,
       CASE WHEN Category IS NULL THEN PatientShare
            ELSE max(0, min(PatientShare, round(Actual - max(0, min(Benefit, Actual)), 4))) END AS PatientShare,
       CaseCategory, MemberType, UserID, TransDate
  FROM (SELECT E.*, CASE WHEN E.Category IS NOT NULL THEN coalesce(fn_PHICActualCharge(E.IDNum, E.Category), 0) END AS Actual
          FROM (SELECT T.*,
                       CASE WHEN T.DoctorID = '' THEN CASE T.BenefitGroup WHEN 'RB' THEN '1' WHEN 'DM' THEN '2'
                                                                          WHEN 'XL' THEN '3' WHEN 'OR' THEN '4' END END AS Category
                  FROM tbMedPHICEstimate T) E);
