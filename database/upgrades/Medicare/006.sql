-- A stay's actual charges are worked once per estimate row (Billing fn_PHICActualCharges, a table
-- function) and read as columns: the view called fn_PHICActualCharge once for each use of the
-- figure, several times per row, each a pass over the stay's sales.
DROP VIEW vwMedPHICEstimate;
CREATE VIEW vwMedPHICEstimate AS
SELECT IDNum, BenefitGroup, DoctorID,
       CASE WHEN Capped = 1 THEN Actual ELSE ActualCharges END AS ActualCharges,
       CASE WHEN Capped = 1 THEN max(0, min(Benefit, Actual)) ELSE Benefit END AS Benefit,
       CASE WHEN Capped = 1 THEN max(0, round(Actual - max(0, min(Benefit, Actual)), 4)) ELSE PatientShare END AS PatientShare,
       CaseCategory, MemberType, UserID, TransDate
  FROM (SELECT E.*,
               CASE WHEN E.Category IS NOT NULL OR E.DoctorID <> '' THEN 1 ELSE 0 END AS Capped,
               CASE WHEN E.Category IS NOT NULL OR E.DoctorID <> '' THEN coalesce(A.Amount, 0) END AS Actual
          FROM (SELECT T.*,
                       CASE WHEN T.DoctorID = '' THEN CASE T.BenefitGroup WHEN 'RB' THEN '1' WHEN 'DM' THEN '2'
                                                                          WHEN 'XL' THEN '3' WHEN 'OR' THEN '4' END END AS Category
                  FROM tbMedPHICEstimate T) E
          LEFT JOIN fn_PHICActualCharges(E.IDNum) A
            ON CASE WHEN E.Category IS NOT NULL THEN A.Category = E.Category
                    ELSE E.DoctorID <> '' AND A.Category IS NULL AND A.DoctorID = E.DoctorID END);
