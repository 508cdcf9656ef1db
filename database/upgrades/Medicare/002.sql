-- Statements: the PhilHealth member's address as the claim form gives it (the member may not be the
-- patient).
ALTER TABLE tbMedForm1 ADD COLUMN MemAddress VARCHAR(200) COLLATE TSQL;

-- Benefit estimate window: the PhilHealth member types, the member case type on the claim form
-- ('O', 'I', 'C', 'D' for the cases A to D) and the patient's share of each estimate line.
CREATE TABLE tbMedMemberType (
    Code        VARCHAR(2)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Description VARCHAR(60) COLLATE TSQL NOT NULL DEFAULT ''
);
ALTER TABLE tbMedForm1 ADD COLUMN MemberCaseType VARCHAR(1) COLLATE TSQL;
ALTER TABLE tbMedPHICEstimate ADD COLUMN PatientShare MONEY NOT NULL DEFAULT 0;
UPDATE tbMedPHICEstimate SET PatientShare = ActualCharges - Benefit;
