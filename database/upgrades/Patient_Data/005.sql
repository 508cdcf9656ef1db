-- The discharged admissions in the order of their discharge, with the columns a list of discharges
-- reads, so that such a list walks this index (already in its order) and looks up each admission's
-- kept balance, instead of reading every stay's balance and sorting what it keeps.
CREATE INDEX ixPatientDischargeList ON tbPatient (DcrDate, IDNum, HospNum, AdmDate, AccountNum) WHERE DcrDate IS NOT NULL;
