-- A doctor's PhilHealth estimate follows his fee as the hospital's categories follow theirs: each
-- doctor's benefit is capped at what the ledger now holds of his fee after his share of a senior
-- citizen's or PWD's discount (Billing fn_PHICDoctorFee; nothing when his fee is reversed or was
-- never charged), his actual charges are that fee, and the patient's share as saved within what the
-- benefit leaves of it.
DROP VIEW vwMedPHICEstimate;
CREATE VIEW vwMedPHICEstimate AS
SELECT IDNum, BenefitGroup, DoctorID,
       CASE WHEN Capped = 1 THEN Actual ELSE ActualCharges END AS ActualCharges,
       CASE WHEN Capped = 1 THEN max(0, min(Benefit, Actual)) ELSE Benefit END AS Benefit,
       CASE WHEN Capped = 1 THEN max(0, min(PatientShare, round(Actual - max(0, min(Benefit, Actual)), 4))) ELSE PatientShare END
           AS PatientShare,
       CaseCategory, MemberType, UserID, TransDate
  FROM (SELECT E.*,
               CASE WHEN E.Category IS NOT NULL OR E.DoctorID <> '' THEN 1 ELSE 0 END AS Capped,
               CASE WHEN E.Category IS NOT NULL THEN coalesce(fn_PHICActualCharge(E.IDNum, E.Category), 0)
                    WHEN E.DoctorID <> '' THEN coalesce(fn_PHICDoctorFee(E.IDNum, E.DoctorID), 0) END AS Actual
          FROM (SELECT T.*,
                       CASE WHEN T.DoctorID = '' THEN CASE T.BenefitGroup WHEN 'RB' THEN '1' WHEN 'DM' THEN '2'
                                                                          WHEN 'XL' THEN '3' WHEN 'OR' THEN '4' END END AS Category
                  FROM tbMedPHICEstimate T) E);
