-- @IDNum VARCHAR(15)
-- The out-patient visits consolidated into an admission; no row when there are none.
SELECT o.IDNum, o.HospNum, o.AdmNum
  FROM Patient_Data.tbOutPatient o
 WHERE o.AdmNum = @IDNum AND @IDNum <> '';
