-- Medicare: PhilHealth rates, claim forms and the benefit estimate of each stay.

-- Benefit ceilings per case category ('A' to 'D') and member type.
CREATE TABLE tbMedRates (
    Category     VARCHAR(1) COLLATE TSQL NOT NULL,
    Type         VARCHAR(2) COLLATE TSQL NOT NULL,
    RoomAndBoard MONEY      NOT NULL DEFAULT 0,   -- per day
    Drugs        MONEY      NOT NULL DEFAULT 0,
    Others       MONEY      NOT NULL DEFAULT 0,
    ORCeiling    MONEY      NOT NULL DEFAULT 0,
    PRIMARY KEY (Category, Type)
);

-- Claim form 1 submitted for an admission.
CREATE TABLE tbMedForm1 (
    IDNum         VARCHAR(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    HospNum       VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    PHICNumber    VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    MemberType    VARCHAR(5)  COLLATE TSQL NOT NULL DEFAULT '',
    SubmittedDate DATETIME,
    UserID        VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT ''
);

-- Processing milestones of a claim; Form1UserID is filled once form 1 was received.
CREATE TABLE tbQualityObjective (
    IDNum       VARCHAR(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    Form1UserID VARCHAR(20) COLLATE TSQL,
    Form1Date   DATETIME
);

-- The estimated PhilHealth benefit of a stay, one line per benefit group ('RB' room and board,
-- 'DM' drugs and medicines, 'XL' x-ray, laboratory and others, 'OR' operating room, 'PF' professional
-- fee of a doctor in DoctorID), with the actual charges it was computed from.
CREATE TABLE tbMedPHICEstimate (
    IDNum         VARCHAR(15) COLLATE TSQL NOT NULL,
    BenefitGroup  VARCHAR(2)  COLLATE TSQL NOT NULL,
    DoctorID      VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    ActualCharges MONEY       NOT NULL DEFAULT 0,
    Benefit       MONEY       NOT NULL DEFAULT 0,
    CaseCategory  VARCHAR(1)  COLLATE TSQL NOT NULL DEFAULT '',
    MemberType    VARCHAR(5)  COLLATE TSQL NOT NULL DEFAULT '',
    UserID        VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate     DATETIME    NOT NULL,
    PRIMARY KEY (IDNum, BenefitGroup, DoctorID)
);
