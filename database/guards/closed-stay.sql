-- A closed stay: an admission ('I') or a visit ('O') whose billing date is set, its bill closed until
-- it is recalled. Every rule of a closed bill (the guards, the functions and procedures, `check`, the
-- reports) reads this one view by the stay's number. A view of the connection, since it reads
-- Patient_Data for the other databases' rules; created when the connection opens, before any
-- upgrade step or routine runs. database/server/Billing.sql has the server's (dbo.vwBillClosedStay).
CREATE TEMP VIEW vwBillClosedStay (IDNum, PatientType) AS
SELECT IDNum, 'I' FROM Patient_Data.tbPatient WHERE BillingDate IS NOT NULL
UNION ALL
SELECT IDNum, 'O' FROM Patient_Data.tbOutPatient WHERE BillingDate IS NOT NULL;
