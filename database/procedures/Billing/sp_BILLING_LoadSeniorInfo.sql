-- Whether an admission or an out-patient visit counts the patient as a senior-citizen card holder.
-- @IDNum VARCHAR(15)
SELECT SeniorCitizen FROM Patient_Data.tbPatient2 WHERE IDNum = @IDNum
UNION ALL
SELECT SeniorCitizen FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum;
