-- @IDNum VARCHAR(15)
-- @DoctorID VARCHAR(15)
-- PhilHealth's estimated share of a doctor's professional fee on a stay; no row when none was estimated.
SELECT Benefit AS Amount, ActualCharges
  FROM tbMedPHICEstimate
 WHERE IDNum = @IDNum AND BenefitGroup = 'PF' AND DoctorID = @DoctorID;
