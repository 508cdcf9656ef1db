-- Finder lists: the name and hospital-number indexes hold every column the list procedures read
-- (sp_Billing_LoadInPatients, sp_Billing_LoadOutPatients, sp_Billing_LoadMasterPatients), so that a
-- search walks the indexes without fetching table rows. Each replaces the narrower index it extends.
CREATE INDEX ixMasterNameList ON tbMaster (LastName, FirstName, MiddleName, HospNum);
DROP INDEX ixMasterName;
CREATE INDEX ixPatientHospNumList ON tbPatient (HospNum, AdmDate, IDNum, BillingDate, DcrDate, AccountNum, RoomID);
DROP INDEX ixPatientHospNum;
CREATE INDEX ixOutPatientHospNumList ON tbOutPatient (HospNum, AdmDate, IDNum, BillingDate, DcrDate, AccountNum);
DROP INDEX ixOutPatientHospNum;
