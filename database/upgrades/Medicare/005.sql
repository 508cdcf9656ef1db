-- The patient's share of a saved PhilHealth estimate is what the ledger now holds of its category (or
-- of the doctor's fee) less the capped benefit: charges posted or reversed after the estimate was
-- saved move it, as they move the actual charges.
DROP VIEW vwMedPHICEstimate;
CREATE VIEW vwMedPHICEstimate AS
SELECT IDNum, BenefitGroup, DoctorID,
       CASE WHEN Capped = 1 THEN Actual ELSE ActualCharges END AS ActualCharges,
       CASE WHEN Capped = 1 THEN max(0, min(Benefit, Actual)) ELSE Benefit END AS Benefit,
       CASE WHEN Capped = 1 THEN max(0, round(Actual - max(0, min(Benefit, Actual)), 4)) ELSE PatientShare END AS PatientShare,
       CaseCategory, MemberType, UserID, TransDate
  FROM (SELECT E.*,
               CASE WHEN E.Category IS NOT NULL OR E.DoctorID <> '' THEN 1 ELSE 0 END AS Capped,
               CASE WHEN E.Category IS NOT NULL THEN coalesce(fn_PHICActualCharge(E.IDNum, E.Category), 0)
                    WHEN E.DoctorID <> '' THEN coalesce(fn_PHICDoctorFee(E.IDNum, E.DoctorID), 0) END AS Actual
          FROM (SELECT T.*,
                       CASE WHEN T.DoctorID = '' THEN CASE T.BenefitGroup WHEN 'RB' THEN '1' WHEN 'DM' THEN '2'
                                                                          WHEN 'XL' THEN '3' WHEN 'OR' THEN '4' END END AS Category
                  FROM tbMedPHICEstimate T) E);
