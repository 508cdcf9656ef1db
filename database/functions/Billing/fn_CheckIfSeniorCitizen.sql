-- @IDNum VARCHAR(15)
-- 1 when the admission or the out-patient visit is marked as a senior citizen's, else 0.
SELECT CASE WHEN EXISTS (SELECT 1 FROM Patient_Data.tbPatient2 WHERE IDNum = ?1 AND SeniorCitizen = 1)
              OR EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient WHERE IDNum = ?1 AND SeniorCitizen = 1)
            THEN 1 ELSE 0 END
