-- PhilHealth estimate: the hospital's settings of the doctors' benefit (one row). DoctorBenefitLimit
-- is the most a surgeon or anesthesiologist with a recorded fee receives from the pools, and a
-- surgeon's share without one (an anesthesiologist's is 0.3 times it); it starts at the surgeons'
-- pool, 16,000.00.
CREATE TABLE tbCoBenefitSetting (
    RowID              INTEGER NOT NULL PRIMARY KEY DEFAULT 1 CHECK (RowID = 1),
    DoctorBenefitLimit MONEY   NOT NULL DEFAULT 16000 CHECK (DoctorBenefitLimit >= 0)
);
INSERT INTO tbCoBenefitSetting (RowID, DoctorBenefitLimit) VALUES (1, 16000);
