-- The in-patient finder by name: each admission carries a copy of its patient's name, kept by the
-- triggers below in the same transaction as every change of an admission's hospital number and of a
-- patient's name, number or row, so that a name search walks one index of the admissions (already in
-- the list's order) instead of probing the admissions of every patient of that name. An admission
-- without a patient row has no copy (NULL) and is found by no name, as in a join with tbMaster.
ALTER TABLE tbPatient ADD COLUMN ListLastName   VARCHAR(50) COLLATE TSQL;
ALTER TABLE tbPatient ADD COLUMN ListFirstName  VARCHAR(50) COLLATE TSQL;
ALTER TABLE tbPatient ADD COLUMN ListMiddleName VARCHAR(50) COLLATE TSQL;
UPDATE tbPatient
   SET (ListLastName, ListFirstName, ListMiddleName) =
       (SELECT m.LastName, m.FirstName, m.MiddleName FROM tbMaster m WHERE m.HospNum = tbPatient.HospNum);
CREATE INDEX ixPatientNameList ON tbPatient (ListLastName, ListFirstName, ListMiddleName, AdmDate, IDNum, BillingDate,
                                             DcrDate, AccountNum, HospNum, RoomID);

CREATE TRIGGER trPatientNameOnAdmission AFTER INSERT ON tbPatient
BEGIN
    UPDATE tbPatient
       SET (ListLastName, ListFirstName, ListMiddleName) =
           (SELECT m.LastName, m.FirstName, m.MiddleName FROM tbMaster m WHERE m.HospNum = NEW.HospNum)
     WHERE IDNum = NEW.IDNum;
END;
CREATE TRIGGER trPatientNameOnAdmissionMoved AFTER UPDATE OF HospNum ON tbPatient
BEGIN
    UPDATE tbPatient
       SET (ListLastName, ListFirstName, ListMiddleName) =
           (SELECT m.LastName, m.FirstName, m.MiddleName FROM tbMaster m WHERE m.HospNum = NEW.HospNum)
     WHERE IDNum = NEW.IDNum;
END;
CREATE TRIGGER trPatientNameOnMasterAdded AFTER INSERT ON tbMaster
BEGIN
    UPDATE tbPatient
       SET (ListLastName, ListFirstName, ListMiddleName) = (NEW.LastName, NEW.FirstName, NEW.MiddleName)
     WHERE HospNum = NEW.HospNum;
END;
CREATE TRIGGER trPatientNameOnMasterChanged AFTER UPDATE OF HospNum, LastName, FirstName, MiddleName ON tbMaster
BEGIN
    UPDATE tbPatient
       SET (ListLastName, ListFirstName, ListMiddleName) =
           (SELECT m.LastName, m.FirstName, m.MiddleName FROM tbMaster m WHERE m.HospNum = tbPatient.HospNum)
     WHERE HospNum = OLD.HospNum OR HospNum = NEW.HospNum;
END;
CREATE TRIGGER trPatientNameOnMasterRemoved AFTER DELETE ON tbMaster
BEGIN
    UPDATE tbPatient
       SET (ListLastName, ListFirstName, ListMiddleName) = (NULL, NULL, NULL)
     WHERE HospNum = OLD.HospNum;
END;
