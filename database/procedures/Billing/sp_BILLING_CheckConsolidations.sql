-- @IDNum VARCHAR(15)
-- The admission an out-patient visit's bill was consolidated into; no row when it was not.
SELECT IDNum, HospNum, AdmNum
  FROM Patient_Data.tbOutPatient
 WHERE IDNum = @IDNum AND IFNULL(AdmNum, '') <> '';
