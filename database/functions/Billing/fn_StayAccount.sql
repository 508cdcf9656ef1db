-- @IDNum VARCHAR(15)
-- The account an admission or visit is billed to now ('' for a personal account); no stay gives NULL.
SELECT coalesce((SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = ?1),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = ?1))
