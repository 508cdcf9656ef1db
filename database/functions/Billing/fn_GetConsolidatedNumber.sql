-- @IDNum VARCHAR(15)
-- The admission number the out-patient visit's bill was consolidated into; empty or NULL when none.
SELECT AdmNum FROM Patient_Data.tbOutPatient WHERE IDNum = ?1
