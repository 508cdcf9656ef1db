-- The finder's name indexes in the list's whole order: last name, first name, then the newest stay
-- first. A name search then reads its rows in the order it shows them and sorts none of them; the
-- middle name, a prefix filter only, follows the date.
DROP INDEX ixPatientNameList;
CREATE INDEX ixPatientNameList ON tbPatient (ListLastName, ListFirstName, AdmDate DESC, ListMiddleName, IDNum, BillingDate,
                                             DcrDate, AccountNum, HospNum, RoomID);
DROP INDEX ixOutPatientNameList;
CREATE INDEX ixOutPatientNameList ON tbOutPatient (ListLastName, ListFirstName, AdmDate DESC, ListMiddleName, IDNum, BillingDate,
                                                   DcrDate, AccountNum, HospNum);
