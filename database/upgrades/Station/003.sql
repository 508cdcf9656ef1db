-- In-patient account tabs: what the HBPS tab shows of a discharge notice. RecordStatus is the
-- sheet's state at billing: 'P' pending (the sheet may be printed or revoked), 'S' sheet sent,
-- 'R' revoked, 'F' final; empty while the notice is not ready for billing.
ALTER TABLE tbNurseDischargeNotice ADD COLUMN RecordStatus   VARCHAR(1)   COLLATE TSQL;
ALTER TABLE tbNurseDischargeNotice ADD COLUMN OrderedDate    DATETIME;
ALTER TABLE tbNurseDischargeNotice ADD COLUMN BilledDate     DATETIME;
ALTER TABLE tbNurseDischargeNotice ADD COLUMN OperationDate  DATETIME;
ALTER TABLE tbNurseDischargeNotice ADD COLUMN Nurse          VARCHAR(100) COLLATE TSQL;
ALTER TABLE tbNurseDischargeNotice ADD COLUMN MedicalFees    VARCHAR(500) COLLATE TSQL;
ALTER TABLE tbNurseDischargeNotice ADD COLUMN FinalDiagnosis VARCHAR(500) COLLATE TSQL;
ALTER TABLE tbNurseDischargeNotice ADD COLUMN Procedures     VARCHAR(500) COLLATE TSQL;
ALTER TABLE tbNurseDischargeNotice ADD COLUMN Remarks        VARCHAR(1000) COLLATE TSQL;
UPDATE tbNurseDischargeNotice
   SET RecordStatus = CASE WHEN Status = 'R' THEN 'R' WHEN HBPSStatus >= 2 THEN 'F' WHEN HBPSStatus = 1 THEN 'S' ELSE 'P' END;
