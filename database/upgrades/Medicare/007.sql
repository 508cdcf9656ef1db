-- A stay's estimates read through fn_MedPHICEstimates, which works the stay's actual charges once for
-- all its rows: joined per estimate row, fn_PHICActualCharges was worked again for each row. The view
-- reads the function once per stay with estimates; its amounts are expressions, as they were.
DROP VIEW vwMedPHICEstimate;
CREATE VIEW vwMedPHICEstimate AS
SELECT s.IDNum, x.BenefitGroup, x.DoctorID, x.ActualCharges + 0 AS ActualCharges, x.Benefit + 0 AS Benefit,
       x.PatientShare + 0 AS PatientShare, x.CaseCategory, x.MemberType, x.UserID, x.TransDate
  FROM (SELECT DISTINCT IDNum FROM tbMedPHICEstimate) s
 CROSS JOIN fn_MedPHICEstimates(s.IDNum) x;
