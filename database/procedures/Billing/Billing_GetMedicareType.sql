-- The PhilHealth membership type of an admission; no row when it has none.
-- @IDNum VARCHAR(15)
SELECT PHICMemberType AS MedicareType FROM Patient_Data.tbPatient2
WHERE IDNum = @IDNum AND ifnull(PHICMemberType, '') <> '';
