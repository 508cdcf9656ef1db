-- The out-patient finder by name, as the in-patient one (004.sql): each visit carries a copy of its
-- patient's name, kept by the triggers below in the same transaction as every change of a visit's
-- hospital number and of a patient's name, number or row, so that a name search walks one index of
-- the visits (already in the list's order) instead of probing the visits of every patient of that
-- name. A visit without a patient row has no copy (NULL) and is found by no name, as in a join.
ALTER TABLE tbOutPatient ADD COLUMN ListLastName   VARCHAR(50) COLLATE TSQL;
ALTER TABLE tbOutPatient ADD COLUMN ListFirstName  VARCHAR(50) COLLATE TSQL;
ALTER TABLE tbOutPatient ADD COLUMN ListMiddleName VARCHAR(50) COLLATE TSQL;
UPDATE tbOutPatient
   SET (ListLastName, ListFirstName, ListMiddleName) =
       (SELECT m.LastName, m.FirstName, m.MiddleName FROM tbMaster m WHERE m.HospNum = tbOutPatient.HospNum);
CREATE INDEX ixOutPatientNameList ON tbOutPatient (ListLastName, ListFirstName, ListMiddleName, AdmDate, IDNum, BillingDate,
                                                   DcrDate, AccountNum, HospNum);

CREATE TRIGGER trOutPatientNameOnVisit AFTER INSERT ON tbOutPatient
BEGIN
    UPDATE tbOutPatient
       SET (ListLastName, ListFirstName, ListMiddleName) =
           (SELECT m.LastName, m.FirstName, m.MiddleName FROM tbMaster m WHERE m.HospNum = NEW.HospNum)
     WHERE IDNum = NEW.IDNum;
END;
CREATE TRIGGER trOutPatientNameOnVisitMoved AFTER UPDATE OF HospNum ON tbOutPatient
BEGIN
    UPDATE tbOutPatient
       SET (ListLastName, ListFirstName, ListMiddleName) =
           (SELECT m.LastName, m.FirstName, m.MiddleName FROM tbMaster m WHERE m.HospNum = NEW.HospNum)
     WHERE IDNum = NEW.IDNum;
END;
CREATE TRIGGER trOutPatientNameOnMasterAdded AFTER INSERT ON tbMaster
BEGIN
    UPDATE tbOutPatient
       SET (ListLastName, ListFirstName, ListMiddleName) = (NEW.LastName, NEW.FirstName, NEW.MiddleName)
     WHERE HospNum = NEW.HospNum;
END;
CREATE TRIGGER trOutPatientNameOnMasterChanged AFTER UPDATE OF HospNum, LastName, FirstName, MiddleName ON tbMaster
BEGIN
    UPDATE tbOutPatient
       SET (ListLastName, ListFirstName, ListMiddleName) =
           (SELECT m.LastName, m.FirstName, m.MiddleName FROM tbMaster m WHERE m.HospNum = tbOutPatient.HospNum)
     WHERE HospNum = OLD.HospNum OR HospNum = NEW.HospNum;
END;
CREATE TRIGGER trOutPatientNameOnMasterRemoved AFTER DELETE ON tbMaster
BEGIN
    UPDATE tbOutPatient
       SET (ListLastName, ListFirstName, ListMiddleName) = (NULL, NULL, NULL)
     WHERE HospNum = OLD.HospNum;
END;
