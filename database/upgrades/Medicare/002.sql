-- Statements: the PhilHealth member's address as the claim form gives it (the member may not be the
-- patient).
ALTER TABLE tbMedForm1 ADD COLUMN MemAddress VARCHAR(200) COLLATE TSQL;
