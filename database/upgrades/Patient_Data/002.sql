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

-- Accounts: a stay's guarantor, and the master file's family, employer, contact, SSS/GSIS number and
-- barangay captain.
ALTER TABLE tbPatient ADD COLUMN GuarantorName      VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbPatient ADD COLUMN GuarantorAddress   VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbPatient ADD COLUMN GuarantorTelNumber VARCHAR(30)  COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbPatient ADD COLUMN GuarantorEmployer  VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbMaster ADD COLUMN SSSGSIS             VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbMaster ADD COLUMN BarangayCaptain     VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbMaster ADD COLUMN SpouseName          VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbMaster ADD COLUMN SpouseAddress       VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbMaster ADD COLUMN SpouseTelNumber     VARCHAR(30)  COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbMaster ADD COLUMN FatherName          VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbMaster ADD COLUMN FatherAddress       VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbMaster ADD COLUMN FatherTelNumber     VARCHAR(30)  COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbMaster ADD COLUMN MotherName          VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbMaster ADD COLUMN MotherAddress       VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbMaster ADD COLUMN MotherTelNumber     VARCHAR(30)  COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbMaster ADD COLUMN EmployerName        VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbMaster ADD COLUMN EmployerAddress     VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbMaster ADD COLUMN EmployerTelNumber   VARCHAR(30)  COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbMaster ADD COLUMN ContactName         VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbMaster ADD COLUMN ContactAddress      VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbMaster ADD COLUMN ContactTelNumber    VARCHAR(30)  COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbMaster ADD COLUMN ContactRelationship VARCHAR(30)  COLLATE TSQL NOT NULL DEFAULT '';
-- Accounts: the person responsible for an out-patient visit's account.
ALTER TABLE tbOutPatient ADD COLUMN GuarantorName     VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbOutPatient ADD COLUMN GuarantorAddress  VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbOutPatient ADD COLUMN GuarantorTelNum   VARCHAR(30)  COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbOutPatient ADD COLUMN GuarantorEmployer VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbOutPatient ADD COLUMN EmployerAddress   VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '';

-- Out-patient screen: the visit's second and third doctor.
ALTER TABLE tbOutPatient ADD COLUMN DoctorID2 VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbOutPatient ADD COLUMN DoctorID3 VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '';
