-- The master-file status of a patient ('B' blocklisted) and the zip code of the master record.
-- @HospNum VARCHAR(15)
SELECT PatientStatus, ZipCode FROM Patient_Data.tbMaster WHERE HospNum = @HospNum;
