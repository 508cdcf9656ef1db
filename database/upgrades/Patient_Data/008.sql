-- The admissions by the day their bill was closed and by the day they came in, and the visits not
-- yet discharged: the reports of a day or a month, and the census of the open visits, find their
-- stays through these and read as many as they show, however long the hospital's history.
CREATE INDEX ixPatientBilled ON tbPatient (BillingDate);
CREATE INDEX ixPatientAdmitted ON tbPatient (AdmDate);
CREATE INDEX ixOutPatientOpen ON tbOutPatient (AdmDate, IDNum) WHERE DcrDate IS NULL;
