-- @IDNum VARCHAR(15)
-- RETURNS TABLE (BenefitGroup VARCHAR(2) COLLATE TSQL, DoctorID VARCHAR(15) COLLATE TSQL, ActualCharges MONEY, Benefit MONEY, PatientShare MONEY, CaseCategory VARCHAR(1) COLLATE TSQL, MemberType VARCHAR(5) COLLATE TSQL, UserID VARCHAR(20) COLLATE TSQL, TransDate DATETIME)
-- A stay's PhilHealth estimates as vwMedPHICEstimate gives them, one row per stored estimate: a
-- category's estimate ('RB', 'DM', 'XL', 'OR') and a doctor's ('PF' naming him) capped at the actual
-- charges (fn_PHICActualCharges) of the category or of his fee, which are then its ActualCharges; any
-- other row as stored. The actual charges are worked once for all the stay's rows.
WITH actual AS MATERIALIZED (
    -- The amount kept as an expression: a column of money would store a whole REAL as an INTEGER.
    SELECT Category, DoctorID, Amount + 0 AS Amount FROM fn_PHICActualCharges(?1)
)
SELECT BenefitGroup, DoctorID,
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
                  FROM Medicare.tbMedPHICEstimate T
                 WHERE T.IDNum = ?1) E
          LEFT JOIN actual A
            ON CASE WHEN E.Category IS NOT NULL THEN A.Category = E.Category
                    ELSE E.DoctorID <> '' AND A.Category IS NULL AND A.DoctorID = E.DoctorID END)
 ORDER BY BenefitGroup, DoctorID
