-- The case category ('A' to 'D') of a stay's saved PhilHealth estimate; no row when none was saved.
-- @IDNum VARCHAR(15)
SELECT CaseCategory AS CaseType
  FROM tbMedPHICEstimate
 WHERE IDNum = @IDNum AND CaseCategory <> ''
 ORDER BY CASE BenefitGroup WHEN 'RB' THEN 1 WHEN 'DM' THEN 2 WHEN 'XL' THEN 3 WHEN 'OR' THEN 4 ELSE 5 END
 LIMIT 1;
