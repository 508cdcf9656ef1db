-- Records the package of a stay: an admission's in tbPatient2, an out-patient visit's on the visit.
-- @PackageID VARCHAR(15)
-- @IDNum VARCHAR(15)
INSERT OR IGNORE INTO Patient_Data.tbPatient2 (IDNum)
SELECT IDNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum;
UPDATE Patient_Data.tbPatient2 SET PackageID = @PackageID WHERE IDNum = @IDNum;
UPDATE Patient_Data.tbOutPatient SET PackageID = @PackageID WHERE IDNum = @IDNum;
