-- In-patient screen: text messages requested for patients; another system sends them.
CREATE TABLE tbOutgoingSMS (
    MessageID    INTEGER      NOT NULL PRIMARY KEY,
    SenderName   VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    CellNum      VARCHAR(20)  COLLATE TSQL NOT NULL,
    EmployeeCode VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '',
    PatientName  VARCHAR(150) COLLATE TSQL NOT NULL DEFAULT '',
    RequestDate  DATETIME     NOT NULL,
    SentDate     DATETIME
);

-- Finder lists: the name and hospital-number indexes hold every column the list procedures read
-- (sp_Billing_LoadInPatients, sp_Billing_LoadOutPatients, sp_Billing_LoadMasterPatients), so that a
-- search walks the indexes without fetching table rows. Each replaces the narrower index it extends.
CREATE INDEX ixMasterNameList ON tbMaster (LastName, FirstName, MiddleName, HospNum);
DROP INDEX ixMasterName;
CREATE INDEX ixPatientHospNumList ON tbPatient (HospNum, AdmDate, IDNum, BillingDate, DcrDate, AccountNum, RoomID);
DROP INDEX ixPatientHospNum;
CREATE INDEX ixOutPatientHospNumList ON tbOutPatient (HospNum, AdmDate, IDNum, BillingDate, DcrDate, AccountNum);
DROP INDEX ixOutPatientHospNum;
