-- Brings a stay's saved PhilHealth estimate in line with its ledger (run when its discount is saved):
-- each category's actual charges become what the ledger leaves of it (Billing fn_PHICActualCharges, read
-- once: after a senior citizen's or PWD's VAT exemption and discount, a package at its price), PhilHealth's
-- share is never above them and the patient's share is the rest. A category the stay has no charge
-- of keeps its row as saved; the doctors' rows are not touched.
-- @IDNum VARCHAR(15)
WITH actual AS MATERIALIZED (
    SELECT g.BenefitGroup, a.Amount
      FROM (SELECT 'RB' AS BenefitGroup, '1' AS Category UNION ALL SELECT 'DM', '2'
            UNION ALL SELECT 'XL', '3' UNION ALL SELECT 'OR', '4') g
      LEFT JOIN fn_PHICActualCharges(@IDNum) a ON a.Category = g.Category
)
UPDATE tbMedPHICEstimate
   SET ActualCharges = (SELECT a.Amount FROM actual a WHERE a.BenefitGroup = tbMedPHICEstimate.BenefitGroup),
       Benefit = max(0, min(Benefit, (SELECT a.Amount FROM actual a WHERE a.BenefitGroup = tbMedPHICEstimate.BenefitGroup))),
       PatientShare = (SELECT a.Amount FROM actual a WHERE a.BenefitGroup = tbMedPHICEstimate.BenefitGroup)
                      - max(0, min(Benefit, (SELECT a.Amount FROM actual a WHERE a.BenefitGroup = tbMedPHICEstimate.BenefitGroup)))
 WHERE IDNum = @IDNum AND DoctorID = ''
   AND BenefitGroup IN (SELECT BenefitGroup FROM actual WHERE Amount IS NOT NULL);
