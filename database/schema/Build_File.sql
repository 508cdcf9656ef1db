-- Build_File: the hospital's code tables (revenue codes, rooms, doctors, companies, packages, exams).

-- Revenue codes: the charge categories. DrCr 'D' hospital charge, 'P' professional fee, 'C' credit;
-- LGRP the ledger group ('H' hospital bill, 'F' professional fee, 'D' discount, 'S' settlement).
CREATE TABLE tbCoRevenueCode (
    RevenueID       VARCHAR(5)   COLLATE TSQL NOT NULL PRIMARY KEY,
    Revenue         VARCHAR(60)  COLLATE TSQL NOT NULL,
    DrCr            VARCHAR(1)   COLLATE TSQL NOT NULL DEFAULT 'D',
    LGRP            VARCHAR(1)   COLLATE TSQL NOT NULL DEFAULT 'H',
    WithItems       VARCHAR(1)   COLLATE TSQL NOT NULL DEFAULT 'N',   -- 'Y': charged by item
    SearchInventory BIT          NOT NULL DEFAULT 0,
    LocationID      VARCHAR(5)   COLLATE TSQL,
    ACode           VARCHAR(10)  COLLATE TSQL NOT NULL DEFAULT '',
    ARCode          VARCHAR(10)  COLLATE TSQL NOT NULL DEFAULT '',
    ARAdjustCode    VARCHAR(10)  COLLATE TSQL NOT NULL DEFAULT '',
    IsVATable       BIT          NOT NULL DEFAULT 1,
    Active          BIT          NOT NULL DEFAULT 1
);

-- Exams of the ancillary departments (RevenueID 'XR', 'LB', 'US', 'CT', 'AU', 'PT', 'NU', 'PA', 'HS',
-- 'EL'), priced per room rate class A to H.
CREATE TABLE tbCoExam (
    RevenueID   VARCHAR(5)   COLLATE TSQL NOT NULL,
    ExamID      VARCHAR(20)  COLLATE TSQL NOT NULL,
    Description VARCHAR(100) COLLATE TSQL NOT NULL,
    RateA MONEY NOT NULL DEFAULT 0, RateB MONEY NOT NULL DEFAULT 0, RateC MONEY NOT NULL DEFAULT 0,
    RateD MONEY NOT NULL DEFAULT 0, RateE MONEY NOT NULL DEFAULT 0, RateF MONEY NOT NULL DEFAULT 0,
    RateG MONEY NOT NULL DEFAULT 0, RateH MONEY NOT NULL DEFAULT 0,
    -- Readers' professional fees of the exam, by fee class.
    ProfFeeA MONEY NOT NULL DEFAULT 0, ProfFeeB MONEY NOT NULL DEFAULT 0, ProfFeeC MONEY NOT NULL DEFAULT 0,
    ProfFeeD MONEY NOT NULL DEFAULT 0, ProfFeeE MONEY NOT NULL DEFAULT 0,
    Active      BIT NOT NULL DEFAULT 1,
    PRIMARY KEY (RevenueID, ExamID)
);
CREATE INDEX ixExamDescription ON tbCoExam (RevenueID, Description);

-- Sections of a department (revenue code), under which its exams are grouped.
CREATE TABLE tbCoSection (
    RevenueID   VARCHAR(5)   COLLATE TSQL NOT NULL,
    SectionID   VARCHAR(10)  COLLATE TSQL NOT NULL,
    Description VARCHAR(60)  COLLATE TSQL NOT NULL DEFAULT '',
    PRIMARY KEY (RevenueID, SectionID)
);

-- Other revenue items of a section (supplies, room-side services, fees), priced per rate class.
CREATE TABLE tbCoOtherRevenue (
    RevenueID    VARCHAR(5)   COLLATE TSQL NOT NULL,
    ItemID       VARCHAR(20)  COLLATE TSQL NOT NULL,
    OtherRevenue VARCHAR(100) COLLATE TSQL NOT NULL,
    RateA MONEY NOT NULL DEFAULT 0, RateB MONEY NOT NULL DEFAULT 0, RateC MONEY NOT NULL DEFAULT 0,
    RateD MONEY NOT NULL DEFAULT 0, RateE MONEY NOT NULL DEFAULT 0, RateF MONEY NOT NULL DEFAULT 0,
    RateG MONEY NOT NULL DEFAULT 0, RateH MONEY NOT NULL DEFAULT 0,
    Active       BIT NOT NULL DEFAULT 1,
    PRIMARY KEY (RevenueID, ItemID)
);
CREATE INDEX ixOtherRevenueDescription ON tbCoOtherRevenue (RevenueID, OtherRevenue);

-- Rooms, their accommodation and their rate class (the letter that picks RateA to RateH).
CREATE TABLE tbCoAccomodation (
    AccomodationID VARCHAR(5)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Accomodation   VARCHAR(60) COLLATE TSQL NOT NULL
);
CREATE TABLE tbCoRoomClass (
    RoomClassID VARCHAR(1)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Description VARCHAR(60) COLLATE TSQL NOT NULL
);
CREATE TABLE tbCoStation (
    StationID   VARCHAR(5)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Station     VARCHAR(60) COLLATE TSQL NOT NULL
);
CREATE TABLE tbCoRoom (
    RoomID            VARCHAR(10) COLLATE TSQL NOT NULL PRIMARY KEY,
    AccomodationID    VARCHAR(5)  COLLATE TSQL NOT NULL,
    RoomClassID       VARCHAR(1)  COLLATE TSQL NOT NULL,
    StationID         VARCHAR(5)  COLLATE TSQL NOT NULL DEFAULT '',
    RoomRate          MONEY       NOT NULL DEFAULT 0,
    Beds              INTEGER     NOT NULL DEFAULT 1,
    SurgicalFee       MONEY       NOT NULL DEFAULT 0,
    AnesthesiologyFee MONEY       NOT NULL DEFAULT 0,
    Active            BIT         NOT NULL DEFAULT 1
);

-- Medical services (departments of care) an admission is under.
CREATE TABLE tbCoService (
    ServiceID   VARCHAR(5)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Description VARCHAR(60) COLLATE TSQL NOT NULL
);

-- Zip codes with their town and province.
CREATE TABLE tbCoAddress (
    ZipCode  VARCHAR(10) COLLATE TSQL NOT NULL PRIMARY KEY,
    Town     VARCHAR(60) COLLATE TSQL,
    Province VARCHAR(60) COLLATE TSQL
);
CREATE INDEX ixAddressTown ON tbCoAddress (Town);

CREATE TABLE tbCoReligion (
    ReligionID  VARCHAR(5)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Religion    VARCHAR(60) COLLATE TSQL NOT NULL
);
CREATE TABLE tbCoNationality (
    NationalityID VARCHAR(5)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Nationality   VARCHAR(60) COLLATE TSQL NOT NULL
);
CREATE TABLE tbCoCivilStatus (
    CivilStatusID VARCHAR(5)  COLLATE TSQL NOT NULL PRIMARY KEY,
    CivilStatus   VARCHAR(30) COLLATE TSQL NOT NULL
);

-- Guarantor accounts: companies and HMOs. Status 'A' active (exact), anything else inactive.
CREATE TABLE tbCoBusinessClass (
    Code        VARCHAR(5)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Description VARCHAR(60) COLLATE TSQL
);
CREATE TABLE tbCoCompany (
    AccountNum    VARCHAR(15)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Company       VARCHAR(100) COLLATE TSQL NOT NULL,
    Class         VARCHAR(5)   COLLATE TSQL,
    IsHMO         BIT          NOT NULL DEFAULT 0,
    Status        VARCHAR(1)   NOT NULL DEFAULT 'A',
    Address       VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '',
    ContactPerson VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    TelNo         VARCHAR(30)  COLLATE TSQL NOT NULL DEFAULT '',
    CreditLimit   MONEY        NOT NULL DEFAULT 0
);
CREATE INDEX ixCompanyName ON tbCoCompany (Company);

-- Doctors and their bills (professional fees to pick from).
CREATE TABLE tbCoDoctor (
    DoctorID           VARCHAR(15)  COLLATE TSQL NOT NULL PRIMARY KEY,
    LastName           VARCHAR(50)  COLLATE TSQL NOT NULL,
    FirstName          VARCHAR(50)  COLLATE TSQL NOT NULL DEFAULT '',
    MiddleName         VARCHAR(50)  COLLATE TSQL NOT NULL DEFAULT '',
    Specialization     VARCHAR(60)  COLLATE TSQL NOT NULL DEFAULT '',
    PHICAccreditation  VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '',
    IsResident         BIT          NOT NULL DEFAULT 0,
    Active             BIT          NOT NULL DEFAULT 1
);
CREATE INDEX ixDoctorName ON tbCoDoctor (LastName, FirstName);
CREATE TABLE tbCoDoctorBill (
    DoctorBillID INTEGER      NOT NULL PRIMARY KEY,
    DoctorID     VARCHAR(15)  COLLATE TSQL NOT NULL,
    Description  VARCHAR(100) COLLATE TSQL,
    Amount       MONEY        NOT NULL DEFAULT 0
);
CREATE INDEX ixDoctorBillDoctor ON tbCoDoctorBill (DoctorID);

-- Package deals and their items. TotalGross: the package price, repeated on every item row.
CREATE TABLE tbCoAdmPackage (
    PackageID  VARCHAR(15)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Package    VARCHAR(100) COLLATE TSQL NOT NULL,
    Gender     VARCHAR(1)   COLLATE TSQL NOT NULL DEFAULT '',   -- '' both, 'M', 'F'
    TotalGross MONEY        NOT NULL DEFAULT 0,
    Active     BIT          NOT NULL DEFAULT 1
);
CREATE TABLE tbCoAdmPackage_Items (
    PackageID   VARCHAR(15)  COLLATE TSQL NOT NULL,
    ItemNo      INTEGER      NOT NULL,
    RevenueID   VARCHAR(5)   COLLATE TSQL NOT NULL,
    ItemID      VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '',
    Description VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    Quantity    INTEGER      NOT NULL DEFAULT 1,
    Amount      MONEY        NOT NULL DEFAULT 0,
    TotalGross  MONEY        NOT NULL DEFAULT 0,
    PRIMARY KEY (PackageID, ItemNo)
);

-- Discount kinds and their rates per revenue code; a rate of a company names its account.
CREATE TABLE tbCoDiscountType (
    DiscountType VARCHAR(5)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Description  VARCHAR(60) COLLATE TSQL NOT NULL
);
CREATE TABLE tbCoDiscountRates (
    DiscountType VARCHAR(5)  COLLATE TSQL NOT NULL,
    AccountNum   VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    RevenueID    VARCHAR(5)  COLLATE TSQL NOT NULL,
    Rate         REAL        NOT NULL DEFAULT 0,   -- percent: 20 is 20 %
    NetPHIC      BIT         NOT NULL DEFAULT 0,
    SubType      VARCHAR(5)  COLLATE TSQL NOT NULL DEFAULT '',
    Remarks      VARCHAR(60) COLLATE TSQL NOT NULL DEFAULT '',
    PRIMARY KEY (DiscountType, AccountNum, RevenueID)
);
