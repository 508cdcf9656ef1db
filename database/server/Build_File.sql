-- The objects of Build_File that this program adds to the suite. Run once per server (and again after
-- an upgrade of the program); a table the suite already has is left as it is.
USE Build_File;
GO
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO

IF OBJECT_ID(N'dbo.tbCoBenefitSetting', N'U') IS NULL
CREATE TABLE dbo.tbCoBenefitSetting (
    RowID              INT   NOT NULL CONSTRAINT PK_tbCoBenefitSetting PRIMARY KEY DEFAULT 1 CHECK (RowID = 1),
    DoctorBenefitLimit MONEY NOT NULL DEFAULT 16000 CHECK (DoctorBenefitLimit >= 0)
);
GO
IF NOT EXISTS (SELECT 1 FROM dbo.tbCoBenefitSetting)
    INSERT INTO dbo.tbCoBenefitSetting (RowID, DoctorBenefitLimit) VALUES (1, 16000);
GO

IF OBJECT_ID(N'dbo.tbCoDiscountType', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbCoDiscountType (
        DiscountType VARCHAR(5)  NOT NULL CONSTRAINT PK_tbCoDiscountType PRIMARY KEY,
        Description  VARCHAR(60) NOT NULL
    );
    -- The kinds the discount window computes by itself; the hospital adds its own.
    INSERT INTO dbo.tbCoDiscountType (DiscountType, Description)
    VALUES ('CF', 'SENIOR CITIZEN'), ('PW', 'PERSON WITH DISABILITY');
END;
GO

IF OBJECT_ID(N'dbo.tbCoExam', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbCoExam (
        RevenueID   VARCHAR(5)   NOT NULL,
        ExamID      VARCHAR(20)  NOT NULL,
        Description VARCHAR(100) NOT NULL,
        RateA MONEY NOT NULL DEFAULT 0, RateB MONEY NOT NULL DEFAULT 0, RateC MONEY NOT NULL DEFAULT 0,
        RateD MONEY NOT NULL DEFAULT 0, RateE MONEY NOT NULL DEFAULT 0, RateF MONEY NOT NULL DEFAULT 0,
        RateG MONEY NOT NULL DEFAULT 0, RateH MONEY NOT NULL DEFAULT 0,
        -- Readers' professional fees of the exam, by fee class.
        ProfFeeA MONEY NOT NULL DEFAULT 0, ProfFeeB MONEY NOT NULL DEFAULT 0, ProfFeeC MONEY NOT NULL DEFAULT 0,
        ProfFeeD MONEY NOT NULL DEFAULT 0, ProfFeeE MONEY NOT NULL DEFAULT 0,
        Active      BIT NOT NULL DEFAULT 1,
        CONSTRAINT PK_tbCoExam PRIMARY KEY (RevenueID, ExamID)
    );
    CREATE INDEX ixExamDescription ON dbo.tbCoExam (RevenueID, Description);
END;
GO

IF OBJECT_ID(N'dbo.tbCoOtherRevenue', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbCoOtherRevenue (
        RevenueID    VARCHAR(5)   NOT NULL,
        ItemID       VARCHAR(20)  NOT NULL,
        OtherRevenue VARCHAR(100) NOT NULL,
        RateA MONEY NOT NULL DEFAULT 0, RateB MONEY NOT NULL DEFAULT 0, RateC MONEY NOT NULL DEFAULT 0,
        RateD MONEY NOT NULL DEFAULT 0, RateE MONEY NOT NULL DEFAULT 0, RateF MONEY NOT NULL DEFAULT 0,
        RateG MONEY NOT NULL DEFAULT 0, RateH MONEY NOT NULL DEFAULT 0,
        Active       BIT NOT NULL DEFAULT 1,
        RUVPoints    REAL NOT NULL DEFAULT 0,
        GroupCode    VARCHAR(10) NOT NULL DEFAULT '',
        CONSTRAINT PK_tbCoOtherRevenue PRIMARY KEY (RevenueID, ItemID)
    );
    CREATE INDEX ixOtherRevenueDescription ON dbo.tbCoOtherRevenue (RevenueID, OtherRevenue);
END;
GO

IF OBJECT_ID(N'dbo.tbCoRoomClass', N'U') IS NULL
CREATE TABLE dbo.tbCoRoomClass (
    RoomClassID VARCHAR(1)  NOT NULL CONSTRAINT PK_tbCoRoomClass PRIMARY KEY,
    Description VARCHAR(60) NOT NULL
);
GO
IF OBJECT_ID(N'dbo.tbCoStation', N'U') IS NULL
CREATE TABLE dbo.tbCoStation (
    StationID VARCHAR(5)  NOT NULL CONSTRAINT PK_tbCoStation PRIMARY KEY,
    Station   VARCHAR(60) NOT NULL
);
GO
IF OBJECT_ID(N'dbo.tbCoService', N'U') IS NULL
CREATE TABLE dbo.tbCoService (
    ServiceID   VARCHAR(5)  NOT NULL CONSTRAINT PK_tbCoService PRIMARY KEY,
    Description VARCHAR(60) NOT NULL
);
GO
IF OBJECT_ID(N'dbo.tbCoReligion', N'U') IS NULL
CREATE TABLE dbo.tbCoReligion (
    ReligionID VARCHAR(5)  NOT NULL CONSTRAINT PK_tbCoReligion PRIMARY KEY,
    Religion   VARCHAR(60) NOT NULL
);
GO
IF OBJECT_ID(N'dbo.tbCoNationality', N'U') IS NULL
CREATE TABLE dbo.tbCoNationality (
    NationalityID VARCHAR(5)  NOT NULL CONSTRAINT PK_tbCoNationality PRIMARY KEY,
    Nationality   VARCHAR(60) NOT NULL
);
GO
IF OBJECT_ID(N'dbo.tbCoCivilStatus', N'U') IS NULL
CREATE TABLE dbo.tbCoCivilStatus (
    CivilStatusID VARCHAR(5)  NOT NULL CONSTRAINT PK_tbCoCivilStatus PRIMARY KEY,
    CivilStatus   VARCHAR(30) NOT NULL
);
GO

-- Mode '1': the doctor of an exact code; mode '2': the pick list of active doctors by name.
CREATE OR ALTER PROCEDURE dbo.Help_SearchDoctor
    @Mode VARCHAR(2),
    @Code VARCHAR(15) = ''
AS
BEGIN
    SET NOCOUNT ON;
    SELECT DoctorID AS Code, LastName + ', ' + FirstName AS Description
      FROM dbo.tbCoDoctor
     WHERE (@Mode = '1' AND DoctorID = @Code) OR (@Mode = '2' AND Active = 1)
     ORDER BY LastName, FirstName, DoctorID;
END;
GO
