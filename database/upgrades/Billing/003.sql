-- Promissory notes: the co-maker build file keeps each person's names apart, the street and
-- barangay, the relationship to the patient, the employer and remarks. Name and Address stay as
-- the joined forms the notes copy; rows already on file keep them and get their parts.
ALTER TABLE tbParsCoMaker ADD COLUMN LastName        VARCHAR(50)  COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbParsCoMaker ADD COLUMN FirstName       VARCHAR(50)  COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbParsCoMaker ADD COLUMN MiddleName      VARCHAR(50)  COLLATE TSQL;
ALTER TABLE tbParsCoMaker ADD COLUMN Barangay        VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbParsCoMaker ADD COLUMN Relationship    VARCHAR(50)  COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbParsCoMaker ADD COLUMN EmployerName    VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbParsCoMaker ADD COLUMN EmployerAddress VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbParsCoMaker ADD COLUMN EmployerTelNo   VARCHAR(30)  COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbParsCoMaker ADD COLUMN Remarks         VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbParsCoMaker ADD COLUMN UserID          VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '';
UPDATE tbParsCoMaker SET LastName = Name, Barangay = Address WHERE LastName = '' AND Barangay = '';
CREATE INDEX ixCoMakerLastName ON tbParsCoMaker (LastName, FirstName);
