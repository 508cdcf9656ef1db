-- accounts: the patient's master-file status ('B' blocklisted).
ALTER TABLE tbMaster ADD COLUMN PatientStatus VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT '';
