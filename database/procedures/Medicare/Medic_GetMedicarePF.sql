-- @IDNum VARCHAR(15)
-- @DoctorID VARCHAR(15)
-- PhilHealth's estimated share of a doctor's professional fee on a stay, within what the ledger holds
-- of his fee now (vwMedPHICEstimate); no row when none was estimated.
SELECT Benefit AS Amount, ActualCharges
  FROM vwMedPHICEstimate
 WHERE IDNum = @IDNum AND BenefitGroup = 'PF' AND DoctorID = @DoctorID;
