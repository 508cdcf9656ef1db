-- The objects of Billing that this program adds to the suite: its login users, its own tables, the
-- kept balance of each stay with the triggers that keep it, the stay views and its own procedures.
-- Run once per server (and again after an upgrade of the program); a table the suite already has is
-- left as it is, views, triggers and procedures are replaced.
USE Billing;
GO
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO

-- The program's login users: a salted password hash, never the password.
IF OBJECT_ID(N'dbo.tbSecUser', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbSecUser (
        UserID            VARCHAR(20)  NOT NULL CONSTRAINT PK_tbSecUser PRIMARY KEY,
        EmployeeCode      VARCHAR(20)  NOT NULL,
        EmployeeName      VARCHAR(100) NOT NULL DEFAULT '',
        Position          VARCHAR(60)  NOT NULL DEFAULT '',
        DepartmentCode    VARCHAR(5)   NOT NULL DEFAULT '2',
        UserRights        VARCHAR(100) COLLATE Latin1_General_CS_AS NOT NULL DEFAULT '',  -- rights letters, by case
        CheckUserSettings BIT          NOT NULL DEFAULT 0,
        PasswordSalt      VARCHAR(64)  NOT NULL,   -- hex
        PasswordHash      VARCHAR(128) NOT NULL,   -- hex
        HashIterations    INT          NOT NULL,
        Active            BIT          NOT NULL DEFAULT 1
    );
    CREATE UNIQUE INDEX ixSecUserEmployee ON dbo.tbSecUser (EmployeeCode);
END;
GO

-- The approval passwords (one row), in the program's salted-hash form or the suite's own.
IF OBJECT_ID(N'dbo.tbBillPasswords', N'U') IS NULL
CREATE TABLE dbo.tbBillPasswords (
    RowID       INT NOT NULL CONSTRAINT PK_tbBillPasswords PRIMARY KEY DEFAULT 1 CHECK (RowID = 1),
    Auditor     VARCHAR(200),
    PackageEdit VARCHAR(200)
);
GO

IF OBJECT_ID(N'dbo.tbBillDeposit', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbBillDeposit (
        DepositID  INT IDENTITY(1, 1) NOT NULL CONSTRAINT PK_tbBillDeposit PRIMARY KEY,
        RefNum     VARCHAR(20) NOT NULL CONSTRAINT UQ_tbBillDeposit_RefNum UNIQUE,   -- O.R. or remittance number
        HospNum    VARCHAR(15) NOT NULL DEFAULT '',
        AccountNum VARCHAR(15) NOT NULL DEFAULT '',
        Amount     MONEY       NOT NULL,
        UserID     VARCHAR(20) NOT NULL DEFAULT '',
        TransDate  DATETIME    NOT NULL,
        CheckNum   VARCHAR(20) NOT NULL DEFAULT '',
        CompanyID  VARCHAR(15) NOT NULL DEFAULT ''
    );
    CREATE INDEX ixDepositPatient ON dbo.tbBillDeposit (HospNum);
    CREATE INDEX ixDepositAccount ON dbo.tbBillDeposit (AccountNum);
END;
GO

IF OBJECT_ID(N'dbo.tbBillDepositAllocation', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbBillDepositAllocation (
        AllocationID INT IDENTITY(1, 1) NOT NULL CONSTRAINT PK_tbBillDepositAllocation PRIMARY KEY,
        DepositID    INT         NOT NULL REFERENCES dbo.tbBillDeposit (DepositID),
        IDNum        VARCHAR(15) NOT NULL,
        Amount       MONEY       NOT NULL,
        UserID       VARCHAR(20) NOT NULL DEFAULT '',
        TransDate    DATETIME    NOT NULL
    );
    CREATE INDEX ixAllocationDeposit ON dbo.tbBillDepositAllocation (DepositID);
    CREATE INDEX ixAllocationAdmission ON dbo.tbBillDepositAllocation (IDNum);
END;
GO

-- Of a deposit its allocations name, what was recorded of its taking (who, when, the check and the
-- paying company) may be corrected; the money the allocations were taken from stays as it is: the
-- deposit is not removed, nor given another O.R. number, patient, account or amount.
CREATE OR ALTER TRIGGER dbo.trBillDepositKeepsItsAllocations ON dbo.tbBillDeposit
AFTER UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1 FROM deleted d
                WHERE EXISTS (SELECT 1 FROM dbo.tbBillDepositAllocation a WHERE a.DepositID = d.DepositID)
                  AND NOT EXISTS (SELECT 1 FROM inserted i
                                   WHERE i.DepositID = d.DepositID
                                     AND CAST(i.RefNum AS VARBINARY(40)) = CAST(d.RefNum AS VARBINARY(40))
                                     AND CAST(i.HospNum AS VARBINARY(30)) = CAST(d.HospNum AS VARBINARY(30))
                                     AND CAST(i.AccountNum AS VARBINARY(30)) = CAST(d.AccountNum AS VARBINARY(30))
                                     AND i.Amount = d.Amount))
        THROW 50000, N'The deposit has allocations to bills: its O.R. number, patient, account and amount stay as allocated, and it is not removed.', 1;
END;
GO

-- An allocation names the deposit it was taken from (its REFERENCES holds that), and once its
-- settlement line stands in the ledger (a line of its stay under the deposit's O.R. number) the two
-- are one fact: of such an allocation who made it and when may be corrected; its deposit, stay and
-- amount stay as allocated, and it is not removed while the line stands.
CREATE OR ALTER TRIGGER dbo.trBillAllocationKeepsItsDeposit ON dbo.tbBillDepositAllocation
AFTER UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1 FROM deleted d
                WHERE EXISTS (SELECT 1 FROM dbo.tbBillDeposit p JOIN dbo.tbBillDailyBill b ON b.RefNum = p.RefNum
                               WHERE p.DepositID = d.DepositID AND b.IDNum = d.IDNum AND b.Lgrp = 'S')
                  AND NOT EXISTS (SELECT 1 FROM inserted i
                                   WHERE i.AllocationID = d.AllocationID AND i.DepositID = d.DepositID AND i.Amount = d.Amount
                                     AND CAST(i.IDNum AS VARBINARY(30)) = CAST(d.IDNum AS VARBINARY(30))))
        THROW 50000, N'The allocation''s line stands in the ledger: its deposit, stay and amount stay as allocated, and it is not removed.', 1;
END;
GO

-- A closed stay: an admission ('I') or a visit ('O') whose billing date is set, its bill closed until
-- it is recalled. Every rule of a closed bill (the guards, the functions, the procedures) reads this
-- one view by the stay's number.
CREATE OR ALTER VIEW dbo.vwBillClosedStay
AS
SELECT p.IDNum, CAST('I' AS VARCHAR(1)) AS PatientType FROM Patient_Data.dbo.tbPatient p WHERE p.BillingDate IS NOT NULL
UNION ALL
SELECT o.IDNum, CAST('O' AS VARCHAR(1)) FROM Patient_Data.dbo.tbOutPatient o WHERE o.BillingDate IS NOT NULL;
GO

-- What a closed bill's statements read of the revenue codes (the department's name, its PhilHealth
-- benefit category, whether its charges bear VAT) as the codes stood when the bill closed: kept for
-- each code its papers name (fn_StayNamedCodes) by sp_Billing_CloseBill, let go by
-- sp_Billing_RecallBill, and read through fn_StayRevenueCodes. The stays closed before keep theirs
-- from the codes as they stand.
IF OBJECT_ID(N'dbo.tbBillClosedRevenueCode', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbBillClosedRevenueCode (
        IDNum        VARCHAR(15) NOT NULL,
        RevenueID    VARCHAR(5)  NOT NULL,
        Revenue      VARCHAR(60) NOT NULL,
        MedicareType VARCHAR(1)  NOT NULL DEFAULT '',
        IsVATable    BIT         NOT NULL DEFAULT 1,
        CONSTRAINT PK_tbBillClosedRevenueCode PRIMARY KEY (IDNum, RevenueID)
    );
    INSERT INTO dbo.tbBillClosedRevenueCode (IDNum, RevenueID, Revenue, MedicareType, IsVATable)
    SELECT s.IDNum, r.RevenueID, r.Revenue, r.MedicareType, r.IsVATable
      FROM (SELECT DISTINCT IDNum FROM dbo.vwBillClosedStay) s
      JOIN Build_File.dbo.tbCoRevenueCode r
        ON r.RevenueID IN ('VE', 'HM')
        OR r.RevenueID IN (SELECT d.RevenueID FROM dbo.tbBillDailyBill d WHERE d.IDNum = s.IDNum
                           UNION SELECT d.ItemID FROM dbo.tbBillDailyBill d WHERE d.IDNum = s.IDNum);
END;
GO

-- The revenue codes as a stay's statements read them: a closed stay's codes as they stood when it
-- closed (tbBillClosedRevenueCode), every other code as it stands.
CREATE OR ALTER FUNCTION dbo.fn_StayRevenueCodes (@IDNum VARCHAR(15))
RETURNS TABLE
AS
RETURN
    SELECT k.RevenueID, k.Revenue, k.MedicareType, k.IsVATable FROM dbo.tbBillClosedRevenueCode k WHERE k.IDNum = @IDNum
    UNION ALL
    SELECT r.RevenueID, r.Revenue, r.MedicareType, r.IsVATable
      FROM Build_File.dbo.tbCoRevenueCode r
     WHERE NOT EXISTS (SELECT 1 FROM dbo.tbBillClosedRevenueCode k WHERE k.IDNum = @IDNum AND k.RevenueID = r.RevenueID);
GO

-- What a closed bill's papers read of the room table (the rate in its statements' header and in its
-- history of rooms) as it stood when the bill closed: kept for each room its papers name
-- (fn_StayNamedRooms) by sp_Billing_CloseBill, let go by sp_Billing_RecallBill, read through
-- fn_StayRoomRates.
IF OBJECT_ID(N'dbo.tbBillClosedRoomRate', N'U') IS NULL
    CREATE TABLE dbo.tbBillClosedRoomRate (
        IDNum    VARCHAR(15) NOT NULL,
        RoomID   VARCHAR(10) NOT NULL,
        RoomRate MONEY       NOT NULL DEFAULT 0,
        CONSTRAINT PK_tbBillClosedRoomRate PRIMARY KEY (IDNum, RoomID)
    );
GO

-- The rooms a stay's papers name, whose rates its close keeps: the admission's room and the rooms
-- of its transfers.
CREATE OR ALTER FUNCTION dbo.fn_StayNamedRooms (@IDNum VARCHAR(15))
RETURNS TABLE
AS
RETURN
    SELECT p.RoomID FROM Patient_Data.dbo.tbPatient p WHERE p.IDNum = @IDNum
    UNION SELECT t.OldRoomID FROM Patient_Data.dbo.tbAdmRoomTransfer t WHERE t.IDNum = @IDNum
    UNION SELECT t.NewRoomID FROM Patient_Data.dbo.tbAdmRoomTransfer t WHERE t.IDNum = @IDNum;
GO

-- The room rates as a stay's papers read them: a closed stay's as its close kept them
-- (tbBillClosedRoomRate), every other room's as it stands.
CREATE OR ALTER FUNCTION dbo.fn_StayRoomRates (@IDNum VARCHAR(15))
RETURNS TABLE
AS
RETURN
    SELECT k.RoomID, k.RoomRate FROM dbo.tbBillClosedRoomRate k WHERE k.IDNum = @IDNum
    UNION ALL
    SELECT r.RoomID, r.RoomRate
      FROM Build_File.dbo.tbCoRoom r
     WHERE NOT EXISTS (SELECT 1 FROM dbo.tbBillClosedRoomRate k WHERE k.IDNum = @IDNum AND k.RoomID = r.RoomID);
GO

-- What a closed stay lacks of what its close keeps (a stay written closed by another road than the
-- close): its revenue codes, when it keeps none; its rooms' rates, when an admission keeps none while
-- a room it names is on the room table. Both 0 for a stay that keeps them, or is open.
CREATE OR ALTER FUNCTION dbo.fn_ClosedStayUnkept (@IDNum VARCHAR(15))
RETURNS TABLE
AS
RETURN
    SELECT CASE WHEN s.Closed = 1 AND NOT EXISTS (SELECT 1 FROM dbo.tbBillClosedRevenueCode k WHERE k.IDNum = @IDNum)
                THEN 1 ELSE 0 END AS Codes,
           CASE WHEN s.Admission = 1 AND NOT EXISTS (SELECT 1 FROM dbo.tbBillClosedRoomRate k WHERE k.IDNum = @IDNum)
                 AND EXISTS (SELECT 1 FROM dbo.fn_StayNamedRooms(@IDNum) n JOIN Build_File.dbo.tbCoRoom r ON r.RoomID = n.RoomID)
                THEN 1 ELSE 0 END AS Rates
      FROM (SELECT CASE WHEN EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = @IDNum AND c.PatientType = 'I')
                        THEN 1 ELSE 0 END AS Admission,
                   CASE WHEN EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = @IDNum)
                        THEN 1 ELSE 0 END AS Closed) s;
GO

IF OBJECT_ID(N'dbo.tbBillDiscountDetails', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbBillDiscountDetails (
        LineID       INT IDENTITY(1, 1) NOT NULL CONSTRAINT PK_tbBillDiscountDetails PRIMARY KEY,
        IDNum        VARCHAR(15) NOT NULL,
        DiscountType VARCHAR(5)  NOT NULL,
        RevenueID    VARCHAR(5)  NOT NULL,
        RefNum       VARCHAR(20) NOT NULL DEFAULT '',   -- 'D' + control number
        Gross        MONEY       NOT NULL DEFAULT 0,
        PHICShare    MONEY       NOT NULL DEFAULT 0,
        Rate         REAL        NOT NULL DEFAULT 0,    -- percent
        NetPHIC      BIT         NOT NULL DEFAULT 0,
        VATExempt    MONEY       NOT NULL DEFAULT 0,
        Discount     MONEY       NOT NULL DEFAULT 0,
        UserID       VARCHAR(20) NOT NULL DEFAULT '',
        TransDate    DATETIME    NOT NULL
    );
    CREATE INDEX ixDiscountDetailsAdmission ON dbo.tbBillDiscountDetails (IDNum, DiscountType);
END;
GO

IF OBJECT_ID(N'dbo.tbBillCashBasis', N'U') IS NULL
CREATE TABLE dbo.tbBillCashBasis (
    IDNum VARCHAR(15) NOT NULL CONSTRAINT PK_tbBillCashBasis PRIMARY KEY,
    WithPromisoryNote BIT NOT NULL DEFAULT 0,
    okeyDR BIT NOT NULL DEFAULT 1, okeyER BIT NOT NULL DEFAULT 1, OkeyICU BIT NOT NULL DEFAULT 1,
    OkeyDiet BIT NOT NULL DEFAULT 1, OkeyNursery BIT NOT NULL DEFAULT 1, okeyDI BIT NOT NULL DEFAULT 1,
    okeyPICU BIT NOT NULL DEFAULT 1, OkeyMammo BIT NOT NULL DEFAULT 1, OkeyEndo BIT NOT NULL DEFAULT 1,
    Okey3D BIT NOT NULL DEFAULT 1, OkeyBrachy BIT NOT NULL DEFAULT 1, OkeyChemo BIT NOT NULL DEFAULT 1,
    OkeyLinac BIT NOT NULL DEFAULT 1, OkeyECG BIT NOT NULL DEFAULT 1, OkeyOR BIT NOT NULL DEFAULT 1,
    OkeyMinorOR BIT NOT NULL DEFAULT 1, OkeyRadiation BIT NOT NULL DEFAULT 1, OkeyMRI BIT NOT NULL DEFAULT 1,
    okeyOB BIT NOT NULL DEFAULT 1, okeyLR BIT NOT NULL DEFAULT 1, okeyCU BIT NOT NULL DEFAULT 1,
    okeyNS BIT NOT NULL DEFAULT 1, OkeyOX BIT NOT NULL DEFAULT 1,
    OptionalMedicareComputation BIT NOT NULL DEFAULT 0,
    CheckAmount MONEY NOT NULL DEFAULT 0,
    CardAmount  MONEY NOT NULL DEFAULT 0,
    LOAAmount   MONEY NOT NULL DEFAULT 0,
    LOADate     DATETIME,
    ApprovedBy  VARCHAR(20) NOT NULL DEFAULT '',
    UserID      VARCHAR(20) NOT NULL DEFAULT '',
    TransDate   DATETIME
);
GO

IF OBJECT_ID(N'dbo.tbParsCoMaker', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbParsCoMaker (
        CoMakerCode     VARCHAR(15)  NOT NULL CONSTRAINT PK_tbParsCoMaker PRIMARY KEY,
        Name            VARCHAR(100) NOT NULL,
        Address         VARCHAR(200) NOT NULL DEFAULT '',
        ZipCode         VARCHAR(10)  NOT NULL DEFAULT '',
        TelNo           VARCHAR(30)  NOT NULL DEFAULT '',
        LastName        VARCHAR(50)  NOT NULL DEFAULT '',
        FirstName       VARCHAR(50)  NOT NULL DEFAULT '',
        MiddleName      VARCHAR(50),
        Barangay        VARCHAR(200) NOT NULL DEFAULT '',
        Relationship    VARCHAR(50)  NOT NULL DEFAULT '',
        EmployerName    VARCHAR(100) NOT NULL DEFAULT '',
        EmployerAddress VARCHAR(200) NOT NULL DEFAULT '',
        EmployerTelNo   VARCHAR(30)  NOT NULL DEFAULT '',
        Remarks         VARCHAR(200) NOT NULL DEFAULT '',
        UserID          VARCHAR(20)  NOT NULL DEFAULT ''
    );
    CREATE INDEX ixCoMakerName ON dbo.tbParsCoMaker (Name);
    CREATE INDEX ixCoMakerLastName ON dbo.tbParsCoMaker (LastName, FirstName);
END;
GO

IF OBJECT_ID(N'dbo.tbBillRefundVoucher', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbBillRefundVoucher (
        VoucherNum     VARCHAR(20)  NOT NULL CONSTRAINT PK_tbBillRefundVoucher PRIMARY KEY,
        IDNum          VARCHAR(15)  NOT NULL,
        HospNum        VARCHAR(15)  NOT NULL DEFAULT '',
        AccountNum     VARCHAR(15)  NOT NULL DEFAULT '',
        Payee          VARCHAR(100) NOT NULL DEFAULT '',
        Amount         MONEY        NOT NULL,
        Reason         VARCHAR(200) NOT NULL DEFAULT '',
        UserID         VARCHAR(20)  NOT NULL DEFAULT '',
        TransDate      DATETIME     NOT NULL,
        RefundType     VARCHAR(1)   NOT NULL DEFAULT '',
        DoctorCode     VARCHAR(15)  NOT NULL DEFAULT '',
        WithHoldingTax MONEY        NOT NULL DEFAULT 0,
        Recipient      VARCHAR(30)  NOT NULL DEFAULT '',
        Relationship   VARCHAR(30)  NOT NULL DEFAULT ''
    );
    CREATE INDEX ixRefundVoucherAdmission ON dbo.tbBillRefundVoucher (IDNum);
END;
GO

-- A refund voucher type's refund code and the code it takes back (NULL: it takes back no charge),
-- read by every rule of the vouchers: the line kinds, the kept balance, the share rule, the refusal
-- and the guards; the refund codes are its refund codes. A hospital may add a type; the rows of
-- the program's types are put back as they stand.
IF OBJECT_ID(N'dbo.tbBillRefundVoucherType', N'U') IS NULL
    CREATE TABLE dbo.tbBillRefundVoucherType (
        RefundType VARCHAR(1) NOT NULL CONSTRAINT PK_tbBillRefundVoucherType PRIMARY KEY,
        RefundCode VARCHAR(5) NOT NULL,
        OffsetCode VARCHAR(5) NULL
    );
GO
INSERT INTO dbo.tbBillRefundVoucherType (RefundType, RefundCode, OffsetCode)
SELECT n.RefundType, n.RefundCode, n.OffsetCode
  FROM (VALUES ('A', 'RV', NULL), ('B', '99', NULL), ('C', 'RV', NULL), ('D', 'RV', NULL),
               ('E', 'RV', 'CA'), ('F', 'RV', 'MT'), ('G', 'RV', 'DX'), ('H', 'RV', 'SP')) AS n (RefundType, RefundCode, OffsetCode)
 WHERE NOT EXISTS (SELECT 1 FROM dbo.tbBillRefundVoucherType t WHERE t.RefundType = n.RefundType);
GO

-- A refund voucher's number is used once: a voucher removed (one without lines: a voucher with lines
-- is not removed) leaves its number here (trRefundVoucherFollowsBill, refunds-and-promises.sql), and
-- no voucher is stored under it again. The numbers of the series that refund lines of the ledger
-- carry without a voucher are of vouchers removed before. Kept for good.
IF OBJECT_ID(N'dbo.tbBillRefundVoucherRemoved', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbBillRefundVoucherRemoved (
        VoucherNum VARCHAR(20) NOT NULL CONSTRAINT PK_tbBillRefundVoucherRemoved PRIMARY KEY
    );
    INSERT INTO dbo.tbBillRefundVoucherRemoved (VoucherNum)
    SELECT DISTINCT d.RefNum
      FROM dbo.tbBillDailyBill d
     WHERE d.RevenueID IN (SELECT t.RefundCode FROM dbo.tbBillRefundVoucherType t) AND LEN(d.RefNum) >= 9 AND d.RefNum LIKE '%B'
       AND LEFT(d.RefNum, LEN(d.RefNum) - 1) NOT LIKE '%[^0-9]%'
       AND NOT EXISTS (SELECT 1 FROM dbo.tbBillRefundVoucher v WHERE v.VoucherNum = d.RefNum);
END;
GO

CREATE OR ALTER TRIGGER dbo.trBillRefundVoucherRemovedKept ON dbo.tbBillRefundVoucherRemoved
AFTER UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1 FROM deleted)
        THROW 50000, N'A removed refund voucher''s number is kept: a voucher number is used once.', 1;
END;
GO

-- The refund voucher series goes on past every voucher number stored or removed.
UPDATE dbo.tbBillRefundVoucherNumber
   SET LastRVNum = n.Highest
  FROM (SELECT MAX(TRY_CAST(LEFT(x.VoucherNum, LEN(x.VoucherNum) - 1) AS BIGINT)) AS Highest
          FROM (SELECT VoucherNum FROM dbo.tbBillRefundVoucher UNION ALL SELECT VoucherNum FROM dbo.tbBillRefundVoucherRemoved) x
         WHERE LEN(x.VoucherNum) >= 9 AND x.VoucherNum LIKE '%B' AND LEFT(x.VoucherNum, LEN(x.VoucherNum) - 1) NOT LIKE '%[^0-9]%') n
 WHERE n.Highest > ISNULL(dbo.tbBillRefundVoucherNumber.LastRVNum, 0);
GO

-- A certificate is saved again under its number for the stay and of the kind it was issued for:
-- another stay takes a certificate of its own.
CREATE OR ALTER TRIGGER dbo.trBillCertificateKeepsItsStay ON dbo.tbBillProcCert
AFTER UPDATE
AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT 1 FROM deleted d JOIN inserted i ON i.RecordCount = d.RecordCount
                WHERE CAST(ISNULL(i.IDNum, '') AS VARBINARY(40)) <> CAST(ISNULL(d.IDNum, '') AS VARBINARY(40))
                   OR i.ReportType <> d.ReportType)
        THROW 50000, N'The certificate was issued for another stay or of another kind: save a new certificate.', 1;
END;
GO

IF OBJECT_ID(N'dbo.tbBillPaymentRequestNotice', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbBillPaymentRequestNotice (
        NoticeID   INT IDENTITY(1, 1) NOT NULL CONSTRAINT PK_tbBillPaymentRequestNotice PRIMARY KEY,
        IDNum      VARCHAR(15) NOT NULL,
        NoticeKind VARCHAR(1)  NOT NULL CHECK (NoticeKind IN ('1', '2', '3')),
        UserID     VARCHAR(20) NOT NULL DEFAULT '',
        TransDate  DATETIME    NOT NULL
    );
    CREATE INDEX ixPaymentRequestNoticeKind ON dbo.tbBillPaymentRequestNotice (NoticeKind, IDNum);
END;
GO

IF OBJECT_ID(N'dbo.tbBillORApprovalSlip', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbBillORApprovalSlip (
        TransNum         VARCHAR(15)  NOT NULL CONSTRAINT PK_tbBillORApprovalSlip PRIMARY KEY,
        IDNum            VARCHAR(15)  NOT NULL,
        ScheduleDate     DATETIME,
        ProcedureID      VARCHAR(20)  NOT NULL DEFAULT '',
        ProcDesc         VARCHAR(200) NOT NULL DEFAULT '',
        Surgeon          VARCHAR(15)  NOT NULL DEFAULT '',   -- doctor code
        Anesthesiologist VARCHAR(15)  NOT NULL DEFAULT '',   -- doctor code
        Remarks          VARCHAR(200) NOT NULL DEFAULT '',
        RequestedBy      VARCHAR(60)  NOT NULL DEFAULT '',
        TransDate        DATETIME
    );
    CREATE INDEX ixORApprovalSlipIDNum ON dbo.tbBillORApprovalSlip (IDNum);
END;
GO

IF OBJECT_ID(N'dbo.tbBillSOAPrepared', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbBillSOAPrepared (
        LineID      INT IDENTITY(1, 1) NOT NULL CONSTRAINT PK_tbBillSOAPrepared PRIMARY KEY,
        IDNum       VARCHAR(15)  NOT NULL,
        AccountNum  VARCHAR(15)  NOT NULL DEFAULT '',
        UserID      VARCHAR(20)  NOT NULL DEFAULT '',
        Kind        VARCHAR(1)   NOT NULL DEFAULT 'H',
        SortOrder   INT          NOT NULL DEFAULT 0,
        RevenueID   VARCHAR(5)   NOT NULL DEFAULT '',
        ItemID      VARCHAR(20)  NOT NULL DEFAULT '',
        Description VARCHAR(100) NOT NULL DEFAULT '',
        Gross       MONEY        NOT NULL DEFAULT 0,
        Discount    MONEY        NOT NULL DEFAULT 0,
        PHIC        MONEY        NOT NULL DEFAULT 0,
        HMO         MONEY        NOT NULL DEFAULT 0,
        Payment     MONEY        NOT NULL DEFAULT 0,
        Due         MONEY        NOT NULL DEFAULT 0,
        TransDate   DATETIME     NOT NULL
    );
    CREATE INDEX ixSOAPreparedKey ON dbo.tbBillSOAPrepared (IDNum, AccountNum, UserID);
END;
GO

IF OBJECT_ID(N'dbo.tbBillRoomUpgradeDetail', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbBillRoomUpgradeDetail (
        DetailID   INT IDENTITY(1, 1) NOT NULL CONSTRAINT PK_tbBillRoomUpgradeDetail PRIMARY KEY,
        DebitMemo  VARCHAR(20) NOT NULL,
        IDNum      VARCHAR(15) NOT NULL,
        RefNum     VARCHAR(20) NOT NULL DEFAULT '',
        ItemID     VARCHAR(20) NOT NULL DEFAULT '',
        OldAmount  MONEY       NOT NULL,
        NewAmount  MONEY       NOT NULL,
        Difference MONEY       NOT NULL,
        UserID     VARCHAR(20) NOT NULL DEFAULT '',
        TransDate  DATETIME    NOT NULL
    );
    CREATE INDEX ixRoomUpgradeDetailMemo ON dbo.tbBillRoomUpgradeDetail (DebitMemo);
    CREATE INDEX ixRoomUpgradeDetailAdmission ON dbo.tbBillRoomUpgradeDetail (IDNum);
END;
GO

IF OBJECT_ID(N'dbo.tbBillSpecialProcedure', N'U') IS NULL
CREATE TABLE dbo.tbBillSpecialProcedure (
    IDNum         VARCHAR(15)  NOT NULL,
    RefNum        VARCHAR(20)  NOT NULL,
    RevenueID     VARCHAR(5)   NOT NULL,
    RequestNum    VARCHAR(20)  NOT NULL DEFAULT '',
    Specification VARCHAR(100) NOT NULL DEFAULT '',
    Amount        MONEY        NOT NULL DEFAULT 0,
    TransDate     DATETIME     NOT NULL,
    CONSTRAINT PK_tbBillSpecialProcedure PRIMARY KEY (IDNum, RefNum, RevenueID, RequestNum)
);
GO

-- The adjusted split of a bill over its company accounts, one row per admission or visit: read by
-- sp_Pars_LoadMultipleAdjustment and sp_BILLING_LoadStayAccounts.
IF OBJECT_ID(N'dbo.tbParsMultipleAdjustment', N'U') IS NULL
CREATE TABLE dbo.tbParsMultipleAdjustment (
    IDNum         VARCHAR(15) NOT NULL CONSTRAINT PK_tbParsMultipleAdjustment PRIMARY KEY,
    PrimaryAmount MONEY       NULL,
    Amount1       MONEY       NULL,
    Amount2       MONEY       NULL,
    Amount3       MONEY       NULL,
    Amount4       MONEY       NULL,
    Amount5       MONEY       NULL,
    UserID        VARCHAR(20) NOT NULL DEFAULT '',
    TransDate     DATETIME    NULL
);
GO

-- The ledger lines that moved from an out-patient visit into an admission, so that undoing the
-- consolidation moves exactly those back.
IF OBJECT_ID(N'dbo.tbBillConsolidationLine', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbBillConsolidationLine (
        TransID INT         NOT NULL CONSTRAINT PK_tbBillConsolidationLine PRIMARY KEY,
        OPDNum  VARCHAR(15) NOT NULL
    );
    CREATE INDEX ixConsolidationLineVisit ON dbo.tbBillConsolidationLine (OPDNum);
END;
GO

-- A deleted ledger line takes its consolidation record with it, so that the record never names a
-- line posted later (the ledger's TransID is an identity: a number is never issued twice). The
-- ledger's balance trigger removes it (trBillBalance, below), once it has counted the line's kind,
-- which the record gives a refund voucher's line moved by a consolidation.
DROP TRIGGER IF EXISTS dbo.trBillConsolidationLineRemoved;
GO
DELETE FROM dbo.tbBillConsolidationLine
 WHERE NOT EXISTS (SELECT 1 FROM dbo.tbBillDailyBill d WHERE d.TransID = tbBillConsolidationLine.TransID);
GO

-- The charges a senior citizen's or PWD's discount was worked on: at each save of the kind, the
-- stay's charge lines (hospital charges and doctors' fees with their VAT lines) counted and summed in
-- ten-thousandths. A bill whose standing discount no longer matches its charges does not close
-- (fn_StaleSeniorDiscount, the guard of ledger-guard.sql): the discount is computed again first.
IF OBJECT_ID(N'dbo.tbBillDiscountBasis', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbBillDiscountBasis (
        BasisID      INT IDENTITY(1, 1) NOT NULL CONSTRAINT PK_tbBillDiscountBasis PRIMARY KEY,
        IDNum        VARCHAR(15) NOT NULL,
        DiscountType VARCHAR(5)  NOT NULL,
        RefNum       VARCHAR(20) NOT NULL DEFAULT '',
        ChargeLines  INT         NOT NULL,
        ChargeUnits  BIGINT      NOT NULL,
        TransDate    DATETIME    NOT NULL
    );
    CREATE INDEX ixDiscountBasisStay ON dbo.tbBillDiscountBasis (IDNum, DiscountType);
END;
GO

-- What a save was worked on per code, item and doctor (sp_Billing_SaveDiscountBasis): the net of the
-- stay's sale lines under each, in ten-thousandths, those that net to nothing left out. A basis
-- recorded before it (ByLine 0) is compared as it was recorded: its lines counted and summed.
IF COL_LENGTH(N'dbo.tbBillDiscountBasis', N'ByLine') IS NULL
    ALTER TABLE dbo.tbBillDiscountBasis ADD ByLine BIT NOT NULL CONSTRAINT DF_tbBillDiscountBasis_ByLine DEFAULT 0;
GO
-- The account a save was worked under, per basis (fn_StaleAccountDiscount); a basis recorded before
-- names none.
IF OBJECT_ID(N'dbo.tbBillDiscountBasisAccount', N'U') IS NULL
    CREATE TABLE dbo.tbBillDiscountBasisAccount (
        BasisID    INT         NOT NULL CONSTRAINT PK_tbBillDiscountBasisAccount PRIMARY KEY,
        AccountNum VARCHAR(15) NULL
    );
GO
IF OBJECT_ID(N'dbo.tbBillDiscountBasisLine', N'U') IS NULL
    CREATE TABLE dbo.tbBillDiscountBasisLine (
        BasisID   INT         NOT NULL,
        DrCr      VARCHAR(1)  NOT NULL,
        RevenueID VARCHAR(5)  NOT NULL,
        ItemID    VARCHAR(20) NOT NULL,
        Units     BIGINT      NOT NULL,
        CONSTRAINT PK_tbBillDiscountBasisLine PRIMARY KEY (BasisID, DrCr, RevenueID, ItemID)
    );
GO

-- A ledger line's rules, stated once for every view, function and trigger that reads a line (given
-- as it is or was: a trigger's inserted or deleted row): HospitalSale a hospital charge (DrCr 'D',
-- Lgrp 'H'); DoctorSale a doctor's fee or its VAT line (DrCr 'P', Lgrp 'F'); Sale either of the two;
-- Settles a credit or a settlement line (DrCr 'C', or Lgrp 'S'): it takes from the balance; Due what
-- the line adds to the balance; VatExemptCode a code of the VAT a discount exempts ('VT', '95' to
-- '98', '1A'; its credits). An inline function: the server puts it in its reader's statement.
CREATE OR ALTER FUNCTION dbo.fn_BillLineRule (@DrCr VARCHAR(1), @Lgrp VARCHAR(1), @RevenueID VARCHAR(5), @Amount MONEY)
RETURNS TABLE
AS
RETURN
    SELECT x.HospitalSale, x.DoctorSale, x.HospitalSale | x.DoctorSale AS Sale, x.Settles,
           CASE WHEN x.Settles = 1 THEN -@Amount ELSE @Amount END AS Due,
           CASE WHEN @RevenueID IN ('VT', '95', '96', '97', '98', '1A') THEN 1 ELSE 0 END AS VatExemptCode
      FROM (SELECT CASE WHEN @DrCr = 'D' AND @Lgrp = 'H' THEN 1 ELSE 0 END AS HospitalSale,
                   CASE WHEN @DrCr = 'P' AND @Lgrp = 'F' THEN 1 ELSE 0 END AS DoctorSale,
                   CASE WHEN @DrCr = 'C' OR @Lgrp = 'S' THEN 1 ELSE 0 END AS Settles) x;
GO

-- Whether a ledger line is one a refund voucher posted, each given as it is or was (a trigger's
-- inserted or deleted row): a line under the voucher's number (the caller joins by it) of a refund
-- code or of its type's take-back code (tbBillRefundVoucherType), on the voucher's stay or on the
-- admission a consolidation moved it to while its consolidation record names the voucher's visit
-- (@MovedFrom: the visit a record being written or removed names; NULL: the records as they stand). One row
-- when it is; TakesBack: the offsetting line. The view below and the kept-balance triggers read it.
CREATE OR ALTER FUNCTION dbo.fn_BillVoucherLine (@VoucherIDNum VARCHAR(15), @RefundType VARCHAR(1), @TransID INT,
                                                 @IDNum VARCHAR(15), @RevenueID VARCHAR(5), @DrCr VARCHAR(1),
                                                 @MovedFrom VARCHAR(15))
RETURNS TABLE
AS
RETURN
    SELECT CASE WHEN @RevenueID = t.OffsetCode AND @RevenueID NOT IN (SELECT r.RefundCode FROM dbo.tbBillRefundVoucherType r)
                THEN 1 ELSE 0 END AS TakesBack
      FROM (SELECT @RefundType AS RefundType) x
      LEFT JOIN dbo.tbBillRefundVoucherType t ON t.RefundType = x.RefundType
     WHERE @DrCr = 'D'
       AND (@RevenueID = t.OffsetCode OR @RevenueID IN (SELECT r.RefundCode FROM dbo.tbBillRefundVoucherType r))
       AND (@IDNum = @VoucherIDNum OR @MovedFrom = @VoucherIDNum
            OR EXISTS (SELECT 1 FROM dbo.tbBillConsolidationLine c WHERE c.TransID = @TransID AND c.OPDNum = @VoucherIDNum));
GO

-- The lines a refund voucher posted (fn_BillVoucherLine); another line under its number keeps its
-- own kind.
CREATE OR ALTER VIEW dbo.vwBillVoucherLines AS
SELECT b.TransID, b.IDNum, b.PatientType, b.RevenueID, b.Amount, b.DrCr, b.Lgrp, r.Due,
       v.VoucherNum, v.IDNum AS VoucherIDNum, v.RefundType, w.TakesBack
  FROM dbo.tbBillRefundVoucher v
  JOIN dbo.tbBillDailyBill b ON b.RefNum = v.VoucherNum
 CROSS APPLY dbo.fn_BillVoucherLine(v.IDNum, v.RefundType, b.TransID, b.IDNum, b.RevenueID, b.DrCr, NULL) w
 CROSS APPLY dbo.fn_BillLineRule(b.DrCr, b.Lgrp, b.RevenueID, b.Amount) r;
GO

-- What each ledger line is, stated once for every report, form and rule that reads the ledger:
--   'Sale'       a hospital charge (DrCr 'D', Lgrp 'H') or a doctor's fee with its VAT line (DrCr 'P',
--                Lgrp 'F'), each net of its adjustments;
--   'Refund'     what gives the patient's money back: the refund codes ('RV', '99') and the lines a
--                refund voucher posts (its refund line and its type's offsetting line, under its number,
--                on its stay or on the admission a consolidation moved them to, while their consolidation
--                record names the voucher's visit; another line under that number keeps its own kind);
--   'Discount'   a discount or benefit (a credit of group 'D') and a doctor's share of a discount
--                ('FD', settled on his fee);
--   'VATExempt'  the VAT a discount or the VAT-exempt window exempted (credits 'VT', '95' to '98',
--                '1A', 'VE');
--   'PHIC'       PhilHealth's credit ('PC'); 'HMO' an HMO's or company's credit ('HM');
--   'Deposit'    a deposit applied ('DP'); 'Allocation' a deposit's or remittance's allocation and its
--                correction ('HM801', 'HA801'); 'Payment' every other settlement line (group 'S').
-- Due is what the line adds to the balance (a credit or a settlement takes from it).
CREATE OR ALTER VIEW dbo.vwBillLineKinds AS
SELECT b.TransID, b.PatientType, b.IDNum, b.HospNum, b.RefNum, b.RevenueID, b.ItemID, b.Description, b.Quantity,
       b.Amount, b.DrCr, b.Lgrp, b.UserID, b.TransDate, b.RoomID, b.AccountNum, b.PackageMarker, b.PackageID,
       b.RequestDocID,
       CASE WHEN b.RevenueID IN (SELECT r.RefundCode FROM dbo.tbBillRefundVoucherType r)
              OR EXISTS (SELECT 1 FROM dbo.vwBillVoucherLines w WHERE w.TransID = b.TransID AND w.TakesBack = 1) THEN 'Refund'
            WHEN r.Sale = 1 THEN 'Sale'
            WHEN b.RevenueID = 'FD' THEN 'Discount'
            WHEN b.Lgrp = 'S' THEN CASE WHEN b.RevenueID = 'DP' THEN 'Deposit'
                                        WHEN b.RevenueID IN ('HM801', 'HA801') THEN 'Allocation'
                                        ELSE 'Payment' END
            WHEN r.VatExemptCode = 1 OR b.RevenueID = 'VE' THEN 'VATExempt'
            WHEN b.RevenueID = 'PC' THEN 'PHIC'
            WHEN b.RevenueID = 'HM' THEN 'HMO'
            ELSE 'Discount' END AS Kind,
       r.Due, r.HospitalSale
  FROM dbo.tbBillDailyBill b
 CROSS APPLY dbo.fn_BillLineRule(b.DrCr, b.Lgrp, b.RevenueID, b.Amount) r;
GO

-- What a line adds to its stay's kept Charges and Due, in ten-thousandths, by its kind; a stay's kept
-- row counted from its lines (Credits are Charges less Due). The kept balances are made again from
-- it below, as the embedded engine's upgrades, billing-db check and generator count them.
CREATE OR ALTER VIEW dbo.vwBillLineUnits AS
SELECT TransID, IDNum, PatientType, RefNum,
       CASE WHEN Kind = 'Sale' THEN CAST(ROUND(Amount * 10000, 0) AS BIGINT) ELSE 0 END AS ChargeUnits,
       CAST(ROUND(Due * 10000, 0) AS BIGINT) AS DueUnits
  FROM dbo.vwBillLineKinds;
GO

CREATE OR ALTER VIEW dbo.vwBillBalanceRecount AS
SELECT IDNum, PatientType, COUNT(*) AS Lines, SUM(ChargeUnits) AS ChargeUnits, SUM(ChargeUnits) - SUM(DueUnits) AS CreditUnits
  FROM dbo.vwBillLineUnits
 GROUP BY IDNum, PatientType;
GO

-- The lines a stay is sold (what a discount, its VAT exemption, its recorded basis and PhilHealth's
-- actual charges are worked on): the 'Sale' lines of vwBillLineKinds.
CREATE OR ALTER VIEW dbo.vwBillSaleLines AS
SELECT k.TransID, k.PatientType, k.IDNum, k.RefNum, k.RevenueID, k.ItemID, k.Description, k.Quantity, k.Amount,
       k.DrCr, k.Lgrp, k.PackageMarker, k.PackageID, k.HospitalSale
  FROM dbo.vwBillLineKinds k
 WHERE k.Kind = 'Sale';
GO

-- The discount lines of a period's discount reports: every 'Discount' line of a discount kind, a
-- doctor's share ('FD') under the kind of the save it came with (the discount line of its
-- reference, or the kind its basis records).
CREATE OR ALTER VIEW dbo.vwBillDiscountLines AS
SELECT k.TransID, k.PatientType, k.IDNum, k.HospNum, k.RefNum, k.RevenueID, k.ItemID, k.Description, k.Amount,
       k.TransDate,
       CASE WHEN k.RevenueID <> 'FD' THEN k.RevenueID
            ELSE COALESCE((SELECT MIN(d.RevenueID) FROM dbo.vwBillLineKinds d
                            WHERE d.IDNum = k.IDNum AND d.RefNum = k.RefNum AND d.Kind = 'Discount' AND d.RevenueID <> 'FD'),
                          (SELECT MIN(s.DiscountType) FROM dbo.tbBillDiscountBasis s
                            WHERE s.IDNum = k.IDNum AND s.RefNum = k.RefNum), '') END AS DiscountType
  FROM dbo.vwBillLineKinds k
 WHERE k.Kind = 'Discount';
GO

-- The discount details of every kind, one row per department of a save, whichever table keeps its
-- kind (the senior-citizen kind has its own): what it was worked on, the VAT it exempted and the
-- discount, on the day it was saved.
CREATE OR ALTER VIEW dbo.vwBillDiscountDetails AS
SELECT IDNum, DiscountType, RevenueID, RefNum, Gross, VATExempt, Discount, UserID, TransDate FROM dbo.tbBillDiscountDetails
UNION ALL
SELECT IDNum, 'CF', RevenueID, RefNum, Gross, VATExempt, Discount, UserID, TransDate FROM dbo.tbBillSeniorDiscountDetails;
GO

-- What a senior citizen's or PWD's discount is worked on besides the sale lines: the VAT exemption
-- the VAT-exempt window saved ('VE'), which the discount's own exemption of the pharmacy's VAT
-- follows. Its basis records them, so that an exemption taken back after the discount makes the
-- discount stale (fn_StaleSeniorDiscount), as a charge does.
CREATE OR ALTER VIEW dbo.vwBillDiscountBasisLines AS
SELECT s.IDNum, s.DrCr, s.RevenueID, s.ItemID, s.Amount FROM dbo.vwBillSaleLines s
UNION ALL
SELECT b.IDNum, b.DrCr, b.RevenueID, b.ItemID, b.Amount FROM dbo.tbBillDailyBill b WHERE b.RevenueID = 'VE';
GO

-- A basis recorded before the VAT exemption lines were part of it holds the exemption that stood when
-- its discount was saved (once: a basis that has its 'VE' line is left as it is).
INSERT INTO dbo.tbBillDiscountBasisLine (BasisID, DrCr, RevenueID, ItemID, Units)
SELECT d.BasisID, v.DrCr, v.RevenueID, v.ItemID, CAST(ROUND(SUM(v.Amount) * 10000, 0) AS BIGINT)
  FROM dbo.tbBillDiscountBasis d
  JOIN dbo.tbBillDailyBill v ON v.IDNum = d.IDNum AND v.RevenueID = 'VE' AND v.TransDate <= d.TransDate
 WHERE d.ByLine = 1
   AND NOT EXISTS (SELECT 1 FROM dbo.tbBillDiscountBasisLine l WHERE l.BasisID = d.BasisID AND l.RevenueID = 'VE')
 GROUP BY d.BasisID, v.DrCr, v.RevenueID, v.ItemID
HAVING CAST(ROUND(SUM(v.Amount) * 10000, 0) AS BIGINT) <> 0;
GO

-- The saves of each discount kind on a stay, and whether anything of each still stands. A save is
-- known by its reference ('D' + control number): the reference of a discount line of the kind, or
-- the one a senior citizen's or PWD's save recorded with what it was worked on (tbBillDiscountBasis),
-- so that a discount of doctors' fees alone, whose save posts no discount line, is a save too. A
-- save stands while any of its lines stands, less their reversals: its discount line, its doctors'
-- shares ('FD') or its VAT credits. The stale check, PhilHealth's actual charges and the next save's
-- reversal of what it replaces read it. A save known both ways is listed twice (one stay's rows are
-- read through its index that way).
CREATE OR ALTER VIEW dbo.vwBillDiscountSaves AS
SELECT s.IDNum, s.DiscountType, s.RefNum,
       CASE WHEN EXISTS (SELECT 1 FROM dbo.tbBillDailyBill l
                         CROSS APPLY dbo.fn_BillLineRule(l.DrCr, l.Lgrp, l.RevenueID, l.Amount) r
                          WHERE l.IDNum = s.IDNum AND l.RefNum = s.RefNum
                            AND ((l.RevenueID = s.DiscountType AND l.DrCr = 'C') OR (l.RevenueID = 'FD' AND l.DrCr = 'P')
                                 OR (r.VatExemptCode = 1 AND l.DrCr = 'C'))
                          GROUP BY l.RevenueID, l.ItemID, l.DrCr
                         HAVING SUM(l.Amount) <> 0) THEN 1 ELSE 0 END AS Standing
  FROM (SELECT IDNum, RevenueID AS DiscountType, RefNum FROM dbo.tbBillDailyBill WHERE DrCr = 'C' AND Quantity > 0 AND Amount >= 0
        UNION ALL
        SELECT IDNum, DiscountType, RefNum FROM dbo.tbBillDiscountBasis WHERE RefNum <> '') s;
GO

-- The balance of each admission and visit, kept by the ledger's trigger in the same transaction as
-- the line that changes it: one row per stay however large the ledger grows.
IF OBJECT_ID(N'dbo.tbBillBalance', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbBillBalance (
        IDNum       VARCHAR(15) NOT NULL,
        PatientType VARCHAR(1)  NOT NULL,
        Lines       INT         NOT NULL DEFAULT 0,
        Charges     MONEY       NOT NULL DEFAULT 0,
        Credits     MONEY       NOT NULL DEFAULT 0,
        Balance     MONEY       NOT NULL DEFAULT 0,
        CONSTRAINT PK_tbBillBalance PRIMARY KEY (IDNum, PatientType)
    );
END;
GO

-- The balance kept beside the sums (an earlier install has no column for it), with an index that
-- finds the stays still owing without reading the others: a list of open bills costs as many rows as
-- there are open bills. The column is plain, kept by the trigger below, so no station's session
-- settings matter to the writes.
IF COL_LENGTH(N'dbo.tbBillBalance', N'Balance') IS NULL
    ALTER TABLE dbo.tbBillBalance ADD Balance MONEY NOT NULL CONSTRAINT DF_tbBillBalance_Balance DEFAULT 0;
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tbBillBalance') AND name = N'ixBillBalanceOpen')
    CREATE INDEX ixBillBalanceOpen ON dbo.tbBillBalance (PatientType, Balance) INCLUDE (Charges, Credits);
GO

-- The ledger by the day of its lines, with what the reports of a day or a month group and sum and what
-- vwBillLineKinds reads to class a line (its document number): such a report reads the period's lines
-- from this index alone. An index of an earlier run without the document number is made again.
IF EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tbBillDailyBill') AND name = N'ixBillDailyBillPeriod')
   AND NOT EXISTS (SELECT 1 FROM sys.index_columns ic
                    INNER JOIN sys.indexes i ON i.object_id = ic.object_id AND i.index_id = ic.index_id
                    WHERE i.object_id = OBJECT_ID(N'dbo.tbBillDailyBill') AND i.name = N'ixBillDailyBillPeriod'
                      AND COL_NAME(ic.object_id, ic.column_id) = N'RefNum')
    DROP INDEX ixBillDailyBillPeriod ON dbo.tbBillDailyBill;
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tbBillDailyBill') AND name = N'ixBillDailyBillPeriod')
    CREATE INDEX ixBillDailyBillPeriod ON dbo.tbBillDailyBill (TransDate)
        INCLUDE (PatientType, Lgrp, DrCr, RevenueID, IDNum, Amount, RequestDocID, HospNum, RefNum);
GO

-- A stay's lines by their day, with what a balance as of a date sums and what classes a line: such a
-- report finds whether a stay has lines after the date, and sums its lines up to it, from the stay's
-- own entries.
IF EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tbBillDailyBill') AND name = N'ixBillDailyBillStayDate')
   AND NOT EXISTS (SELECT 1 FROM sys.index_columns ic
                    INNER JOIN sys.indexes i ON i.object_id = ic.object_id AND i.index_id = ic.index_id
                    WHERE i.object_id = OBJECT_ID(N'dbo.tbBillDailyBill') AND i.name = N'ixBillDailyBillStayDate'
                      AND COL_NAME(ic.object_id, ic.column_id) = N'RefNum')
    DROP INDEX ixBillDailyBillStayDate ON dbo.tbBillDailyBill;
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tbBillDailyBill') AND name = N'ixBillDailyBillStayDate')
    CREATE INDEX ixBillDailyBillStayDate ON dbo.tbBillDailyBill (IDNum, TransDate)
        INCLUDE (PatientType, DrCr, Lgrp, Amount, RevenueID, RefNum);
GO

-- The discounts of a day, as the income reports gather their period a day at a time.
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tbBillDiscountDetails') AND name = N'ixDiscountDetailsDate')
    CREATE INDEX ixDiscountDetailsDate ON dbo.tbBillDiscountDetails (TransDate);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tbBillSeniorDiscountDetails') AND name = N'ixSeniorDiscountDate')
    CREATE INDEX ixSeniorDiscountDate ON dbo.tbBillSeniorDiscountDetails (TransDate);
GO

-- Every insert, update and delete of ledger lines, by any station, moves the balances of the stays
-- it touches. Charges are the stay's sales and Credits the rest of its lines, as vwBillLineKinds
-- classes them (a credit or settlement adds to them, a refund or other line that adds to the bill
-- takes from them); Balance is Charges - Credits. NOCOUNT: the rows the trigger writes are not
-- counted as the statement's own.
CREATE OR ALTER TRIGGER dbo.trBillBalance ON dbo.tbBillDailyBill AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF NOT EXISTS (SELECT 1 FROM inserted) AND NOT EXISTS (SELECT 1 FROM deleted)
        RETURN;
    WITH lines AS (
        SELECT TransID, IDNum, PatientType, RefNum, RevenueID, Amount, DrCr, Lgrp, 1 AS Lines FROM inserted
        UNION ALL
        SELECT TransID, IDNum, PatientType, RefNum, RevenueID, Amount, DrCr, Lgrp, -1 FROM deleted),
    kinds AS (
        SELECT l.IDNum, l.PatientType, l.Lines, l.Amount,
               CASE WHEN r.Sale = 1
                         AND l.RevenueID NOT IN (SELECT r.RefundCode FROM dbo.tbBillRefundVoucherType r)
                         AND NOT EXISTS (SELECT 1 FROM dbo.tbBillRefundVoucher v
                                         CROSS APPLY dbo.fn_BillVoucherLine(v.IDNum, v.RefundType, l.TransID, l.IDNum, l.RevenueID,
                                                                            l.DrCr, NULL) w
                                          WHERE v.VoucherNum = l.RefNum AND w.TakesBack = 1)
                    THEN 1 ELSE 0 END AS Sale,
               r.Settles
          FROM lines l
         CROSS APPLY dbo.fn_BillLineRule(l.DrCr, l.Lgrp, l.RevenueID, l.Amount) r),
    moves AS (
        SELECT IDNum, PatientType, Lines,
               Lines * CASE WHEN Sale = 1 THEN Amount ELSE 0 END AS Charges,
               Lines * CASE WHEN Sale = 1 THEN 0 WHEN Settles = 1 THEN Amount ELSE -Amount END AS Credits
          FROM kinds),
    net AS (
        SELECT IDNum, PatientType, SUM(Lines) AS Lines, ISNULL(SUM(Charges), 0) AS Charges, ISNULL(SUM(Credits), 0) AS Credits
          FROM moves
         GROUP BY IDNum, PatientType)
    MERGE dbo.tbBillBalance WITH (HOLDLOCK) AS b
    USING net AS n ON b.IDNum = n.IDNum AND b.PatientType = n.PatientType
    WHEN MATCHED THEN
        UPDATE SET Lines = b.Lines + n.Lines, Charges = b.Charges + n.Charges, Credits = b.Credits + n.Credits,
                   Balance = b.Charges + n.Charges - (b.Credits + n.Credits)
    WHEN NOT MATCHED BY TARGET THEN
        INSERT (IDNum, PatientType, Lines, Charges, Credits, Balance)
        VALUES (n.IDNum, n.PatientType, n.Lines, n.Charges, n.Credits, n.Charges - n.Credits);
    DELETE FROM dbo.tbBillBalance
     WHERE Lines <= 0
       AND EXISTS (SELECT 1 FROM deleted d WHERE d.IDNum = tbBillBalance.IDNum AND d.PatientType = tbBillBalance.PatientType);
    -- A deleted line's consolidation record goes with it, now that its kind is counted.
    DELETE l
      FROM dbo.tbBillConsolidationLine l
      JOIN deleted d ON d.TransID = l.TransID
     WHERE NOT EXISTS (SELECT 1 FROM inserted i WHERE i.TransID = d.TransID);
END;
GO

-- A refund voucher stored: the hospital lines under its number with its type's offsetting code, on
-- its stay or moved from it by a consolidation, turn from sales to refunds on the stay each sits on
-- (out of Charges, and taken from Credits); removed, they are sales again; its number, stay or type
-- changed, both. The balance stays.
CREATE OR ALTER TRIGGER dbo.trBillBalanceVoucher ON dbo.tbBillRefundVoucher AFTER INSERT, UPDATE, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF NOT EXISTS (SELECT 1 FROM inserted) AND NOT EXISTS (SELECT 1 FROM deleted)
        RETURN;
    WITH vouchers AS (
        SELECT VoucherNum, IDNum, RefundType, -1 AS Direction FROM inserted
        UNION ALL
        SELECT VoucherNum, IDNum, RefundType, 1 FROM deleted),
    net AS (
        SELECT b.IDNum, b.PatientType, SUM(v.Direction * b.Amount) AS Moved
          FROM vouchers v
          JOIN dbo.tbBillDailyBill b ON b.RefNum = v.VoucherNum
         CROSS APPLY dbo.fn_BillVoucherLine(v.IDNum, v.RefundType, b.TransID, b.IDNum, b.RevenueID, b.DrCr, NULL) w
         WHERE w.TakesBack = 1 AND b.Lgrp = 'H'
         GROUP BY b.IDNum, b.PatientType)
    UPDATE k
       SET Charges = k.Charges + n.Moved, Credits = k.Credits + n.Moved
      FROM dbo.tbBillBalance k
      JOIN net n ON n.IDNum = k.IDNum AND n.PatientType = k.PatientType
     WHERE n.Moved <> 0;
END;
GO

-- A consolidation record written for a refund voucher's offsetting line that sits on another stay
-- than the voucher's makes it the voucher's there (a refund, out of Charges and taken from Credits);
-- removed while the line stays there, it is a sale again. The balance stays.
CREATE OR ALTER TRIGGER dbo.trBillBalanceConsolidation ON dbo.tbBillConsolidationLine AFTER INSERT, DELETE
AS
BEGIN
    SET NOCOUNT ON;
    IF NOT EXISTS (SELECT 1 FROM inserted) AND NOT EXISTS (SELECT 1 FROM deleted)
        RETURN;
    WITH records AS (
        SELECT TransID, OPDNum, -1 AS Direction FROM inserted
        UNION ALL
        SELECT TransID, OPDNum, 1 FROM deleted),
    net AS (
        SELECT b.IDNum, b.PatientType, SUM(r.Direction * b.Amount) AS Moved
          FROM records r
          JOIN dbo.tbBillDailyBill b ON b.TransID = r.TransID
          JOIN dbo.tbBillRefundVoucher v ON v.VoucherNum = b.RefNum AND v.IDNum = r.OPDNum
         CROSS APPLY dbo.fn_BillVoucherLine(v.IDNum, v.RefundType, b.TransID, b.IDNum, b.RevenueID, b.DrCr, r.OPDNum) w
         WHERE w.TakesBack = 1 AND b.Lgrp = 'H' AND b.IDNum <> v.IDNum
         GROUP BY b.IDNum, b.PatientType)
    UPDATE k
       SET Charges = k.Charges + n.Moved, Credits = k.Credits + n.Moved
      FROM dbo.tbBillBalance k
      JOIN net n ON n.IDNum = k.IDNum AND n.PatientType = k.PatientType
     WHERE n.Moved <> 0;
END;
GO

-- The kept balances made again from the ledger, with the trigger in place and the ledger locked, so
-- that no line another station posts meanwhile is missed or counted twice (also mends balances).
-- The balances' own guard (kept-balance-guard.sql: only the ledger's trigger writes them) stands
-- aside for this, inside the same transaction.
BEGIN TRANSACTION;
SELECT TOP 0 1 FROM dbo.tbBillDailyBill WITH (TABLOCKX, HOLDLOCK);
IF OBJECT_ID(N'dbo.trBillBalanceWrittenByLedger', N'TR') IS NOT NULL
    EXEC (N'DISABLE TRIGGER dbo.trBillBalanceWrittenByLedger ON dbo.tbBillBalance;');
DELETE FROM dbo.tbBillBalance;
INSERT INTO dbo.tbBillBalance (IDNum, PatientType, Lines, Charges, Credits, Balance)
SELECT IDNum, PatientType, Lines, CAST(ChargeUnits AS MONEY) / 10000, CAST(CreditUnits AS MONEY) / 10000,
       CAST(ChargeUnits - CreditUnits AS MONEY) / 10000
  FROM dbo.vwBillBalanceRecount;
IF OBJECT_ID(N'dbo.trBillBalanceWrittenByLedger', N'TR') IS NOT NULL
    EXEC (N'ENABLE TRIGGER dbo.trBillBalanceWrittenByLedger ON dbo.tbBillBalance;');
COMMIT TRANSACTION;
GO

-- The balance of every admission and visit: charges less credits and payments.
CREATE OR ALTER VIEW dbo.vwBillBalance AS
SELECT IDNum, PatientType, Charges, Credits, Charges - Credits AS Balance
  FROM dbo.tbBillBalance;
GO

-- The stays whose balance is still to collect, found through ixBillBalanceOpen.
CREATE OR ALTER VIEW dbo.vwBillOpenBalance AS
SELECT IDNum, PatientType, Charges, Credits, Balance
  FROM dbo.tbBillBalance
 WHERE Balance > 0;
GO

-- The stays whose balance is owed back to the patient, found through ixBillBalanceOpen as well.
CREATE OR ALTER VIEW dbo.vwBillCreditBalance AS
SELECT IDNum, PatientType, Charges, Credits, Balance
  FROM dbo.tbBillBalance
 WHERE Balance < 0;
GO

-- A stay's amounts from its ledger. Every line of tbBillDailyBill with the part of the bill it belongs
-- to and its kind:
--   Part 'F' (professional): a doctor's fee line, a payment on one (DrCr 'P', Lgrp 'S'), a credit
--   given to a doctor who has a fee line on the stay; DoctorID is then the doctor. Part 'H' (hospital):
--   every other line, DoctorID ''.
--   Kind: 'Gross' a charge or its adjustment; 'Discount' a discount, VAT or other credit, and a
--   doctor's share of a discount ('FD'); 'PHIC' a PhilHealth credit ('PC'); 'HMO' an HMO or company
--   credit ('HM'); 'Payment' a payment, an applied deposit, or a refund given back (what a refund
--   voucher posts, vwBillLineKinds: never a charge; Amount negated).
--   Due: what the line adds to the balance (a credit or settlement line reduces it, a refund adds).
CREATE OR ALTER VIEW dbo.vwBillStayLines AS
SELECT TransID, PatientType, IDNum, RefNum, RevenueID, ItemID, Description, Quantity,
       CASE WHEN LineKind = 'Refund' THEN -Amount ELSE Amount END AS Amount, DrCr, Lgrp,
       TransDate, PackageMarker, PackageID, Part,
       CASE WHEN Part = 'F' THEN ItemID ELSE '' END AS DoctorID,
       CASE WHEN LineKind = 'Refund' THEN 'Payment'
            WHEN RevenueID = 'FD' THEN 'Discount'
            WHEN Lgrp = 'S' THEN 'Payment'
            WHEN DrCr <> 'C' THEN 'Gross'
            WHEN RevenueID = 'PC' THEN 'PHIC'
            WHEN RevenueID = 'HM' THEN 'HMO'
            ELSE 'Discount' END AS Kind,
       Due
  FROM (SELECT L.TransID, L.PatientType, L.IDNum, L.RefNum, L.RevenueID, L.ItemID, L.Description, L.Quantity,
               L.Amount, L.DrCr, L.Lgrp, L.TransDate, L.PackageMarker, L.PackageID, L.Kind AS LineKind, L.Due,
               CASE WHEN L.Lgrp = 'F' OR (L.Lgrp = 'S' AND L.DrCr = 'P')
                      OR (L.DrCr = 'C' AND L.ItemID <> ''
                          AND EXISTS (SELECT 1 FROM dbo.tbBillDailyBill F
                                       WHERE F.IDNum = L.IDNum AND F.Lgrp = 'F' AND F.ItemID = L.ItemID))
                    THEN 'F' ELSE 'H' END AS Part
          FROM dbo.vwBillLineKinds L) S;
GO

-- Per stay, part and doctor: gross, discounts, PhilHealth, HMO/company credits, payments and what is
-- still due. The hospital part is the row with Part 'H'; the professional part one row per doctor.
-- The rows of a stay add up to its balance.
CREATE OR ALTER VIEW dbo.vwBillStayAmounts AS
SELECT IDNum, Part, DoctorID,
       ISNULL(SUM(CASE WHEN Kind = 'Gross' THEN Amount END), 0) AS Gross,
       ISNULL(SUM(CASE WHEN Kind = 'Discount' THEN Amount END), 0) AS Discount,
       ISNULL(SUM(CASE WHEN Kind = 'PHIC' THEN Amount END), 0) AS PHIC,
       ISNULL(SUM(CASE WHEN Kind = 'HMO' THEN Amount END), 0) AS HMO,
       ISNULL(SUM(CASE WHEN Kind = 'Payment' THEN Amount END), 0) AS Payment,
       ISNULL(SUM(Due), 0) AS Due
  FROM dbo.vwBillStayLines
 GROUP BY IDNum, Part, DoctorID;
GO

-- The rows of a summarized statement of a stay, every amount from vwBillStayLines: hospital charges
-- per revenue code (Kind 'H'; InPackage 1 for the lines of the stay's package deal), the
-- professional fees one doctor a row with the doctor's credits and payments on the same row ('F',
-- ItemID the doctor), the hospital part's credits ('C') and payments ('S') per revenue code.
-- LineDescription is one of the rows' ledger descriptions. Due adds up to the balance.
CREATE OR ALTER VIEW dbo.vwBillStatementRows AS
SELECT IDNum, 'H' AS Kind, 1 AS SortOrder, RevenueID, '' AS ItemID, InPackage, MIN(Description) AS LineDescription,
       SUM(Amount) AS Gross, CAST(0 AS MONEY) AS Discount, CAST(0 AS MONEY) AS PHIC, CAST(0 AS MONEY) AS HMO,
       CAST(0 AS MONEY) AS Payment, SUM(Due) AS Due
  FROM (SELECT IDNum, RevenueID, Description, Amount, Due,
               CASE WHEN PackageMarker = 'PK' THEN 1 ELSE 0 END AS InPackage
          FROM dbo.vwBillStayLines
         WHERE Part = 'H' AND Kind = 'Gross') G
 GROUP BY IDNum, RevenueID, InPackage
UNION ALL
SELECT IDNum, 'F', 2, '', DoctorID, 0, '', Gross, Discount, PHIC, HMO, Payment, Due
  FROM dbo.vwBillStayAmounts
 WHERE Part = 'F'
UNION ALL
SELECT IDNum, RowKind, CASE WHEN RowKind = 'S' THEN 4 ELSE 3 END, RevenueID, '', 0, MIN(Description), 0,
       ISNULL(SUM(CASE WHEN Kind = 'Discount' THEN Amount END), 0),
       ISNULL(SUM(CASE WHEN Kind = 'PHIC' THEN Amount END), 0),
       ISNULL(SUM(CASE WHEN Kind = 'HMO' THEN Amount END), 0),
       ISNULL(SUM(CASE WHEN Kind = 'Payment' THEN Amount END), 0),
       SUM(Due)
  FROM (SELECT IDNum, RevenueID, Description, Amount, Due, Kind,
               CASE WHEN Kind = 'Payment' THEN 'S' ELSE 'C' END AS RowKind
          FROM dbo.vwBillStayLines
         WHERE Part = 'H' AND Kind <> 'Gross') C
 GROUP BY IDNum, RevenueID, RowKind;
GO

-- The 12 % VAT inside a VAT-inclusive amount in ten-thousandths: units x 12 / 112, rounded once to
-- centavos, an exact half to the even cent (as the program's own VAT routine).
CREATE OR ALTER FUNCTION dbo.fn_VatUnits (@Units BIGINT)
RETURNS BIGINT
AS
BEGIN
    IF @Units IS NULL
        RETURN NULL;
    DECLARE @num DECIMAL(38, 0) = ABS(CAST(@Units AS DECIMAL(38, 0))) * 12;
    DECLARE @den DECIMAL(38, 0) = 11200;  -- 112, and ten-thousandths to centavos
    DECLARE @rest DECIMAL(38, 0) = @num % @den;
    DECLARE @cents DECIMAL(38, 0) = (@num - @rest) / @den;
    IF @rest * 2 > @den OR (@rest * 2 = @den AND @cents % 2 = 1)
        SET @cents = @cents + 1;
    RETURN CAST(SIGN(@Units) * @cents * 100 AS BIGINT);
END;
GO

-- A discount of an amount in ten-thousandths: units x rate, exact, rounded once to centavos, an exact
-- half to the even cent. The rate is read as its 15 significant digits (0.2 is exactly 0.2), as the
-- program's own discount routine reads it.
CREATE OR ALTER FUNCTION dbo.fn_DiscountUnits (@Units BIGINT, @Rate FLOAT)
RETURNS BIGINT
AS
BEGIN
    IF @Units IS NULL OR @Rate IS NULL
        RETURN NULL;
    IF @Units = 0 OR @Rate = 0
        RETURN 0;
    DECLARE @exactRate DECIMAL(38, 18) =
        ROUND(CAST(ABS(@Rate) AS DECIMAL(38, 18)), 14 - CAST(FLOOR(LOG10(ABS(@Rate))) AS INT));
    DECLARE @rateTimes DECIMAL(38, 0) = CAST(@exactRate * 1000000000000000000 AS DECIMAL(38, 0));
    DECLARE @num DECIMAL(38, 0) = ABS(CAST(@Units AS DECIMAL(38, 0))) * @rateTimes;
    DECLARE @den DECIMAL(38, 0) = 100000000000000000000;  -- the rate's 10^18, and ten-thousandths to centavos
    DECLARE @rest DECIMAL(38, 0) = @num % @den;
    DECLARE @cents DECIMAL(38, 0) = (@num - @rest) / @den;
    IF @rest * 2 > @den OR (@rest * 2 = @den AND @cents % 2 = 1)
        SET @cents = @cents + 1;
    RETURN CAST(CASE WHEN (@Units < 0 AND @Rate > 0) OR (@Units > 0 AND @Rate < 0) THEN -1 ELSE 1 END
                * @cents * 100 AS BIGINT);
END;
GO

-- What PhilHealth's benefits of a stay are capped at, worked once for the stay: one row per hospital
-- category ('1' room and board, '2' drugs and medicines, '3' x-ray, laboratory and others, '4'
-- operating room; DoctorID '') and per doctor with a professional-fee line (Category NULL). A
-- category's Amount: its charges, net of their adjustments, as the patient is billed them before
-- PhilHealth: while a senior citizen's or PWD's discount stands (any line of a save of it,
-- vwBillDiscountSaves, a discount of doctors' fees alone too), each revenue code's 12 % VAT and then
-- 20 % of what is left come off first, as the discount listing works them. A package deal bills its
-- price, not its items: the lines it counts and its own lines ('PK' marker) are one amount (VAT
-- included, discounted as one), shared over the categories of the items it counts in their
-- proportion (rounded cumulatively to the centavo, so the shares add up to it), all of it under '3'
-- when it counts no item of a category. A refund is no charge (vwBillSaleLines). NULL when the stay
-- has no charge of the category. A doctor's Amount: his fee lines with their adjustments, without
-- the VAT line (a line of its own, exempted with the discount), less his share of a senior
-- citizen's or PWD's discount ('FD'). The stay's lines are read once, grouped per revenue code.
CREATE OR ALTER FUNCTION dbo.fn_PHICActualCharges (@IDNum VARCHAR(15))
RETURNS TABLE
AS
RETURN
WITH senior AS (
    SELECT CASE WHEN EXISTS (SELECT 1 FROM dbo.vwBillDiscountSaves
                              WHERE IDNum = @IDNum AND DiscountType IN ('CF', 'PW') AND Standing = 1) THEN 1 ELSE 0 END AS Standing
), sales AS (
    SELECT b.RevenueID, b.Amount, b.DrCr,
           CASE WHEN b.HospitalSale = 1
                 AND (b.PackageMarker = 'PK'
                      OR EXISTS (SELECT 1 FROM dbo.tbPackage_Transaction t
                                  WHERE t.IDNum = b.IDNum AND t.RevenueID <> '' AND t.RevenueID = b.RevenueID
                                    AND t.ItemID = b.ItemID AND t.RefNum = b.RefNum)) THEN 1 ELSE 0 END AS InPackage
      FROM dbo.vwBillSaleLines b
     WHERE b.IDNum = @IDNum
), codes AS (
    -- Each revenue code's lines outside the package, under its category.
    SELECT k.MedicareType AS Category, CAST(ROUND(SUM(s.Amount) * 10000, 0) AS BIGINT) AS Units,
           MAX(CAST(k.IsVATable AS INT)) AS VATable
      FROM sales s
      JOIN dbo.fn_StayRevenueCodes(@IDNum) k ON k.RevenueID = s.RevenueID
     WHERE s.DrCr = 'D' AND s.InPackage = 0
     GROUP BY s.RevenueID, k.MedicareType
), own AS (
    SELECT c.Category, SUM(v.BaseUnits - CASE WHEN t.Standing = 1 THEN dbo.fn_DiscountUnits(v.BaseUnits, 0.2) ELSE 0 END) AS Units
      FROM codes c
     CROSS JOIN senior t
     CROSS APPLY (SELECT c.Units - CASE WHEN t.Standing = 1 AND c.VATable = 1 THEN dbo.fn_VatUnits(c.Units) ELSE 0 END AS BaseUnits) v
     GROUP BY c.Category
), deal AS (
    SELECT CAST(ROUND(SUM(Amount) * 10000, 0) AS BIGINT) AS Units FROM sales WHERE InPackage = 1 HAVING COUNT(*) > 0
), net AS (
    SELECT d.Units - CASE WHEN t.Standing = 1 THEN dbo.fn_VatUnits(d.Units) + dbo.fn_DiscountUnits(d.Units - dbo.fn_VatUnits(d.Units), 0.2)
                          ELSE 0 END AS Units
      FROM deal d
     CROSS JOIN senior t
), weights AS (
    -- What the package counts of each category's items in ten-thousandths, read in one pass; Later:
    -- of the categories after it, Rest: of it and those after it, Total: of all four.
    SELECT c.Category, c.W, c.Later, c.Rest, s.S1 AS Total
      FROM (SELECT ISNULL(MAX(CASE WHEN g.Category = '1' THEN g.W END), 0) AS W1,
                   ISNULL(MAX(CASE WHEN g.Category = '2' THEN g.W END), 0) AS W2,
                   ISNULL(MAX(CASE WHEN g.Category = '3' THEN g.W END), 0) AS W3,
                   ISNULL(MAX(CASE WHEN g.Category = '4' THEN g.W END), 0) AS W4
              FROM (SELECT r.MedicareType AS Category,
                           CASE WHEN SUM(p.Amount) > 0 THEN CAST(ROUND(SUM(p.Amount) * 10000, 0) AS BIGINT) ELSE 0 END AS W
                      FROM sales p JOIN dbo.fn_StayRevenueCodes(@IDNum) r ON r.RevenueID = p.RevenueID
                     WHERE p.InPackage = 1
                     GROUP BY r.MedicareType) g) p
     CROSS APPLY (SELECT p.W1 + p.W2 + p.W3 + p.W4 AS S1, p.W2 + p.W3 + p.W4 AS S2, p.W3 + p.W4 AS S3, p.W4 AS S4) s
     CROSS APPLY (VALUES ('1', p.W1, s.S2, s.S1), ('2', p.W2, s.S3, s.S2), ('3', p.W3, s.S4, s.S3),
                         ('4', p.W4, CAST(0 AS BIGINT), s.S4)) c (Category, W, Later, Rest)
), share AS (
    -- A category's share: the package's centavos up to it less those before it, each the exact
    -- quotient of ten-thousandths rounded half away from zero (as the embedded engine rounds it).
    SELECT w.Category,
           CASE WHEN w.Total <= 0 THEN CASE WHEN w.Category = '3' THEN n.Units END
                WHEN w.W > 0
                THEN CAST(SIGN(x.Upto) * ((ABS(x.Upto) + x.Half) - (ABS(x.Upto) + x.Half) % x.Den) / x.Den AS BIGINT) * 100
                     - CAST(SIGN(x.Before) * ((ABS(x.Before) + x.Half) - (ABS(x.Before) + x.Half) % x.Den) / x.Den AS BIGINT) * 100 END AS Units
      FROM net n
     CROSS JOIN weights w
     CROSS APPLY (SELECT CAST(n.Units AS DECIMAL(38, 0)) * (w.Total - w.Later) AS Upto,
                         CAST(n.Units AS DECIMAL(38, 0)) * (w.Total - w.Rest) AS Before,
                         NULLIF(CAST(w.Total AS DECIMAL(38, 0)) * 100, 0) AS Den,
                         CAST(w.Total AS DECIMAL(38, 0)) * 50 AS Half) x
)
SELECT c.Category, CAST('' AS VARCHAR(15)) AS DoctorID,
       CASE WHEN o.Units IS NULL AND s.Units IS NULL THEN NULL
            ELSE CAST(CAST(ISNULL(o.Units, 0) + ISNULL(s.Units, 0) AS DECIMAL(19, 0)) / 10000 AS MONEY) END AS Amount
  FROM (VALUES ('1'), ('2'), ('3'), ('4')) c (Category)
  LEFT JOIN own o ON o.Category = c.Category
  LEFT JOIN share s ON s.Category = c.Category
UNION ALL
SELECT NULL, f.ItemID, SUM(CASE WHEN f.RevenueID = 'FD' THEN -f.Amount ELSE f.Amount END)
  FROM dbo.tbBillDailyBill f
 WHERE f.IDNum = @IDNum AND f.DrCr = 'P'
   AND ((f.Lgrp = 'F' AND f.RevenueID <> 'VT') OR (f.Lgrp = 'S' AND f.RevenueID = 'FD'))
 GROUP BY f.ItemID
HAVING MAX(CASE WHEN f.Lgrp = 'F' THEN 1 ELSE 0 END) = 1;
GO

-- One category's figure of fn_PHICActualCharges (NULL when the stay has no charge of it).
CREATE OR ALTER FUNCTION dbo.fn_PHICActualCharge (@IDNum VARCHAR(15), @Category VARCHAR(1))
RETURNS MONEY
AS
BEGIN
    RETURN (SELECT a.Amount FROM dbo.fn_PHICActualCharges(@IDNum) a WHERE a.Category = @Category);
END;
GO

-- One doctor's figure of fn_PHICActualCharges (NULL when he has no fee line).
CREATE OR ALTER FUNCTION dbo.fn_PHICDoctorFee (@IDNum VARCHAR(15), @DoctorID VARCHAR(15))
RETURNS MONEY
AS
BEGIN
    RETURN (SELECT a.Amount FROM dbo.fn_PHICActualCharges(@IDNum) a WHERE a.Category IS NULL AND a.DoctorID = @DoctorID);
END;
GO

-- The PhilHealth estimate is made here, in Medicare, because the HMO/Comp share rule below reads it
-- and its view reads the function above.
USE Medicare;
GO

-- The estimated PhilHealth benefit kept per stay, benefit group and doctor.
IF OBJECT_ID(N'dbo.tbMedPHICEstimate', N'U') IS NULL
CREATE TABLE dbo.tbMedPHICEstimate (
    IDNum         VARCHAR(15) NOT NULL,
    BenefitGroup  VARCHAR(2)  NOT NULL,
    DoctorID      VARCHAR(15) NOT NULL DEFAULT '',
    ActualCharges MONEY       NOT NULL DEFAULT 0,
    Benefit       MONEY       NOT NULL DEFAULT 0,
    CaseCategory  VARCHAR(1)  NOT NULL DEFAULT '',
    MemberType    VARCHAR(5)  NOT NULL DEFAULT '',
    UserID        VARCHAR(20) NOT NULL DEFAULT '',
    TransDate     DATETIME    NOT NULL,
    PatientShare  MONEY       NOT NULL DEFAULT 0,
    CONSTRAINT PK_tbMedPHICEstimate PRIMARY KEY (IDNum, BenefitGroup, DoctorID)
);
GO

-- A stay's PhilHealth estimate as it stands against the ledger now, read wherever the estimate is
-- shown or printed: each hospital category's benefit capped at what the ledger holds of the category,
-- each doctor's at what it holds of his fee after his share of the discount (Billing's
-- fn_PHICActualCharges, worked once per stay; nothing when no charge of the category is left or his
-- fee is reversed), its actual charges those of now, and the patient's share what the benefit leaves
-- of them.
CREATE OR ALTER VIEW dbo.vwMedPHICEstimate AS
SELECT E.IDNum, E.BenefitGroup, E.DoctorID,
       CASE WHEN a.Actual IS NULL THEN E.ActualCharges ELSE a.Actual END AS ActualCharges,
       CASE WHEN a.Actual IS NULL THEN E.Benefit ELSE b.Capped END AS Benefit,
       CASE WHEN a.Actual IS NULL THEN E.PatientShare
            WHEN a.Actual - b.Capped <= 0 THEN 0 ELSE a.Actual - b.Capped END AS PatientShare,
       E.CaseCategory, E.MemberType, E.UserID, E.TransDate
  FROM dbo.tbMedPHICEstimate E
 CROSS APPLY (SELECT CASE WHEN E.DoctorID = '' THEN CASE E.BenefitGroup WHEN 'RB' THEN '1' WHEN 'DM' THEN '2'
                                                                          WHEN 'XL' THEN '3' WHEN 'OR' THEN '4' END END AS Category) c
  LEFT JOIN (SELECT s.IDNum, f.Category, f.DoctorID, f.Amount
               FROM (SELECT IDNum FROM dbo.tbMedPHICEstimate GROUP BY IDNum) s
              CROSS APPLY Billing.dbo.fn_PHICActualCharges(s.IDNum) f) x
         ON x.IDNum = E.IDNum
        AND ((c.Category IS NOT NULL AND x.Category = c.Category)
             OR (E.DoctorID <> '' AND x.Category IS NULL AND x.DoctorID = E.DoctorID))
 CROSS APPLY (SELECT CASE WHEN c.Category IS NOT NULL OR E.DoctorID <> '' THEN ISNULL(x.Amount, 0) END AS Actual) a
 CROSS APPLY (SELECT CASE WHEN a.Actual IS NULL THEN NULL WHEN E.Benefit <= 0 OR a.Actual <= 0 THEN 0
                          WHEN E.Benefit > a.Actual THEN a.Actual ELSE E.Benefit END AS Capped) b;
GO

USE Billing;
GO

-- The share rule is worked once per stay, as a set (fn_ShareRooms); the functions that worked it
-- per department are gone.
DROP FUNCTION IF EXISTS dbo.fn_ShareRoom;
DROP FUNCTION IF EXISTS dbo.fn_ShareDiscount;
DROP FUNCTION IF EXISTS dbo.fn_SharePHIC;
DROP FUNCTION IF EXISTS dbo.fn_SharePackage;
DROP FUNCTION IF EXISTS dbo.fn_ShareOwnDiscount;
GO

-- What each department of the stay leaves for its HMO/Comp shares, in the law's order, one row per
-- revenue code of its lines (DoctorID '') and per doctor's code (DoctorID the doctor: an item of a
-- professional-fee line), in ten-thousandths of a peso; the embedded engine's
-- functions/Billing/fn_ShareRooms.sql states the same rule, figure by figure. The stay's lines are
-- read grouped; every figure is worked on the groups, each running figure (a category's
-- departments, a package's codes, a doctor's codes in their order) a running sum, so that the cost
-- follows the stay's lines and not its lines times its codes.
-- ChargeUnits: the department's charges with their adjustments (a hospital department its code's
-- lines outside a package deal; a doctor his lines under the code). DiscountUnits: what the stay's
-- discounts take off it with the VAT exempted with them (a hospital department the discounts
-- recorded for its code and, while a senior citizen's or PWD's discount stands and gives the
-- department a discount, the 12 % VAT of what it sold outside the package when its code is VATable,
-- plus its part of the package's discount; a doctor's VAT line the VAT exemption credited to him, his
-- other codes in their order his share of the discount 'FD', each within what it charged).
-- PHICUnits: PhilHealth's part, estimated or credited (a hospital department its own 'PC' credits,
-- then its part of its benefit category's PhilHealth beyond the departments' own credits, in code
-- order, plus its part of the package's PhilHealth; a department of no category its own credits; a
-- doctor the greater of his estimated benefit and his credits over his codes in their order, none
-- to his VAT line). RoomUnits: the charges less the discount and PhilHealth, never below nothing; a
-- package deal's lines their part of what the package as a whole leaves (its discount first, on its
-- own lines before its items, a negative line lowering the others first; then PhilHealth, on its
-- items first; each in code order within its kind). GrossUnits: the department's charges in all (a
-- hospital department its code's lines, those in a package deal among them; a doctor as ChargeUnits).
CREATE OR ALTER FUNCTION dbo.fn_ShareRooms (@IDNum VARCHAR(15))
RETURNS TABLE
AS
RETURN
WITH marked AS (
    SELECT b.RevenueID, b.ItemID,
           CASE WHEN b.DrCr = 'C' THEN 1 ELSE 0 END AS Credit,
           CASE WHEN b.DrCr = 'P' THEN 1 ELSE 0 END AS Paid,
           CASE WHEN b.Lgrp = 'H' THEN 'H' WHEN b.Lgrp = 'F' THEN 'F' WHEN b.Lgrp = 'S' THEN 'S' ELSE '' END AS Part,
           CASE WHEN b.PackageMarker = 'PK' THEN 1 ELSE 0 END AS Marked,
           CASE WHEN b.PackageMarker = 'PK'
                  OR EXISTS (SELECT 1 FROM dbo.tbPackage_Transaction t
                              WHERE t.IDNum = b.IDNum AND t.RevenueID <> '' AND t.RevenueID = b.RevenueID
                                AND t.ItemID = b.ItemID AND t.RefNum = b.RefNum) THEN 1 ELSE 0 END AS InPackage,
           CASE WHEN x.HospitalSale = 1 AND b.RevenueID NOT IN (SELECT r.RefundCode FROM dbo.tbBillRefundVoucherType r)
                 AND NOT EXISTS (SELECT 1 FROM dbo.vwBillVoucherLines w WHERE w.TransID = b.TransID AND w.TakesBack = 1)
                THEN 1 ELSE 0 END AS Sold,
           CAST(ROUND(b.Amount * 10000, 0) AS BIGINT) AS Units
      FROM dbo.tbBillDailyBill b
     CROSS APPLY dbo.fn_BillLineRule(b.DrCr, b.Lgrp, b.RevenueID, b.Amount) x
     WHERE b.IDNum = @IDNum
), lines AS (
    SELECT RevenueID, ItemID, Credit, Paid, Part, Marked, InPackage, Sold, SUM(Units) AS Units
      FROM marked
     GROUP BY RevenueID, ItemID, Credit, Paid, Part, Marked, InPackage, Sold
), recorded AS (
    -- The discounts recorded per code, and whether one of them gives the code its VAT exemption.
    SELECT d.RevenueID, SUM(CAST(ROUND(d.Discount * 10000, 0) AS BIGINT)) AS Units, MAX(d.Exempting) AS Exempting
      FROM (SELECT RevenueID, Discount, CASE WHEN Discount <> 0 THEN 1 ELSE 0 END AS Exempting
              FROM dbo.tbBillSeniorDiscountDetails WHERE IDNum = @IDNum
            UNION ALL
            SELECT RevenueID, Discount, CASE WHEN DiscountType = 'PW' AND Discount <> 0 THEN 1 ELSE 0 END
              FROM dbo.tbBillDiscountDetails WHERE IDNum = @IDNum) d
     GROUP BY d.RevenueID
), stay AS (
    SELECT CASE WHEN EXISTS (SELECT 1 FROM dbo.vwBillDiscountSaves WHERE IDNum = @IDNum AND DiscountType IN ('CF', 'PW') AND Standing = 1)
                THEN 1 ELSE 0 END AS Standing,
           CASE WHEN EXISTS (SELECT 1 FROM dbo.tbBillDailyBill WHERE IDNum = @IDNum AND PackageMarker = 'PK')
                  OR EXISTS (SELECT 1 FROM dbo.tbPackage_Transaction t WHERE t.IDNum = @IDNum AND t.RevenueID <> '')
                THEN 1 ELSE 0 END AS Deal
), codes AS (
    SELECT l.RevenueID,
           SUM(CASE WHEN l.Credit = 0 AND l.Part <> 'S' AND (l.Part <> 'H' OR l.InPackage = 0) THEN l.Units ELSE 0 END) AS Charged,
           SUM(CASE WHEN l.Credit = 0 AND l.Part = 'H' AND l.InPackage = 0 THEN l.Units ELSE 0 END) AS Hospital,
           MAX(CASE WHEN l.Credit = 0 AND l.Part = 'H' AND l.InPackage = 0 THEN 1 ELSE 0 END) AS HasHospital,
           SUM(CASE WHEN l.Sold = 1 AND l.InPackage = 0 THEN l.Units ELSE 0 END) AS Sold,
           SUM(CASE WHEN l.Credit = 0 AND l.Part <> 'S' THEN l.Units ELSE 0 END) AS Gross
      FROM lines l
     GROUP BY l.RevenueID
), credits AS (
    SELECT ItemID, SUM(Units) AS Units FROM lines WHERE RevenueID = 'PC' AND Credit = 1 GROUP BY ItemID
), own AS (
    -- What the stay's discounts take off each code's lines outside a package deal.
    SELECT c.RevenueID, c.Charged, c.Hospital, c.HasHospital, c.Gross,
           CASE WHEN c.RevenueID = 'PK' AND s.Deal = 1 THEN 0
                ELSE ISNULL(r.Units, 0)
                     + CASE WHEN ISNULL(k.IsVATable, 0) = 1 AND ISNULL(r.Exempting, 0) = 1 AND s.Standing = 1
                            THEN dbo.fn_VatUnits(c.Sold) ELSE 0 END END AS Discount,
           k.MedicareType AS Category,
           CASE WHEN ISNULL(p.Units, 0) > 0 THEN p.Units ELSE 0 END AS Credited
      FROM codes c
     CROSS JOIN stay s
      LEFT JOIN recorded r ON r.RevenueID = c.RevenueID
      LEFT JOIN dbo.fn_StayRevenueCodes(@IDNum) k ON k.RevenueID = c.RevenueID
      LEFT JOIN credits p ON p.ItemID = c.RevenueID
), departments AS (
    -- The benefit categories' departments outside a package deal: their own credits, and what their
    -- discount and own credits leave of them.
    SELECT o.RevenueID, o.Category, o.Credited AS Own,
           CASE WHEN o.Hospital - o.Discount - o.Credited > 0 THEN o.Hospital - o.Discount - o.Credited ELSE 0 END AS Rest
      FROM own o
     WHERE o.Category IN ('1', '2', '3', '4') AND o.HasHospital = 1 AND o.Hospital <> 0
), category AS (
    -- Each benefit category's PhilHealth (the greater of the estimate and the credits to its group or
    -- departments) beyond its departments' own credits, and what its departments leave of it.
    SELECT k.Code, CASE WHEN x.Pool > 0 THEN x.Pool ELSE 0 END AS Pool,
           ISNULL((SELECT SUM(d.Rest) FROM departments d WHERE d.Category = k.Code), 0) AS Rest
      FROM (VALUES ('1', 'RB'), ('2', 'DM'), ('3', 'XL'), ('4', 'OR')) k (Code, BenefitGroup)
     CROSS APPLY (SELECT ISNULL((SELECT CAST(ROUND(SUM(e.Benefit) * 10000, 0) AS BIGINT) FROM Medicare.dbo.vwMedPHICEstimate e
                                  WHERE e.IDNum = @IDNum AND e.DoctorID = '' AND e.BenefitGroup = k.BenefitGroup), 0) AS Estimated,
                         ISNULL((SELECT SUM(p.Units) FROM credits p
                                  WHERE p.ItemID = k.BenefitGroup
                                     OR p.ItemID IN (SELECT r.RevenueID FROM dbo.fn_StayRevenueCodes(@IDNum) r WHERE r.MedicareType = k.Code)), 0)
                             AS Credited) e
     CROSS APPLY (SELECT CASE WHEN e.Estimated > e.Credited THEN e.Estimated ELSE e.Credited END
                         - ISNULL((SELECT SUM(d.Own) FROM departments d WHERE d.Category = k.Code), 0) AS Pool) x
), given AS (
    -- Each department's part of its category's PhilHealth, in code order.
    SELECT d.RevenueID, d.Own,
           CASE WHEN g.Part < 0 THEN 0 WHEN g.Part > d.Rest THEN d.Rest ELSE g.Part END AS Share
      FROM (SELECT d.*, SUM(d.Rest) OVER (PARTITION BY d.Category ORDER BY d.RevenueID ROWS UNBOUNDED PRECEDING) - d.Rest AS Before
              FROM departments d) d
      JOIN category c ON c.Code = d.Category
     CROSS APPLY (SELECT c.Pool - d.Before AS Part) g
), package AS (
    -- The package's codes. Kind: 0 the package's own 'PK' code, 1 its other own lines, 2 the items it counts.
    SELECT RevenueID, SUM(Units) AS Units, CASE WHEN SUM(Units) > 0 THEN SUM(Units) ELSE 0 END AS Pos,
           MIN(CASE WHEN RevenueID = 'PK' THEN 0 WHEN Marked = 1 THEN 1 ELSE 2 END) AS Kind
      FROM lines
     WHERE Credit = 0 AND Part = 'H' AND InPackage = 1
     GROUP BY RevenueID
), deal AS (
    SELECT t.Total, t.Negative,
           ISNULL(r.Units, 0)
           + CASE WHEN ISNULL(r.Exempting, 0) = 1 AND s.Standing = 1
                  THEN dbo.fn_VatUnits((SELECT ISNULL(SUM(Units), 0) FROM lines WHERE Sold = 1 AND InPackage = 1)) ELSE 0 END AS Discount,
           (SELECT ISNULL(SUM(CASE WHEN Pool - Rest > 0 THEN Pool - Rest ELSE 0 END), 0) FROM category) AS LeftUnits
      FROM (SELECT ISNULL(SUM(Units), 0) AS Total, ISNULL(SUM(CASE WHEN Units < 0 THEN -Units ELSE 0 END), 0) AS Negative FROM package) t
     CROSS JOIN stay s
      LEFT JOIN recorded r ON r.RevenueID = 'PK'
), placed AS (
    -- Each code's stretch of the package's positive lines in the discount's order (Start), and the
    -- negative lines and the discount laid over them from the start.
    SELECT p.RevenueID, p.Kind, p.Pos, n.NegativePart, q.DiscountPart, p.Pos - n.NegativePart - q.DiscountPart AS Cap,
           CASE WHEN d.Total - d.Discount <= 0 THEN 0 WHEN d.Total - d.Discount < d.LeftUnits THEN d.Total - d.Discount ELSE d.LeftUnits END AS PHIC
      FROM (SELECT RevenueID, Kind, Pos, SUM(Pos) OVER (ORDER BY Kind, RevenueID ROWS UNBOUNDED PRECEDING) - Pos AS Start
              FROM package) p
     CROSS JOIN deal d
     CROSS APPLY (SELECT CASE WHEN p.Start + p.Pos < d.Negative THEN p.Start + p.Pos ELSE d.Negative END - p.Start AS Raw) nr
     CROSS APPLY (SELECT CASE WHEN nr.Raw > 0 THEN nr.Raw ELSE 0 END AS NegativePart) n
     CROSS APPLY (SELECT CASE WHEN p.Start + p.Pos < d.Negative + d.Discount THEN p.Start + p.Pos ELSE d.Negative + d.Discount END
                         - CASE WHEN p.Start > d.Negative THEN p.Start ELSE d.Negative END AS Raw) qr
     CROSS APPLY (SELECT CASE WHEN qr.Raw > 0 THEN qr.Raw ELSE 0 END AS DiscountPart) q
), packaged AS (
    -- PhilHealth laid over what the discount leaves, the items first.
    SELECT x.RevenueID, x.DiscountPart, x.Cap,
           CASE WHEN x.Part <= 0 THEN 0 WHEN x.Part > x.Cap THEN x.Cap ELSE x.Part END AS PHICPart
      FROM (SELECT p.*, p.PHIC - (SUM(p.Cap) OVER (ORDER BY p.Kind DESC, p.RevenueID ROWS UNBOUNDED PRECEDING) - p.Cap) AS Part
              FROM placed p) x
), hospital AS (
    SELECT o.RevenueID, CAST('' AS VARCHAR(15)) AS DoctorID, o.Charged,
           o.Discount + ISNULL(k.DiscountPart, 0) AS Discount,
           h.PHIC + ISNULL(k.PHICPart, 0) AS PHIC,
           CASE WHEN o.Charged - o.Discount - h.PHIC > 0 THEN o.Charged - o.Discount - h.PHIC ELSE 0 END
           + ISNULL(k.Cap - k.PHICPart, 0) AS Room,
           o.Gross
      FROM own o
      LEFT JOIN given g ON g.RevenueID = o.RevenueID
      LEFT JOIN packaged k ON k.RevenueID = o.RevenueID
     CROSS APPLY (SELECT CASE WHEN o.Category IN ('1', '2', '3', '4') THEN ISNULL(g.Own, 0) + ISNULL(g.Share, 0) ELSE o.Credited END AS PHIC) h
), doctors AS (
    -- The doctors of the stay: the items of its professional-fee lines.
    SELECT DISTINCT ItemID FROM lines WHERE Part = 'F' AND ItemID <> ''
), fees AS (
    -- Each doctor's codes: his charges under them, his fee lines (no VAT line), his VAT credits.
    SELECT l.RevenueID, l.ItemID AS DoctorID,
           SUM(CASE WHEN l.Credit = 0 AND l.Part <> 'S' THEN l.Units ELSE 0 END) AS Charged,
           SUM(CASE WHEN l.Credit = 0 AND l.Part = 'F' AND l.RevenueID <> 'VT' THEN l.Units ELSE 0 END) AS Fee,
           SUM(CASE WHEN l.RevenueID = 'VT' AND l.Credit = 1 THEN l.Units ELSE 0 END) AS Vat
      FROM lines l
      JOIN doctors d ON d.ItemID = l.ItemID
     GROUP BY l.RevenueID, l.ItemID
), doctor AS (
    SELECT d.ItemID,
           (SELECT ISNULL(SUM(l.Units), 0) FROM lines l WHERE l.RevenueID = 'FD' AND l.ItemID = d.ItemID AND l.Paid = 1 AND l.Part = 'S')
               AS Shared,
           CASE WHEN b.Estimated > b.Credited AND b.Estimated > 0 THEN b.Estimated WHEN b.Credited > 0 THEN b.Credited ELSE 0 END
               AS Benefit
      FROM doctors d
     CROSS APPLY (SELECT ISNULL((SELECT CAST(ROUND(SUM(e.Benefit) * 10000, 0) AS BIGINT) FROM Medicare.dbo.vwMedPHICEstimate e
                                  WHERE e.IDNum = @IDNum AND e.BenefitGroup = 'PF' AND e.DoctorID = d.ItemID), 0) AS Estimated,
                         ISNULL((SELECT p.Units FROM credits p WHERE p.ItemID = d.ItemID), 0) AS Credited) b
), feeDiscount AS (
    SELECT f.RevenueID, f.DoctorID, f.Charged, f.Fee, x.Benefit,
           CASE WHEN f.RevenueID = 'VT' THEN 1 ELSE 0 END AS IsVat,
           CASE WHEN f.RevenueID = 'VT' THEN f.Vat WHEN a.Least > 0 THEN a.Least ELSE 0 END AS Discount
      FROM (SELECT f.*, ISNULL(SUM(CASE WHEN f.RevenueID = 'VT' OR f.Fee < 0 THEN 0 ELSE f.Fee END)
                                   OVER (PARTITION BY f.DoctorID ORDER BY f.RevenueID ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
                           AS Before
              FROM fees f) f
      JOIN doctor x ON x.ItemID = f.DoctorID
     CROSS APPLY (SELECT CASE WHEN x.Shared - f.Before < f.Fee THEN x.Shared - f.Before ELSE f.Fee END AS Least) a
), feeRest AS (
    SELECT d.*, CASE WHEN d.IsVat = 1 OR d.Fee - d.Discount < 0 THEN 0 ELSE d.Fee - d.Discount END AS Rest
      FROM feeDiscount d
), feePHIC AS (
    SELECT r.RevenueID, r.DoctorID, r.Charged, r.Discount,
           CASE WHEN r.IsVat = 1 OR a.Part <= 0 THEN 0 WHEN a.Part > r.Rest THEN r.Rest ELSE a.Part END AS PHIC
      FROM (SELECT r.*, ISNULL(SUM(r.Rest) OVER (PARTITION BY r.DoctorID ORDER BY r.RevenueID
                                                ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS Before
              FROM feeRest r) r
     CROSS APPLY (SELECT r.Benefit - r.Before AS Part) a
)
SELECT RevenueID, DoctorID, Charged AS ChargeUnits, Discount AS DiscountUnits, PHIC AS PHICUnits, Room AS RoomUnits,
       Gross AS GrossUnits
  FROM hospital
UNION ALL
SELECT RevenueID, DoctorID, Charged, Discount, PHIC,
       CASE WHEN Charged - Discount - PHIC > 0 THEN Charged - Discount - PHIC ELSE 0 END, Charged
  FROM feePHIC;
GO

-- The ledger lines of an admission or visit as its statement tab shows them, read once: one row per
-- part, doctor, kind and revenue code (vwBillStayLines) with the lines' Amount and what they add to
-- the balance (Due). The hospital part's PhilHealth credits come one row per item as well, with the
-- department they are the share of (Department: the revenue code of the stay's charges that the
-- item names, else NULL); the hospital part's payments one line a row (RefNum, TransDate), oldest
-- first. Description: a charge's revenue name, else its code; a credit's revenue name, else its
-- discount kind's, else its code; the hospital part's 'VT' credit (its VAT exemption) is named as 'VE'.
CREATE OR ALTER PROCEDURE dbo.sp_BILLING_LoadChargesAndPayments
    @IDNum VARCHAR(15)
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @g TABLE (Part CHAR(1), DoctorID VARCHAR(20), Kind VARCHAR(8), RevenueID VARCHAR(5), ItemID VARCHAR(20),
                      TransID INT NULL, RefNum VARCHAR(20), TransDate DATETIME, Amount MONEY, Due MONEY);
    INSERT INTO @g (Part, DoctorID, Kind, RevenueID, ItemID, TransID, RefNum, TransDate, Amount, Due)
    SELECT l.Part, l.DoctorID, l.Kind, l.RevenueID, k.ItemID, k.TransID, MIN(l.RefNum), MIN(l.TransDate),
           SUM(l.Amount), SUM(l.Due)
      FROM dbo.vwBillStayLines l
     CROSS APPLY (SELECT CASE WHEN l.Part = 'H' AND l.Kind = 'PHIC' THEN l.ItemID ELSE '' END AS ItemID,
                         CASE WHEN l.Part = 'H' AND l.Kind = 'Payment' THEN l.TransID END AS TransID) k
     WHERE l.IDNum = @IDNum
     GROUP BY l.Part, l.DoctorID, l.Kind, l.RevenueID, k.ItemID, k.TransID;

    SELECT g.Part, g.DoctorID, g.Kind, g.RevenueID,
           CASE WHEN g.Kind = 'Gross' THEN ISNULL(r.Revenue, g.RevenueID)
                ELSE COALESCE(r.Revenue, (SELECT t.Description FROM Build_File..tbCoDiscountType t WHERE t.DiscountType = g.RevenueID),
                              g.RevenueID) END AS Description,
           CASE WHEN g.Part = 'H' AND g.Kind = 'PHIC'
                THEN (SELECT TOP 1 d.RevenueID FROM @g d WHERE d.Part = 'H' AND d.Kind = 'Gross' AND d.RevenueID = g.ItemID) END AS Department,
           g.RefNum, g.TransDate, g.Amount, g.Due
      FROM @g g
      LEFT JOIN Build_File..tbCoRevenueCode r
             ON r.RevenueID = CASE WHEN g.Part = 'H' AND g.Kind = 'Discount' AND g.RevenueID = 'VT' THEN 'VE' ELSE g.RevenueID END
     ORDER BY g.TransDate, g.TransID;
END;
GO

-- In-patients still in the hospital whom some department serves on cash only: the whole stay on cash
-- basis (tbPatient.cashbasis) or a department's OK flag taken off. Kind '1' lists them all; kind '2'
-- those of one department (@RevenueID) or of one nurse station (@StationID), whichever is given.
-- CashDepartments names the departments that serve the stay on cash only.
CREATE OR ALTER PROCEDURE dbo.sp_Billing_CashBasisPatients
    @Kind VARCHAR(1) = '1',
    @RevenueID VARCHAR(5) = '',
    @StationID VARCHAR(5) = ''
AS
BEGIN
    SET NOCOUNT ON;
    WITH stays AS (
        SELECT p.IDNum, p.HospNum, p.AdmDate, p.RoomID, p.AccountNum, p.cashbasis,
               LTRIM(RTRIM(CASE WHEN p.cashbasis = 1 THEN 'ALL DEPARTMENTS' ELSE
                        CASE WHEN p.Okeyph = 0 THEN 'PH ' ELSE '' END + CASE WHEN p.okeyct = 0 THEN 'CT ' ELSE '' END +
                        CASE WHEN p.okeyhs = 0 THEN 'HS ' ELSE '' END + CASE WHEN p.okeylab = 0 THEN 'LB ' ELSE '' END +
                        CASE WHEN p.okeynu = 0 THEN 'NU ' ELSE '' END + CASE WHEN p.okeypt = 0 THEN 'PT ' ELSE '' END +
                        CASE WHEN p.okeycs = 0 THEN 'CS ' ELSE '' END + CASE WHEN p.okeyultra = 0 THEN 'US ' ELSE '' END +
                        CASE WHEN p.okeyxray = 0 THEN 'XR ' ELSE '' END + CASE WHEN p.okeyau = 0 THEN 'AU ' ELSE '' END +
                        CASE WHEN p.okeyrts = 0 THEN 'RT ' ELSE '' END END)) AS CashDepartments,
               CASE UPPER(ISNULL(@RevenueID, ''))
                   WHEN 'PH' THEN p.Okeyph WHEN 'CT' THEN p.okeyct WHEN 'HS' THEN p.okeyhs WHEN 'LB' THEN p.okeylab
                   WHEN 'NU' THEN p.okeynu WHEN 'PT' THEN p.okeypt WHEN 'CS' THEN p.okeycs WHEN 'US' THEN p.okeyultra
                   WHEN 'XR' THEN p.okeyxray WHEN 'AU' THEN p.okeyau WHEN 'RT' THEN p.okeyrts ELSE 1 END AS DepartmentOK
          FROM Patient_Data..tbPatient p
         WHERE p.DcrDate IS NULL)
    SELECT s.IDNum, m.LastName + ', ' + m.FirstName + ' ' + ISNULL(m.MiddleName, '') AS PatientName, s.RoomID,
           ISNULL(st.Station, '') AS Station, s.AdmDate, ISNULL(c.Company, 'PERSONAL') AS Account,
           s.CashDepartments, ISNULL(b.Balance, 0) AS Balance
      FROM stays s
      JOIN Patient_Data..tbMaster m ON m.HospNum = s.HospNum
      LEFT JOIN Build_File..tbCoRoom r ON r.RoomID = s.RoomID
      LEFT JOIN Build_File..tbCoStation st ON st.StationID = r.StationID
      LEFT JOIN Build_File..tbCoCompany c ON c.AccountNum = s.AccountNum AND s.AccountNum <> ''
      LEFT JOIN dbo.vwBillBalance b ON b.IDNum = s.IDNum
     WHERE s.CashDepartments <> ''
       AND (ISNULL(@Kind, '1') <> '2'
            OR (ISNULL(@RevenueID, '') <> '' AND (s.cashbasis = 1 OR s.DepartmentOK = 0))
            OR (ISNULL(@RevenueID, '') = '' AND ISNULL(@StationID, '') <> '' AND r.StationID = @StationID))
     ORDER BY Station, PatientName;
END;
GO

-- The stays discharged in a period, with their bills. With @Cutoff 1 the period follows the
-- hospital's clearance cut-off time: from that time on the day before the start to that time on the
-- end date; otherwise from the start of the first day to the end of the last.
CREATE OR ALTER PROCEDURE dbo.sp_Billing_DischargesProofList
    @StartDate DATETIME,
    @EndDate DATETIME,
    @Cutoff INT = 0
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @cut TIME = (SELECT TOP 1 CAST(CutOffClearanceTime AS TIME) FROM Patient_Data..tbHospitalInfo);
    DECLARE @from DATETIME, @to DATETIME;
    IF @Cutoff = 1 AND @cut IS NOT NULL
        SELECT @from = CAST(DATEADD(DAY, -1, CAST(@StartDate AS DATE)) AS DATETIME) + CAST(@cut AS DATETIME),
               @to = CAST(CAST(@EndDate AS DATE) AS DATETIME) + CAST(@cut AS DATETIME);
    ELSE
        SELECT @from = CAST(CAST(@StartDate AS DATE) AS DATETIME),
               @to = CAST(DATEADD(DAY, 1, CAST(@EndDate AS DATE)) AS DATETIME);

    SELECT p.IDNum, m.LastName + ', ' + m.FirstName + ' ' + ISNULL(m.MiddleName, '') AS PatientName, p.RoomID,
           ISNULL(c.Company, 'PERSONAL') AS Account, p.AdmDate, p.DcrDate,
           ISNULL(SUM(CASE WHEN l.Kind = 'Sale' AND l.Lgrp = 'H' THEN l.Amount ELSE 0 END), 0) AS HospitalBill,
           ISNULL(SUM(CASE WHEN l.Kind = 'Sale' AND l.Lgrp = 'F' THEN l.Amount ELSE 0 END), 0) AS ProfessionalFee,
           ISNULL(SUM(CASE WHEN l.Kind IN ('Discount', 'VATExempt', 'PHIC', 'HMO') THEN l.Amount ELSE 0 END), 0) AS Deductions,
           ISNULL(SUM(CASE WHEN l.Kind IN ('Payment', 'Deposit', 'Allocation', 'Refund') THEN -l.Due ELSE 0 END), 0) AS Payments,
           ISNULL(SUM(l.Due), 0) AS Balance
      FROM Patient_Data..tbPatient p
      JOIN Patient_Data..tbMaster m ON m.HospNum = p.HospNum
      LEFT JOIN Build_File..tbCoCompany c ON c.AccountNum = p.AccountNum AND p.AccountNum <> ''
      LEFT JOIN dbo.vwBillLineKinds l ON l.IDNum = p.IDNum
     WHERE p.DcrDate >= @from AND p.DcrDate < @to
     GROUP BY p.IDNum, m.LastName, m.FirstName, m.MiddleName, p.RoomID, c.Company, p.AdmDate, p.DcrDate
     ORDER BY p.DcrDate, p.IDNum;
END;
GO

-- What is left of the ledger lines a discount save posted under its reference: per revenue code,
-- item and class, the lines less their reversals, in the order they were first posted; lines
-- reversed whole are not listed.
CREATE OR ALTER PROCEDURE dbo.sp_Billing_SearchDiscountLines
    @IDNum VARCHAR(15),
    @RefNum VARCHAR(20)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT RevenueID, ItemID, DrCr, SUM(Amount) AS Amount
      FROM dbo.tbBillDailyBill
     WHERE IDNum = @IDNum AND RefNum = @RefNum
     GROUP BY RevenueID, ItemID, DrCr
    HAVING SUM(Amount) <> 0
     ORDER BY MIN(TransID);
END;
GO

-- The saves of a discount kind on a stay of which anything still stands (vwBillDiscountSaves: the
-- discount line, its VAT lines or its doctors' shares, less their reversals; a save with no discount
-- line of its own, a discount of doctors' fees alone, too): per reference what is left of the
-- discount line itself (0 when it alone was reversed or never posted), latest save first.
CREATE OR ALTER PROCEDURE dbo.sp_Billing_SearchStandingDiscountSaves
    @IDNum VARCHAR(15),
    @DiscountType VARCHAR(5)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT s.RefNum AS Refnum,
           (SELECT ISNULL(SUM(k.Amount), 0) FROM dbo.tbBillDailyBill k
             WHERE k.IDNum = s.IDNum AND k.RefNum = s.RefNum AND k.RevenueID = @DiscountType AND k.DrCr = 'C') AS Amount
      FROM dbo.vwBillDiscountSaves s
     WHERE s.IDNum = @IDNum AND s.DiscountType = @DiscountType AND s.Standing = 1
     GROUP BY s.IDNum, s.RefNum
     ORDER BY (SELECT MIN(l.TransID) FROM dbo.tbBillDailyBill l WHERE l.IDNum = s.IDNum AND l.RefNum = s.RefNum) DESC;
END;
GO

-- A department's shares of a stay's bill (the HMO's or company's shares of the group windows, or the
-- shares and personal parts of the item windows; a doctor's fee per doctor) are held within what its
-- discount, the VAT exempted with it and PhilHealth, estimated or credited, leave of its charges
-- (fn_ShareRooms), for every writer of the stored shares. Where the table tells the item windows'
-- rows apart (Detailed), each window's rows are summed apart, and a write is checked against the rows
-- of the windows it wrote. The trigger is made from a text so that a suite's table without Detailed
-- takes it too; that text is a batch of its own.
DECLARE @kind NVARCHAR(20) = CASE WHEN COL_LENGTH(N'dbo.tbBillHMOCharges', N'Detailed') IS NULL THEN N'0' ELSE N'Detailed' END;
DECLARE @trigger NVARCHAR(MAX) = N'
CREATE OR ALTER TRIGGER dbo.trBillHMOShareWithinCharges ON dbo.tbBillHMOCharges AFTER INSERT, UPDATE
AS
BEGIN
    SET NOCOUNT ON;
    IF NOT EXISTS (SELECT 1 FROM inserted)
        RETURN;
    DECLARE @Message NVARCHAR(400);
    SELECT TOP 1 @Message = N''The HMO/Comp share of department '' + s.RevenueID + N'' (''
                            + FORMAT(s.Share, N''#,##0.00'') + N'') is more than what the discount and PhilHealth leave of its charges (''
                            + FORMAT(r.Room, N''#,##0.00'') + N'').''
      FROM (SELECT h.IDNum, h.RevenueID, h.Kind, h.DoctorID, SUM(h.Share) AS Share
              FROM (SELECT t.IDNum, t.RevenueID, {kind} AS Kind, t.PrimaryAmount + t.SecondaryAmount AS Share,
                           CASE WHEN t.ItemID <> '''' AND EXISTS (SELECT 1 FROM dbo.tbBillDailyBill f
                                                                   WHERE f.IDNum = t.IDNum AND f.Lgrp = ''F'' AND f.ItemID = t.ItemID)
                                THEN t.ItemID ELSE '''' END AS DoctorID
                      FROM dbo.tbBillHMOCharges t) h
             WHERE EXISTS (SELECT 1 FROM (SELECT IDNum, RevenueID, {kind} AS Kind FROM inserted) i
                            WHERE i.IDNum = h.IDNum AND i.RevenueID = h.RevenueID AND i.Kind = h.Kind)
             GROUP BY h.IDNum, h.RevenueID, h.Kind, h.DoctorID) s
      LEFT JOIN (SELECT i.IDNum, x.RevenueID, x.DoctorID, x.RoomUnits
                   FROM (SELECT IDNum FROM inserted GROUP BY IDNum) i
                  CROSS APPLY dbo.fn_ShareRooms(i.IDNum) x) x
             ON x.IDNum = s.IDNum AND x.RevenueID = s.RevenueID AND x.DoctorID = s.DoctorID
     CROSS APPLY (SELECT CAST(CAST(ISNULL(x.RoomUnits, 0) AS DECIMAL(19, 0)) / 10000 AS MONEY) AS Room) r
     WHERE s.Share > r.Room;
    IF @Message IS NOT NULL
        THROW 50000, @Message, 1;
END;';
SET @trigger = REPLACE(@trigger, N'{kind}', @kind);
EXEC (@trigger);
GO

-- A share stored without the account it was typed for was read as the share of whatever account its
-- stay was under at the reading: it is named by the account its open stay is under now, the payer
-- every paper gave it until then (a closed bill's shares, kept with the bill, wait for its recall
-- and the next run). The share rule's trigger stands aside for it: an account's name changes no
-- share's amount.
BEGIN TRANSACTION;
IF OBJECT_ID(N'dbo.trBillHMOShareWithinCharges', N'TR') IS NOT NULL
    EXEC (N'DISABLE TRIGGER dbo.trBillHMOShareWithinCharges ON dbo.tbBillHMOCharges;');
UPDATE h
   SET PrimaryAccount = s.AccountNum
  FROM dbo.tbBillHMOCharges h
  JOIN (SELECT IDNum, AccountNum FROM Patient_Data.dbo.tbPatient WHERE BillingDate IS NULL
        UNION ALL
        SELECT IDNum, AccountNum FROM Patient_Data.dbo.tbOutPatient WHERE BillingDate IS NULL) s ON s.IDNum = h.IDNum
 WHERE ISNULL(h.PrimaryAccount, '') = '' AND ISNULL(s.AccountNum, '') <> '';
IF OBJECT_ID(N'dbo.trBillHMOShareWithinCharges', N'TR') IS NOT NULL
    EXEC (N'ENABLE TRIGGER dbo.trBillHMOShareWithinCharges ON dbo.tbBillHMOCharges;');
COMMIT TRANSACTION;
GO

-- Records what a discount save of a kind was worked on, now: the stay's sale lines
-- (vwBillSaleLines: hospital charges, doctors' fees and their VAT lines, no refund) and its VAT
-- exemption lines ('VE'; vwBillDiscountBasisLines) netted per code, item and doctor, those that net to
-- nothing left out; and, as before, the sale lines counted and summed.
CREATE OR ALTER PROCEDURE dbo.sp_Billing_SaveDiscountBasis
    @IDNum VARCHAR(15),
    @DiscountType VARCHAR(5),
    @RefNum VARCHAR(20)
AS
BEGIN
    SET NOCOUNT ON;
    INSERT INTO dbo.tbBillDiscountBasis (IDNum, DiscountType, RefNum, ChargeLines, ChargeUnits, TransDate, ByLine)
    SELECT @IDNum, @DiscountType, @RefNum, COUNT(*), ISNULL(CAST(ROUND(SUM(Amount) * 10000, 0) AS BIGINT), 0), GETDATE(), 1
      FROM dbo.vwBillSaleLines
     WHERE IDNum = @IDNum;
    DECLARE @BasisID INT = SCOPE_IDENTITY();
    INSERT INTO dbo.tbBillDiscountBasisAccount (BasisID, AccountNum)
    VALUES (@BasisID, COALESCE((SELECT p.AccountNum FROM Patient_Data..tbPatient p WHERE p.IDNum = @IDNum),
                               (SELECT o.AccountNum FROM Patient_Data..tbOutPatient o WHERE o.IDNum = @IDNum)));
    INSERT INTO dbo.tbBillDiscountBasisLine (BasisID, DrCr, RevenueID, ItemID, Units)
    SELECT @BasisID, DrCr, RevenueID, ItemID, CAST(ROUND(SUM(Amount) * 10000, 0) AS BIGINT)
      FROM dbo.vwBillDiscountBasisLines
     WHERE IDNum = @IDNum
     GROUP BY DrCr, RevenueID, ItemID
    HAVING CAST(ROUND(SUM(Amount) * 10000, 0) AS BIGINT) <> 0;
    -- The save's details take what the ledger now holds of it: the VAT each department's discount
    -- exempted (the VAT of its gross, a VATable department's or the package's, when the save exempted
    -- the hospital's VAT; a doctor's is a line of its own), the law's rate and the clerk who saved it.
    DECLARE @hospitalVat BIT = CASE WHEN EXISTS (SELECT 1 FROM dbo.vwBillLineKinds k
                                                  WHERE k.IDNum = @IDNum AND k.RefNum = @RefNum AND k.Kind = 'VATExempt'
                                                    AND k.ItemID = '') THEN 1 ELSE 0 END;
    DECLARE @user VARCHAR(20) = (SELECT MAX(l.UserID) FROM dbo.tbBillDailyBill l WHERE l.IDNum = @IDNum AND l.RefNum = @RefNum);
    UPDATE d
       SET VATExempt = CASE WHEN d.RevenueID <> 'MD' AND @hospitalVat = 1 AND (d.RevenueID = 'PK' OR ISNULL(c.IsVATable, 0) = 1)
                            THEN dbo.fn_VatUnits(CAST(ROUND(d.Gross * 10000, 0) AS BIGINT)) / 10000.0 ELSE 0 END,
           UserID = ISNULL(@user, d.UserID)
      FROM dbo.tbBillSeniorDiscountDetails d
      LEFT JOIN Build_File..tbCoRevenueCode c ON c.RevenueID = d.RevenueID
     WHERE d.IDNum = @IDNum AND d.RefNum = @RefNum AND @DiscountType = 'CF';
    UPDATE d
       SET VATExempt = CASE WHEN d.RevenueID <> 'MD' AND @hospitalVat = 1 AND (d.RevenueID = 'PK' OR ISNULL(c.IsVATable, 0) = 1)
                            THEN dbo.fn_VatUnits(CAST(ROUND(d.Gross * 10000, 0) AS BIGINT)) / 10000.0 ELSE 0 END,
           Rate = 20,
           UserID = ISNULL(@user, d.UserID)
      FROM dbo.tbBillDiscountDetails d
      LEFT JOIN Build_File..tbCoRevenueCode c ON c.RevenueID = d.RevenueID
     WHERE d.IDNum = @IDNum AND d.RefNum = @RefNum AND d.DiscountType = @DiscountType;
    -- The last department with an exemption takes what rounding per department leaves of the ledger's.
    DECLARE @ledgerVat MONEY = (SELECT ISNULL(SUM(k.Amount), 0) FROM dbo.vwBillLineKinds k
                                 WHERE k.IDNum = @IDNum AND k.RefNum = @RefNum AND k.Kind = 'VATExempt' AND k.ItemID = '');
    UPDATE dbo.tbBillSeniorDiscountDetails
       SET VATExempt = VATExempt + @ledgerVat
                       - (SELECT SUM(d.VATExempt) FROM dbo.tbBillSeniorDiscountDetails d WHERE d.IDNum = @IDNum AND d.RefNum = @RefNum)
     WHERE LineID = (SELECT MAX(d.LineID) FROM dbo.tbBillSeniorDiscountDetails d
                      WHERE d.IDNum = @IDNum AND d.RefNum = @RefNum AND d.VATExempt <> 0)
       AND @DiscountType = 'CF';
    UPDATE dbo.tbBillDiscountDetails
       SET VATExempt = VATExempt + @ledgerVat
                       - (SELECT SUM(d.VATExempt) FROM dbo.tbBillDiscountDetails d
                           WHERE d.IDNum = @IDNum AND d.RefNum = @RefNum AND d.DiscountType = @DiscountType)
     WHERE LineID = (SELECT MAX(d.LineID) FROM dbo.tbBillDiscountDetails d
                      WHERE d.IDNum = @IDNum AND d.RefNum = @RefNum AND d.DiscountType = @DiscountType AND d.VATExempt <> 0);
END;
GO

-- The revenue codes a stay's papers name, which its close keeps (tbBillClosedRevenueCode): those of
-- its lines (as a line's department or item: a PhilHealth credit names its department), of its
-- package records, discount details and HMO shares, of the requests made for it, and the VAT
-- exemption's and the HMO share's own.
CREATE OR ALTER FUNCTION dbo.fn_StayNamedCodes (@IDNum VARCHAR(15))
RETURNS TABLE
AS
RETURN
    SELECT d.RevenueID FROM dbo.tbBillDailyBill d WHERE d.IDNum = @IDNum
    UNION SELECT d.ItemID FROM dbo.tbBillDailyBill d WHERE d.IDNum = @IDNum
    UNION SELECT p.RevenueID FROM dbo.tbPackage_Transaction p WHERE p.IDNum = @IDNum
    UNION SELECT t.RevenueID FROM dbo.tbBillDiscountDetails t WHERE t.IDNum = @IDNum
    UNION SELECT t.RevenueID FROM dbo.tbBillSeniorDiscountDetails t WHERE t.IDNum = @IDNum
    UNION SELECT h.RevenueID FROM dbo.tbBillHMOCharges h WHERE h.IDNum = @IDNum
    UNION SELECT c.RevenueID FROM Station.dbo.tbNurseCommunicationFile c WHERE c.IDNum = @IDNum
    UNION SELECT 'VE' UNION SELECT 'HM';
GO

-- The stays closed before the close kept every code their papers name keep the ones they lack as
-- the codes stand now.
INSERT INTO dbo.tbBillClosedRevenueCode (IDNum, RevenueID, Revenue, MedicareType, IsVATable)
SELECT s.IDNum, r.RevenueID, r.Revenue, r.MedicareType, r.IsVATable
  FROM (SELECT DISTINCT IDNum FROM dbo.vwBillClosedStay) s
 CROSS APPLY dbo.fn_StayNamedCodes(s.IDNum) n
  JOIN Build_File.dbo.tbCoRevenueCode r ON r.RevenueID = n.RevenueID
 WHERE NOT EXISTS (SELECT 1 FROM dbo.tbBillClosedRevenueCode k WHERE k.IDNum = s.IDNum AND k.RevenueID = r.RevenueID);
GO

-- So the room rates of the admissions closed before the close kept them, as the rooms stand now.
INSERT INTO dbo.tbBillClosedRoomRate (IDNum, RoomID, RoomRate)
SELECT s.IDNum, r.RoomID, r.RoomRate
  FROM dbo.vwBillClosedStay s
 CROSS APPLY dbo.fn_StayNamedRooms(s.IDNum) n
  JOIN Build_File.dbo.tbCoRoom r ON r.RoomID = n.RoomID
 WHERE s.PatientType = 'I'
   AND NOT EXISTS (SELECT 1 FROM dbo.tbBillClosedRoomRate k WHERE k.IDNum = s.IDNum);
GO

-- A stay's bill closed (an admission's or a visit's): the billing date (the server's time) and the
-- billing clerk, when it is still open; and reopened. The stations change a stay's billing date
-- through these alone. They reach the two columns in Patient_Data by a certificate's signature, which
-- altering them drops: bill-closing-signature.sql signs them again after this script.
-- Rows affected: the billing dates each changed, and nothing else (the station reads none as a bill
-- another station closed or recalled first).
CREATE OR ALTER PROCEDURE dbo.sp_Billing_CloseBill
    @IDNum VARCHAR(15),
    @EmployeeCode VARCHAR(20)
AS
BEGIN
    DECLARE @closed INT;
    UPDATE Patient_Data.dbo.tbPatient SET BillingDate = GETDATE(), BillingClerk = @EmployeeCode
     WHERE IDNum = @IDNum AND BillingDate IS NULL;
    SET @closed = @@ROWCOUNT;
    UPDATE Patient_Data.dbo.tbOutPatient SET BillingDate = GETDATE(), BillingClerk = @EmployeeCode
     WHERE IDNum = @IDNum AND BillingDate IS NULL;
    SET @closed += @@ROWCOUNT;
    SET NOCOUNT ON;
    -- The revenue codes its papers read, as they stand at this close.
    IF @closed > 0
        INSERT INTO dbo.tbBillClosedRevenueCode (IDNum, RevenueID, Revenue, MedicareType, IsVATable)
        SELECT @IDNum, r.RevenueID, r.Revenue, r.MedicareType, r.IsVATable
          FROM Build_File.dbo.tbCoRevenueCode r
         WHERE r.RevenueID IN (SELECT n.RevenueID FROM dbo.fn_StayNamedCodes(@IDNum) n)
           AND NOT EXISTS (SELECT 1 FROM dbo.tbBillClosedRevenueCode k WHERE k.IDNum = @IDNum AND k.RevenueID = r.RevenueID);
    -- The rates of the rooms its papers name, as they stand at this close.
    IF @closed > 0
        INSERT INTO dbo.tbBillClosedRoomRate (IDNum, RoomID, RoomRate)
        SELECT @IDNum, r.RoomID, r.RoomRate
          FROM Build_File.dbo.tbCoRoom r
         WHERE r.RoomID IN (SELECT n.RoomID FROM dbo.fn_StayNamedRooms(@IDNum) n)
           AND EXISTS (SELECT 1 FROM dbo.vwBillClosedStay c WHERE c.IDNum = @IDNum AND c.PatientType = 'I')
           AND NOT EXISTS (SELECT 1 FROM dbo.tbBillClosedRoomRate k WHERE k.IDNum = @IDNum AND k.RoomID = r.RoomID);
END;
GO

CREATE OR ALTER PROCEDURE dbo.sp_Billing_RecallBill
    @IDNum VARCHAR(15)
AS
BEGIN
    UPDATE Patient_Data.dbo.tbPatient SET BillingDate = NULL, BillingClerk = ''
     WHERE IDNum = @IDNum AND BillingDate IS NOT NULL;
    UPDATE Patient_Data.dbo.tbOutPatient SET BillingDate = NULL, BillingClerk = ''
     WHERE IDNum = @IDNum AND BillingDate IS NOT NULL;
    SET NOCOUNT ON;
    DELETE FROM dbo.tbBillClosedRevenueCode WHERE IDNum = @IDNum;
    DELETE FROM dbo.tbBillClosedRoomRate WHERE IDNum = @IDNum;
END;
GO

-- How a login user's password key is derived: the salt (hex) and the iteration count of its stored
-- hash, and nothing else. No row for an unknown user.
CREATE OR ALTER PROCEDURE dbo.sp_Billing_PasswordSalt
    @UserID VARCHAR(20)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT PasswordSalt, HashIterations FROM dbo.tbSecUser WHERE UserID = @UserID;
END;
GO

-- Whether a key derived from a typed password (hex of the salted hash) is the user's stored hash:
-- Matches 1 or 0, never the hash. An unknown user or an empty key matches nothing.
CREATE OR ALTER PROCEDURE dbo.sp_Billing_PasswordMatches
    @UserID VARCHAR(20),
    @PasswordKey VARCHAR(128)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT CASE WHEN EXISTS (SELECT 1 FROM dbo.tbSecUser
                              WHERE UserID = @UserID AND ISNULL(@PasswordKey, '') <> ''
                                AND LOWER(PasswordHash) = LOWER(@PasswordKey))
                THEN CAST(1 AS BIT) ELSE CAST(0 AS BIT) END AS Matches;
END;
GO

-- How a typed approval password (Auditor, PackageEdit) becomes the key sp_Billing_ApprovalPasswordMatches
-- compares: for one kept as a salted hash, the iteration count and the salt (hex); for one kept in the
-- suite's own form or not at all, 0 and ''. Never the stored value. No row without the passwords' row.
CREATE OR ALTER PROCEDURE dbo.sp_Billing_ApprovalPasswordSalt
    @Which VARCHAR(20)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT CASE WHEN p.a = 0 OR p.b = 0 THEN 0 ELSE ISNULL(TRY_CAST(LEFT(p.s, p.a - 1) AS INT), 0) END AS HashIterations,
           CASE WHEN p.a = 0 OR p.b = 0 THEN '' ELSE SUBSTRING(p.s, p.a + 1, p.b - p.a - 1) END AS PasswordSalt
      FROM dbo.tbBillPasswords
     CROSS APPLY (SELECT CASE @Which WHEN 'Auditor' THEN Auditor WHEN 'PackageEdit' THEN PackageEdit END AS v) k
     CROSS APPLY (SELECT CASE WHEN LEFT(k.v, 14) = 'pbkdf2-sha256$' THEN SUBSTRING(k.v, 15, 400) ELSE '' END AS s) r
     CROSS APPLY (SELECT CHARINDEX('$', r.s) AS a, CHARINDEX('$', r.s, CHARINDEX('$', r.s) + 1) AS b, r.s AS s) p;
END;
GO

-- Whether a typed approval password (Auditor, PackageEdit; both in any letter case) is the stored one:
-- Matches 1 or 0, never the stored value. The key is the typed text in capitals, or for a password
-- kept as a salted hash its stored form derived from the capitals with sp_Billing_ApprovalPasswordSalt's
-- count and salt. An empty stored value or key matches nothing. No row without the passwords' row.
CREATE OR ALTER PROCEDURE dbo.sp_Billing_ApprovalPasswordMatches
    @Which VARCHAR(20),
    @PasswordKey VARCHAR(200)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT CAST(CASE WHEN LTRIM(RTRIM(ISNULL(k.v, ''))) = '' OR ISNULL(@PasswordKey, '') = '' THEN 0
                     WHEN LEFT(k.v, 14) = 'pbkdf2-sha256$' THEN CASE WHEN LOWER(k.v) = LOWER(@PasswordKey) THEN 1 ELSE 0 END
                     WHEN CAST(UPPER(k.v) AS VARBINARY(400)) = CAST(UPPER(@PasswordKey) AS VARBINARY(400)) THEN 1
                     ELSE 0 END AS BIT) AS Matches
      FROM dbo.tbBillPasswords
     CROSS APPLY (SELECT CASE @Which WHEN 'Auditor' THEN Auditor WHEN 'PackageEdit' THEN PackageEdit END AS v) k;
END;
GO

-- A user's rights saved through the suite's spBilling_SaveUserSettings (the same arguments after the
-- editor's login: his user ID and his employee code as at his login), refused unless that login
-- user is still there with that code, active, and may edit User Settings. The station's role runs
-- this, never the suite's procedure itself.
CREATE OR ALTER PROCEDURE dbo.sp_Billing_SaveUserRights
    @EditorUserID VARCHAR(20),
    @EditorCode VARCHAR(20),
    @UserID VARCHAR(20),
    @Verify INT,
    @Reports INT,
    @BuildFile INT,
    @Discharge INT,
    @Consolidate INT,
    @PartitionAccount INT,
    @UpdateAccount INT,
    @SOA INT,
    @UpdateBill INT,
    @AdjustBill INT,
    @ClearanceSlip INT,
    @ClearanceOverride INT,
    @HPBS INT,
    @RevokeHBPS INT,
    @PaymentRequest INT,
    @ComputeDiscount INT,
    @ORCancellation INT,
    @Refund INT,
    @ComputerizedOR INT,
    @ManualOR INT,
    @TemporaryOR INT,
    @MasterFile INT,
    @PatientLedger INT,
    @Allocation INT,
    @BlockList INT,
    @ManualAR INT,
    @CIFile INT,
    @RecomputeBill INT,
    @FormType VARCHAR(2),
    @RoomUpgrade INT,
    @RUVComputation INT,
    @Unused INT = 0,
    @UnusedText VARCHAR(10) = '0'
AS
BEGIN
    SET NOCOUNT ON;
    IF NOT EXISTS (SELECT 1 FROM dbo.tbSecUser
                    WHERE UserID = @EditorUserID AND EmployeeCode = @EditorCode AND Active = 1 AND CheckUserSettings = 1)
    BEGIN
        THROW 50000, 'You are not authorized to edit USER SETTINGS.', 1;
    END;
    EXEC dbo.spBilling_SaveUserSettings @UserID, @Verify, @Reports, @BuildFile, @Discharge, @Consolidate, @PartitionAccount, @UpdateAccount, @SOA, @UpdateBill, @AdjustBill, @ClearanceSlip, @ClearanceOverride, @HPBS, @RevokeHBPS, @PaymentRequest, @ComputeDiscount, @ORCancellation, @Refund, @ComputerizedOR, @ManualOR, @TemporaryOR, @MasterFile, @PatientLedger, @Allocation, @BlockList, @ManualAR, @CIFile, @RecomputeBill, @FormType, @RoomUpgrade, @RUVComputation, @Unused, @UnusedText;
END;
GO

-- A refused login in the login log: a line of its own, closed when it is written, so that no open
-- session takes its remarks.
CREATE OR ALTER PROCEDURE dbo.sp_Billing_LoginRefused
    @EmployeeID VARCHAR(20),
    @Remarks VARCHAR(8000)
AS
BEGIN
    SET NOCOUNT ON;
    INSERT INTO dbo.tbBilling_UserLogin (logsequence, EmployeeID, LoginDate, LogOutDate, Remarks)
    SELECT ISNULL(MAX(logsequence), 0) + 1, ISNULL(@EmployeeID, ''), GETDATE(), GETDATE(), ISNULL(@Remarks, '')
      FROM dbo.tbBilling_UserLogin WITH (UPDLOCK, HOLDLOCK);
END;
GO

-- The login log keeps every remark of a login however long the clerk stays logged in: its
-- remarks are as wide as the server allows.
IF COLUMNPROPERTY(OBJECT_ID('dbo.tbBilling_UserLogin'), 'Remarks', 'Precision') <> -1
BEGIN
    IF COLUMNPROPERTY(OBJECT_ID('dbo.tbBilling_UserLogin'), 'Remarks', 'AllowsNull') = 1
        ALTER TABLE dbo.tbBilling_UserLogin ALTER COLUMN Remarks VARCHAR(MAX) NULL;
    ELSE
        ALTER TABLE dbo.tbBilling_UserLogin ALTER COLUMN Remarks VARCHAR(MAX) NOT NULL;
END;
GO

-- Replaces the remarks of the employee's open login-log row (the newest, when a crash left an older
-- one open), whole.
CREATE OR ALTER PROCEDURE dbo.sp_Billing_UpdateLogRemarks
    @EmployeeID VARCHAR(20),
    @Remarks VARCHAR(MAX)
AS
BEGIN
    SET NOCOUNT ON;
    UPDATE dbo.tbBilling_UserLogin
       SET Remarks = ISNULL(@Remarks, '')
     WHERE logsequence = (SELECT MAX(logsequence) FROM dbo.tbBilling_UserLogin
                           WHERE EmployeeID = @EmployeeID AND LogOutDate IS NULL);
END;
GO

-- The senior citizen's or PWD's discount kind ('CF' or 'PW') standing on a stay (a save of it of
-- which any line stands, vwBillDiscountSaves: its main line, its doctors' shares or its VAT credits,
-- a discount of doctors' fees alone too) whose last save was worked on other charges than the stay
-- has now:
-- the net of its sale lines and VAT exemption lines (vwBillDiscountBasisLines) per code, item and
-- doctor differs from what tbBillDiscountBasisLine recorded (a charge posted and reversed, or a line
-- of nothing, changes nothing); a basis recorded before that (ByLine 0) is compared by its lines
-- counted and summed. Stale too: the kind's last save recorded on the stay whose lines stand on it
-- and are all taken back, no save of the stay's own having replaced it (a save on another stay took
-- them back, as an admission's does with a visit consolidated into it, and the lines came back when
-- the consolidation was undone): the stay holds no discount where the law gives one until it is
-- computed again (a senior citizen's while the stay is flagged one). NULL when none is stale or no
-- save recorded its charges.
CREATE OR ALTER FUNCTION dbo.fn_StaleSeniorDiscount (@IDNum VARCHAR(15))
RETURNS VARCHAR(5)
AS
BEGIN
    DECLARE @lines INT, @units BIGINT;
    SELECT @lines = COUNT(*), @units = ISNULL(CAST(ROUND(SUM(b.Amount) * 10000, 0) AS BIGINT), 0)
      FROM dbo.tbBillDailyBill b
     CROSS APPLY dbo.fn_BillLineRule(b.DrCr, b.Lgrp, b.RevenueID, b.Amount) r
     WHERE b.IDNum = @IDNum AND r.Sale = 1;
    DECLARE @now TABLE (DrCr VARCHAR(1), RevenueID VARCHAR(5), ItemID VARCHAR(20), Units BIGINT);
    INSERT INTO @now (DrCr, RevenueID, ItemID, Units)
    SELECT DrCr, RevenueID, ItemID, CAST(ROUND(SUM(Amount) * 10000, 0) AS BIGINT)
      FROM dbo.vwBillDiscountBasisLines
     WHERE IDNum = @IDNum
     GROUP BY DrCr, RevenueID, ItemID
    HAVING CAST(ROUND(SUM(Amount) * 10000, 0) AS BIGINT) <> 0;
    RETURN (SELECT TOP 1 b.DiscountType
              FROM dbo.tbBillDiscountBasis b
             WHERE b.IDNum = @IDNum AND b.DiscountType IN ('CF', 'PW')
               AND b.BasisID = (SELECT MAX(x.BasisID) FROM dbo.tbBillDiscountBasis x
                                 WHERE x.IDNum = @IDNum AND x.DiscountType = b.DiscountType)
               AND ((b.RefNum <> ''
                     AND NOT EXISTS (SELECT 1 FROM dbo.vwBillDiscountSaves v
                                      WHERE v.IDNum = @IDNum AND v.RefNum = b.RefNum AND v.Standing = 1)
                     AND EXISTS (SELECT 1 FROM dbo.tbBillDailyBill l
                                  WHERE l.IDNum = @IDNum AND l.RefNum = b.RefNum AND l.Amount > 0
                                    AND ((l.RevenueID = b.DiscountType AND l.DrCr = 'C') OR (l.RevenueID = 'FD' AND l.DrCr = 'P')))
                     AND (b.DiscountType = 'PW'
                          OR EXISTS (SELECT 1 FROM Patient_Data..tbPatient2 p WHERE p.IDNum = @IDNum AND p.SeniorCitizen = 1)
                          OR EXISTS (SELECT 1 FROM Patient_Data..tbOutPatient o WHERE o.IDNum = @IDNum AND o.SeniorCitizen = 1)))
                    OR (EXISTS (SELECT 1 FROM dbo.vwBillDiscountSaves v
                                 WHERE v.IDNum = @IDNum AND v.DiscountType = b.DiscountType AND v.Standing = 1)
               AND ((b.ByLine = 0 AND (b.ChargeLines <> @lines OR b.ChargeUnits <> @units))
                    OR (b.ByLine = 1
                        AND (EXISTS (SELECT DrCr, RevenueID, ItemID, Units FROM @now
                                     EXCEPT
                                     SELECT l.DrCr, l.RevenueID, l.ItemID, l.Units FROM dbo.tbBillDiscountBasisLine l
                                      WHERE l.BasisID = b.BasisID)
                             OR EXISTS (SELECT l.DrCr, l.RevenueID, l.ItemID, l.Units FROM dbo.tbBillDiscountBasisLine l
                                         WHERE l.BasisID = b.BasisID
                                        EXCEPT
                                        SELECT DrCr, RevenueID, ItemID, Units FROM @now)))))));
END;
GO

-- A discount kind standing on a stay (a save of it of which any line stands, vwBillDiscountSaves)
-- whose last save was worked under another account than the stay's now, where the kind's rates
-- differ by account (Build_File's tbCoDiscountRates has rows of either account): the save's rates
-- are not the bill's. A senior citizen's or PWD's discount is the law's under any account. NULL
-- when none, or when no save recorded its account.
CREATE OR ALTER FUNCTION dbo.fn_StaleAccountDiscount (@IDNum VARCHAR(15))
RETURNS VARCHAR(5)
AS
BEGIN
    DECLARE @Account VARCHAR(15) = COALESCE((SELECT p.AccountNum FROM Patient_Data..tbPatient p WHERE p.IDNum = @IDNum),
                                            (SELECT o.AccountNum FROM Patient_Data..tbOutPatient o WHERE o.IDNum = @IDNum));
    RETURN (SELECT TOP 1 b.DiscountType
              FROM dbo.tbBillDiscountBasis b
              JOIN dbo.tbBillDiscountBasisAccount a ON a.BasisID = b.BasisID
             WHERE b.IDNum = @IDNum AND b.DiscountType NOT IN ('CF', 'PW') AND a.AccountNum IS NOT NULL
               AND b.BasisID = (SELECT MAX(x.BasisID) FROM dbo.tbBillDiscountBasis x
                                 WHERE x.IDNum = @IDNum AND x.DiscountType = b.DiscountType)
               AND a.AccountNum <> ISNULL(@Account, a.AccountNum)
               AND EXISTS (SELECT 1 FROM Build_File..tbCoDiscountRates r
                            WHERE r.DiscountType = b.DiscountType AND r.AccountNum <> ''
                              AND (r.AccountNum = a.AccountNum OR r.AccountNum = @Account))
               AND EXISTS (SELECT 1 FROM dbo.vwBillDiscountSaves v
                            WHERE v.IDNum = @IDNum AND v.DiscountType = b.DiscountType AND v.Standing = 1));
END;
GO

-- Why a stay's shares no longer fit its bill, or NULL: the split over its company accounts
-- (tbParsMultipleCompanyMaster, with the companies' adjustments) gives the companies more of the
-- hospital bill or of the doctors' fees than the bill now holds of each (its charges less its
-- discounts, PhilHealth and HMO credits, before payments: vwBillStayLines), so that the primary
-- account would owe less than nothing; or a department's HMO/Comp shares (tbBillHMOCharges, per
-- window kind; a doctor's fee per doctor) are more than what its discount, the VAT exempted with it
-- and PhilHealth, estimated or credited, leave of its charges (fn_ShareRooms). Saved within the bill,
-- a share falls out of it when a discount or a PhilHealth estimate is saved or a charge reversed
-- afterwards: the bill does not close until the split or the shares are saved again (the guard of
-- ledger-guard.sql). Made from a text, as the trigger on tbBillHMOCharges is, so that a suite's table
-- without Detailed takes it too.
DECLARE @kind NVARCHAR(20) = CASE WHEN COL_LENGTH(N'dbo.tbBillHMOCharges', N'Detailed') IS NULL THEN N'0' ELSE N'Detailed' END;
DECLARE @function NVARCHAR(MAX) = N'
CREATE OR ALTER FUNCTION dbo.fn_SplitAboveBill (@IDNum VARCHAR(15))
RETURNS NVARCHAR(400)
AS
BEGIN
    DECLARE @takenHospital MONEY, @takenProfessional MONEY, @billHospital MONEY, @billProfessional MONEY;
    SELECT @takenHospital = ISNULL(m.Account1Amount, 0) + ISNULL(a.Amount1, 0) - ISNULL(m.ProfFee1, 0)
                          + ISNULL(m.Account2Amount, 0) + ISNULL(a.Amount2, 0) - ISNULL(m.ProfFee2, 0)
                          + ISNULL(m.Account3Amount, 0) + ISNULL(a.Amount3, 0) - ISNULL(m.ProfFee3, 0)
                          + ISNULL(m.Account4Amount, 0) + ISNULL(a.Amount4, 0) - ISNULL(m.ProfFee4, 0)
                          + ISNULL(m.Account5Amount, 0) + ISNULL(a.Amount5, 0) - ISNULL(m.ProfFee5, 0),
           @takenProfessional = ISNULL(m.ProfFee1, 0) + ISNULL(m.ProfFee2, 0) + ISNULL(m.ProfFee3, 0)
                              + ISNULL(m.ProfFee4, 0) + ISNULL(m.ProfFee5, 0)
      FROM dbo.tbParsMultipleCompanyMaster m
      LEFT JOIN dbo.tbParsMultipleAdjustment a ON a.IDNum = m.IDNum
     WHERE m.IDNum = @IDNum;
    IF @takenHospital IS NOT NULL
    BEGIN
        SELECT @billHospital = ISNULL(SUM(CASE WHEN Part = ''H'' THEN Due END), 0),
               @billProfessional = ISNULL(SUM(CASE WHEN Part = ''F'' THEN Due END), 0)
          FROM dbo.vwBillStayLines
         WHERE IDNum = @IDNum AND Kind <> ''Payment'';
        IF @takenHospital > @billHospital OR @takenProfessional > @billProfessional
            RETURN CONCAT(N''The companies'''' split of this bill ('', FORMAT(@takenHospital + @takenProfessional, N''#,##0.00''),
                          N'') is more than the bill now holds ('', FORMAT(@billHospital + @billProfessional, N''#,##0.00''),
                          N'' before payments). Save the split again (Multiple Company) before closing the bill.'');
    END;
    RETURN (SELECT TOP 1 CONCAT(N''The HMO/Comp share of department '', s.RevenueID, N'' ('', FORMAT(s.Share, N''#,##0.00''),
                                N'') is more than what the discount and PhilHealth leave of its charges ('',
                                FORMAT(r.Room, N''#,##0.00''), N''). Save the HMO/Comp shares again before closing the bill.'')
              FROM (SELECT h.RevenueID, h.DoctorID, SUM(h.Share) AS Share
                      FROM (SELECT t.RevenueID, {kind} AS Kind, t.PrimaryAmount + t.SecondaryAmount AS Share,
                                   CASE WHEN t.ItemID <> '''' AND EXISTS (SELECT 1 FROM dbo.tbBillDailyBill f
                                                                           WHERE f.IDNum = t.IDNum AND f.Lgrp = ''F'' AND f.ItemID = t.ItemID)
                                        THEN t.ItemID ELSE '''' END AS DoctorID
                              FROM dbo.tbBillHMOCharges t
                             WHERE t.IDNum = @IDNum) h
                     GROUP BY h.RevenueID, h.Kind, h.DoctorID) s
              LEFT JOIN dbo.fn_ShareRooms(@IDNum) x ON x.RevenueID = s.RevenueID AND x.DoctorID = s.DoctorID
             CROSS APPLY (SELECT CAST(CAST(ISNULL(x.RoomUnits, 0) AS DECIMAL(19, 0)) / 10000 AS MONEY) AS Room) r
             WHERE s.Share > r.Room
             ORDER BY s.RevenueID, s.DoctorID);
END;';
SET @function = REPLACE(@function, N'{kind}', @kind);
EXEC (@function);
GO

-- The HMO's share of a bill, the one reading of the HMO statements, the second-HMO statement and the
-- LOA report. fn_BillHMOShares: one stay's stored shares in force, one row per stored line and account
-- (Slot 1 the primary account, 2 the second HMO); in force are the shares of the window kind saved
-- last (Detailed, where the table tells the item windows' rows apart). A share never exceeds what
-- the ledger holds of its line (its revenue code, or its item when the share names one), and the
-- second HMO's never exceeds what the primary leaves. A department's shares together (a doctor's fee
-- per doctor) are held within what its discount, the VAT exempted with it and PhilHealth, estimated
-- or credited, leave of its charges (fn_ShareRooms, read once), its lines in the order saved, the
-- primary's share of a line before the second HMO's. CreditedUnits: what the ledger already credited
-- to the account ('HM' credit lines and its remittances allocated to the stay, 'HM801' less a
-- correction 'HA801', one naming no account being the patient's deposit, under its account, the
-- primary's the one its shares name or else
-- the bill's; one that names no account is the bill's account's, the stay's as it stands). A credit
-- under any other company is that company's, set against no other's shares. DueUnits: what the
-- account still owes on the line, its credits set against its own shares (its slot and account) line
-- by line in the order saved, so that a share the ledger already credited is never counted twice.
-- OwedUnits: the same, what the account owes whatever another payer paid (the patient's payments go
-- against the patient's part). Amounts in ten-thousandths of a peso; the embedded engine's
-- functions/Billing/fn_BillHMOShares.sql states the same rule. The stay's lines are read grouped
-- (charges per code and item, credits per account, its doctors) and each running figure (a
-- department's earlier lines, an account's earlier shares, the HMOs' earlier dues) is a running sum,
-- so that the cost follows the stay's lines once. Made from a text, as the trigger on
-- tbBillHMOCharges is, so that a suite's table without Detailed takes it too.
DECLARE @detailed BIT = CASE WHEN COL_LENGTH(N'dbo.tbBillHMOCharges', N'Detailed') IS NULL THEN 0 ELSE 1 END;
DECLARE @function NVARCHAR(MAX) = N'
CREATE OR ALTER FUNCTION dbo.fn_BillHMOShares (@IDNum VARCHAR(15))
RETURNS TABLE
AS
RETURN
WITH charged AS (
    SELECT L.RevenueID, L.ItemID, CAST(ROUND(SUM(L.Amount) * 10000, 0) AS BIGINT) AS Units
      FROM dbo.tbBillDailyBill L
     WHERE L.IDNum = @IDNum AND L.DrCr <> ''C'' AND L.Lgrp <> ''S''
     GROUP BY L.RevenueID, L.ItemID
), codes AS (
    SELECT RevenueID, SUM(Units) AS Units FROM charged GROUP BY RevenueID
), doctors AS (
    SELECT DISTINCT F.ItemID FROM dbo.tbBillDailyBill F WHERE F.IDNum = @IDNum AND F.Lgrp = ''F''
), credits AS (
    SELECT L.AccountNum, CAST(ROUND(SUM(L.Amount) * 10000, 0) AS BIGINT) AS Units
      FROM dbo.tbBillDailyBill L
     WHERE L.IDNum = @IDNum AND L.RevenueID IN (''HM'', ''HM801'', ''HA801'')
       AND ((L.RevenueID = ''HM'' AND L.DrCr = ''C'' AND L.Lgrp <> ''S'')
            OR (L.RevenueID <> ''HM'' AND L.Lgrp = ''S'' AND ISNULL(L.AccountNum, '''') <> ''''))
     GROUP BY L.AccountNum
), stay AS (
    SELECT COALESCE((SELECT P.AccountNum FROM Patient_Data..tbPatient P WHERE P.IDNum = @IDNum),
                    (SELECT O.AccountNum FROM Patient_Data..tbOutPatient O WHERE O.IDNum = @IDNum)) AS AccountNum
), saved AS (
    SELECT H.LineID, {H.Detailed} AS Detailed, H.RevenueID, H.ItemID, H.PrimaryAccount, H.SecondaryAccount,
           H.PrimaryAmount, H.SecondaryAmount,
           CASE WHEN H.ItemID <> '''' AND d.ItemID IS NOT NULL THEN ''F'' ELSE ''H'' END AS Part,
           CASE WHEN H.ItemID = '''' THEN ISNULL(c.Units, 0) ELSE ISNULL(i.Units, 0) END AS ChargeUnits,
           CAST(ROUND(H.PrimaryAmount * 10000, 0) AS BIGINT) AS PrimaryUnits,
           CAST(ROUND(H.SecondaryAmount * 10000, 0) AS BIGINT) AS SecondaryUnits
      FROM dbo.tbBillHMOCharges H
      LEFT JOIN codes c ON c.RevenueID = H.RevenueID
      LEFT JOIN charged i ON i.RevenueID = H.RevenueID AND i.ItemID = H.ItemID
      LEFT JOIN doctors d ON d.ItemID = H.ItemID
     WHERE H.IDNum = @IDNum
       AND {H.Detailed} = (SELECT TOP 1 {X.Detailed} FROM dbo.tbBillHMOCharges X WHERE X.IDNum = @IDNum ORDER BY X.LineID DESC)
), claimed AS (
    SELECT s.LineID, s.Detailed, s.RevenueID, s.ItemID, s.PrimaryAccount, s.SecondaryAccount, s.PrimaryAmount, s.SecondaryAmount,
           s.Part, s.ChargeUnits, pc.PrimaryClaim, sc.SecondaryClaim, ISNULL(r.RoomUnits, 0) AS RoomUnits
      FROM saved s
     CROSS APPLY (SELECT CASE WHEN s.PrimaryUnits <= 0 OR s.ChargeUnits <= 0 THEN 0
                              WHEN s.PrimaryUnits > s.ChargeUnits THEN s.ChargeUnits ELSE s.PrimaryUnits END AS PrimaryClaim) pc
     CROSS APPLY (SELECT CASE WHEN s.SecondaryUnits <= 0 OR s.ChargeUnits - pc.PrimaryClaim <= 0 THEN 0
                              WHEN s.SecondaryUnits > s.ChargeUnits - pc.PrimaryClaim THEN s.ChargeUnits - pc.PrimaryClaim
                              ELSE s.SecondaryUnits END AS SecondaryClaim) sc
      LEFT JOIN dbo.fn_ShareRooms(@IDNum) r
             ON r.RevenueID = s.RevenueID AND r.DoctorID = CASE WHEN s.Part = ''F'' THEN s.ItemID ELSE '''' END
), available AS (
    -- What the department''s earlier lines left of its room (a hospital department''s lines all
    -- together, a doctor''s his own).
    SELECT b.*, CASE WHEN rm.Room <= 0 THEN 0 WHEN rm.Room > b.PrimaryClaim + b.SecondaryClaim
                     THEN b.PrimaryClaim + b.SecondaryClaim ELSE rm.Room END AS Avail
      FROM (SELECT a.*,
                   ISNULL(SUM(a.PrimaryClaim + a.SecondaryClaim)
                              OVER (PARTITION BY a.RevenueID ORDER BY a.LineID ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
                       AS DepartmentBefore,
                   ISNULL(SUM(a.PrimaryClaim + a.SecondaryClaim)
                              OVER (PARTITION BY a.RevenueID, a.ItemID ORDER BY a.LineID ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
                       AS DoctorBefore
              FROM claimed a) b
     CROSS APPLY (SELECT b.RoomUnits - CASE WHEN b.Part = ''F'' THEN b.DoctorBefore ELSE b.DepartmentBefore END AS Room) rm
), shares AS (
    SELECT H.Detailed, s.Slot, s.AccountNum, H.LineID, H.RevenueID, H.ItemID, H.Part, H.ChargeUnits, s.ShareUnits, s.CreditedUnits
      FROM available H
     CROSS JOIN stay t
     CROSS APPLY (SELECT CASE WHEN H.PrimaryClaim > H.Avail THEN H.Avail ELSE H.PrimaryClaim END AS PrimaryShare) ps
     CROSS APPLY (SELECT 1 AS Slot, H.PrimaryAccount AS AccountNum, ps.PrimaryShare AS ShareUnits,
                         (SELECT ISNULL(SUM(c.Units), 0) FROM credits c
                           WHERE NOT EXISTS (SELECT 1 FROM dbo.tbBillHMOCharges Z
                                              WHERE Z.IDNum = @IDNum AND Z.SecondaryAccount <> '''' AND Z.SecondaryAccount = c.AccountNum
                                                AND Z.SecondaryAccount <> H.PrimaryAccount)
                             AND (COALESCE(NULLIF(H.PrimaryAccount, ''''), t.AccountNum, '''') = ''''
                                  OR COALESCE(NULLIF(c.AccountNum, ''''), t.AccountNum, '''')
                                     = COALESCE(NULLIF(H.PrimaryAccount, ''''), t.AccountNum, ''''))) AS CreditedUnits
                   WHERE H.PrimaryAmount > 0
                  UNION ALL
                  SELECT 2, H.SecondaryAccount,
                         CASE WHEN H.SecondaryClaim > H.Avail - ps.PrimaryShare THEN H.Avail - ps.PrimaryShare ELSE H.SecondaryClaim END,
                         (SELECT ISNULL(SUM(c.Units), 0) FROM credits c
                           WHERE H.SecondaryAccount <> '''' AND c.AccountNum = H.SecondaryAccount)
                   WHERE H.SecondaryAmount > 0) s
), due AS (
    SELECT k.Detailed, k.Slot, k.AccountNum, k.LineID, k.RevenueID, k.ItemID, k.Part, k.ChargeUnits, k.ShareUnits, k.CreditedUnits,
           CASE WHEN k.Remaining <= 0 THEN 0 WHEN k.Remaining > k.ShareUnits THEN k.ShareUnits ELSE k.Remaining END AS DueUnits
      FROM (SELECT S.*, SUM(S.ShareUnits) OVER (PARTITION BY S.Slot, S.AccountNum ORDER BY S.LineID ROWS UNBOUNDED PRECEDING) - S.CreditedUnits
                            AS Remaining
              FROM shares S) k
)
SELECT D.Detailed, D.Slot, D.AccountNum, D.LineID, D.RevenueID, D.ItemID, D.Part, D.ChargeUnits, D.ShareUnits, D.CreditedUnits,
       D.DueUnits, D.DueUnits AS OwedUnits
  FROM due D;';
SET @function = REPLACE(REPLACE(@function, N'{H.Detailed}', CASE WHEN @detailed = 1 THEN N'H.Detailed' ELSE N'0' END),
                       N'{X.Detailed}', CASE WHEN @detailed = 1 THEN N'X.Detailed' ELSE N'0' END);
EXEC (@function);
GO

-- The share views read each stay's shares once (fn_BillHMOShares). vwBillHMOShareLines: the stored
-- shares in force, one row per stored line and account, each within its line's charges and its
-- department's room, with what the ledger already credited to the account; vwBillHMOShareDue: with
-- what each account still owes on each of its lines. Ten-thousandths.
CREATE OR ALTER VIEW dbo.vwBillHMOShareLines AS
SELECT s.IDNum, x.Detailed, x.Slot, x.AccountNum, x.LineID, x.RevenueID, x.ItemID, x.Part, x.ChargeUnits, x.ShareUnits, x.CreditedUnits
  FROM (SELECT IDNum FROM dbo.tbBillHMOCharges GROUP BY IDNum) s
 CROSS APPLY dbo.fn_BillHMOShares(s.IDNum) x;
GO

CREATE OR ALTER VIEW dbo.vwBillHMOShareDue AS
SELECT s.IDNum, x.Detailed, x.Slot, x.AccountNum, x.LineID, x.RevenueID, x.ItemID, x.Part, x.ChargeUnits, x.ShareUnits, x.CreditedUnits,
       x.DueUnits
  FROM (SELECT IDNum FROM dbo.tbBillHMOCharges GROUP BY IDNum) s
 CROSS APPLY dbo.fn_BillHMOShares(s.IDNum) x;
GO

-- vwBillHMOShares: per share line and account, its charges, the share, what the account was credited
-- in all and what it still owes on the line (Owed), whatever another payer paid. The Owed of every
-- account, with the patient's part (negative where the patient paid beyond it), makes up the
-- ledger's balance.
CREATE OR ALTER VIEW dbo.vwBillHMOShares AS
SELECT s.IDNum, x.Detailed, x.Slot, x.AccountNum, x.LineID, x.RevenueID, x.ItemID, x.Part,
       CAST(x.ChargeUnits / 10000.0 AS MONEY) AS Charges,
       CAST(x.ShareUnits / 10000.0 AS MONEY) AS Share,
       CAST(x.CreditedUnits / 10000.0 AS MONEY) AS Credited,
       CAST(x.OwedUnits / 10000.0 AS MONEY) AS Owed
  FROM (SELECT IDNum FROM dbo.tbBillHMOCharges GROUP BY IDNum) s
 CROSS APPLY dbo.fn_BillHMOShares(s.IDNum) x;
GO

-- What each account of an admission's or visit's split owes, one row per slot (0, 1, 2, 4, 5:
-- companies 1 to 5; 3: the primary account), each with its hospital-bill and professional-fee
-- parts. A company owes its stored amount plus its adjustment, the professional part as stored and
-- the rest as hospital bill; the primary account owes what is left of the ledger's parts. A stay
-- that is not split owes everything on its own account. Given an account, only the first slot of
-- that account (the primary account first). Given @Partition 1, the rows of the printed partition of
-- a split stay: the primary account first, then each company slot that holds an account, in the
-- order of RowNo with their labels (Row); none for a stay not split. A caller that has read the
-- ledger's parts already gives both (@Hospital, @Professional: the Due of each part) and the
-- ledger is not read again. Due: what the account owes as the bill stands. The primary account's is
-- its Amount, unless it holds HMO shares on the stay (vwBillHMOShares): then what it still owes of
-- them, within its Amount; the rest of its Amount is the patient's (and another HMO's) part:
-- Others, Due less Amount.
CREATE OR ALTER PROCEDURE dbo.sp_BILLING_LoadStayAccounts
    @IDNum VARCHAR(15),
    @AccountNum VARCHAR(15) = NULL,
    @Partition BIT = 0,
    @Hospital MONEY = NULL,
    @Professional MONEY = NULL
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @slots TABLE (Slot INT, Account VARCHAR(15), HospitalBill MONEY, ProfFee MONEY, Amount MONEY);
    WITH m AS (SELECT * FROM dbo.tbParsMultipleCompanyMaster WHERE IDNum = @IDNum),
         a AS (SELECT TOP 1 * FROM dbo.tbParsMultipleAdjustment WHERE IDNum = @IDNum)
    INSERT INTO @slots (Slot, Account, HospitalBill, ProfFee, Amount)
    SELECT c.Slot, ISNULL(c.Account, ''), c.Amount - c.ProfFee, c.ProfFee, c.Amount
      FROM (SELECT 0 AS Slot, m.Account1 AS Account, ISNULL(m.Account1Amount, 0) + ISNULL((SELECT Amount1 FROM a), 0) AS Amount, ISNULL(m.ProfFee1, 0) AS ProfFee FROM m
            UNION ALL SELECT 1, m.Account2, ISNULL(m.Account2Amount, 0) + ISNULL((SELECT Amount2 FROM a), 0), ISNULL(m.ProfFee2, 0) FROM m
            UNION ALL SELECT 2, m.Account3, ISNULL(m.Account3Amount, 0) + ISNULL((SELECT Amount3 FROM a), 0), ISNULL(m.ProfFee3, 0) FROM m
            UNION ALL SELECT 4, m.Account4, ISNULL(m.Account4Amount, 0) + ISNULL((SELECT Amount4 FROM a), 0), ISNULL(m.ProfFee4, 0) FROM m
            UNION ALL SELECT 5, m.Account5, ISNULL(m.Account5Amount, 0) + ISNULL((SELECT Amount5 FROM a), 0), ISNULL(m.ProfFee5, 0) FROM m) c;

    DECLARE @hospitalDue MONEY = @Hospital, @professionalDue MONEY = @Professional;
    IF @hospitalDue IS NULL OR @professionalDue IS NULL
        SELECT @hospitalDue = ISNULL(SUM(CASE WHEN Part = 'H' THEN Due END), 0),
               @professionalDue = ISNULL(SUM(CASE WHEN Part = 'F' THEN Due END), 0)
          FROM dbo.vwBillStayLines WHERE IDNum = @IDNum;
    INSERT INTO @slots (Slot, Account, HospitalBill, ProfFee, Amount)
    SELECT 3,
           COALESCE((SELECT PrimaryAccount FROM dbo.tbParsMultipleCompanyMaster WHERE IDNum = @IDNum),
                    (SELECT AccountNum FROM Patient_Data..tbPatient WHERE IDNum = @IDNum),
                    (SELECT AccountNum FROM Patient_Data..tbOutPatient WHERE IDNum = @IDNum), ''),
           @hospitalDue - ISNULL((SELECT SUM(HospitalBill) FROM @slots), 0),
           @professionalDue - ISNULL((SELECT SUM(ProfFee) FROM @slots), 0),
           @hospitalDue + @professionalDue - ISNULL((SELECT SUM(Amount) FROM @slots), 0);

    DECLARE @heldLines INT, @heldOwed MONEY;
    DECLARE @stayAccount VARCHAR(15) = COALESCE((SELECT AccountNum FROM Patient_Data..tbPatient WHERE IDNum = @IDNum),
                                                (SELECT AccountNum FROM Patient_Data..tbOutPatient WHERE IDNum = @IDNum));
    SELECT @heldLines = COUNT(*), @heldOwed = ISNULL(SUM(V.Owed), 0)
      FROM dbo.vwBillHMOShares V
      JOIN @slots P ON P.Slot = 3 AND LTRIM(RTRIM(P.Account)) <> ''
     WHERE V.IDNum = @IDNum
       AND LTRIM(RTRIM(CASE WHEN V.Slot = 1 THEN COALESCE(NULLIF(V.AccountNum, ''), @stayAccount)
                            ELSE V.AccountNum END)) = LTRIM(RTRIM(P.Account));

    SELECT @IDNum AS IDNum, s.Slot, s.Account,
           CASE WHEN LTRIM(RTRIM(s.Account)) = '' THEN CASE WHEN s.Slot = 3 THEN 'PERSONAL' ELSE '' END
                ELSE ISNULL(c.Company, 'PERSONAL') END AS Company,
           s.HospitalBill, s.ProfFee, s.Amount, d.Due, d.Due - s.Amount AS Others,
           CASE s.Slot WHEN 3 THEN 0 WHEN 0 THEN 1 WHEN 1 THEN 2 WHEN 2 THEN 3 ELSE s.Slot END AS RowNo,
           CASE s.Slot WHEN 3 THEN 'Primary' WHEN 0 THEN '1.' WHEN 1 THEN '2.' WHEN 2 THEN '3.'
                ELSE CAST(s.Slot AS VARCHAR(2)) + '.' END AS [Row]
      FROM @slots s
     CROSS APPLY (SELECT CASE WHEN s.Slot <> 3 OR @heldLines = 0 THEN s.Amount
                              WHEN @heldOwed <= 0 OR s.Amount <= 0 THEN 0
                              WHEN @heldOwed > s.Amount THEN s.Amount ELSE @heldOwed END AS Due) d
      LEFT JOIN Build_File..tbCoCompany c ON c.AccountNum = s.Account
     WHERE (@AccountNum IS NULL
            OR s.Slot = (SELECT TOP 1 Slot FROM @slots WHERE LTRIM(RTRIM(Account)) = LTRIM(RTRIM(@AccountNum))
                          ORDER BY CASE WHEN Slot = 3 THEN 0 ELSE 1 END, Slot))
       AND (ISNULL(@Partition, 0) = 0
            OR (EXISTS (SELECT 1 FROM dbo.tbParsMultipleCompanyMaster WHERE IDNum = @IDNum)
                AND (s.Slot = 3 OR LTRIM(RTRIM(s.Account)) <> '')))
     ORDER BY CASE WHEN ISNULL(@Partition, 0) = 0 THEN s.Slot
                   ELSE CASE s.Slot WHEN 3 THEN 0 WHEN 0 THEN 1 WHEN 1 THEN 2 WHEN 2 THEN 3 ELSE s.Slot END END;
END;
GO

-- The LOA Monitoring Report: per HMO or company, the stays admitted (in-patients, 'I') or visits
-- ('O') of the period charged to it: the bill's own account, every other account its shares name,
-- and every other company that credited it ('HM' lines under an account of none of them). LOA: the
-- letter of authorization recorded for the stay, read through the suite's Billing_LoadLOAInfo one
-- stay at a time (on its own account's row; its seven columns in the order the server README gives).
-- Each figure is the statements' own, each account's its own: Charges what the stay was sold
-- (vwBillSaleLines: no refund); HMO share what the ledger credited that company ('HM' lines under its
-- account; those that name none the bill's own account's) and what it still owes of its shares
-- (fn_BillHMOShares, worked once per stay of the period that has shares; a share naming no account
-- the bill's own account's); Excess what the patient has left, the stay's balance less what every HMO
-- of it still owes. A stay listed under two or more companies carries the same Charges and Excess on
-- each row: the report's totals count them once per stay.
CREATE OR ALTER PROCEDURE dbo.sp_Billing_LOAMonitoring
    @StartDate DATETIME = NULL,
    @EndDate DATETIME = NULL,
    @PatientType VARCHAR(1) = 'I'
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @from DATETIME = CAST(CAST(@StartDate AS DATE) AS DATETIME);
    DECLARE @to DATETIME = DATEADD(day, 1, CAST(CAST(@EndDate AS DATE) AS DATETIME));
    CREATE TABLE #stays (IDNum VARCHAR(15) NOT NULL PRIMARY KEY, HospNum VARCHAR(15), AdmDate DATETIME, AccountNum VARCHAR(15));
    INSERT INTO #stays (IDNum, HospNum, AdmDate, AccountNum)
    SELECT IDNum, HospNum, AdmDate, ISNULL(AccountNum, '') FROM Patient_Data..tbPatient
     WHERE @PatientType = 'I' AND AdmDate >= @from AND AdmDate < @to
    UNION ALL
    SELECT IDNum, HospNum, AdmDate, ISNULL(AccountNum, '') FROM Patient_Data..tbOutPatient
     WHERE @PatientType = 'O' AND AdmDate >= @from AND AdmDate < @to;

    CREATE TABLE #loa (IDNum VARCHAR(15) NULL, ApprovalNo VARCHAR(30), LOAReceiver VARCHAR(60), LOARemarks VARCHAR(500),
                       LOADateInformed DATETIME, LOADateReceived DATETIME, LOAAmount MONEY, LOAStatus VARCHAR(10));
    DECLARE @id VARCHAR(15);
    DECLARE stay CURSOR LOCAL FAST_FORWARD FOR SELECT IDNum FROM #stays WHERE AccountNum <> '';
    OPEN stay;
    FETCH NEXT FROM stay INTO @id;
    WHILE @@FETCH_STATUS = 0
    BEGIN
        INSERT INTO #loa (ApprovalNo, LOAReceiver, LOARemarks, LOADateInformed, LOADateReceived, LOAAmount, LOAStatus)
        EXEC dbo.Billing_LoadLOAInfo @id;
        UPDATE #loa SET IDNum = @id WHERE IDNum IS NULL;
        FETCH NEXT FROM stay INTO @id;
    END;
    CLOSE stay;
    DEALLOCATE stay;

    -- The shares of the period's stays that have any, worked once per stay.
    CREATE TABLE #owed (IDNum VARCHAR(15) NOT NULL, AccountNum VARCHAR(15) NOT NULL, Owed MONEY NULL);
    INSERT INTO #owed (IDNum, AccountNum, Owed)
    SELECT S.IDNum, COALESCE(NULLIF(X.AccountNum, ''), S.AccountNum), CAST(X.OwedUnits / 10000.0 AS MONEY)
      FROM #stays S
     CROSS APPLY dbo.fn_BillHMOShares(S.IDNum) X
     WHERE EXISTS (SELECT 1 FROM dbo.tbBillHMOCharges H WHERE H.IDNum = S.IDNum);
    CREATE INDEX ixOwed ON #owed (IDNum, AccountNum);

    WITH accounts AS (
        SELECT S.IDNum, S.HospNum, S.AdmDate, S.AccountNum, 1 AS Own FROM #stays S WHERE S.AccountNum <> ''
        UNION ALL
        SELECT DISTINCT S.IDNum, S.HospNum, S.AdmDate, V.AccountNum, 0
          FROM #stays S
          JOIN #owed V ON V.IDNum = S.IDNum
         WHERE V.AccountNum <> '' AND V.AccountNum <> S.AccountNum
        UNION ALL
        SELECT DISTINCT S.IDNum, S.HospNum, S.AdmDate, B.AccountNum, 0
          FROM #stays S
          JOIN dbo.tbBillDailyBill B ON B.IDNum = S.IDNum AND B.RevenueID = 'HM' AND B.DrCr = 'C' AND B.Lgrp <> 'S'
         WHERE B.AccountNum <> '' AND B.AccountNum <> S.AccountNum
           AND NOT EXISTS (SELECT 1 FROM #owed Z WHERE Z.IDNum = S.IDNum AND Z.AccountNum = B.AccountNum)
    ), shares AS (
        SELECT A.AccountNum, C.Company, A.IDNum, M.LastName + ', ' + M.FirstName + ' ' + ISNULL(M.MiddleName, '') AS PatientName,
               A.AdmDate,
               CASE WHEN A.Own = 1 THEN ISNULL((SELECT TOP 1 L.ApprovalNo FROM #loa L WHERE L.IDNum = A.IDNum), '') ELSE '' END AS ApprovalNo,
               CASE WHEN A.Own = 1 THEN ISNULL((SELECT TOP 1 L.LOAAmount FROM #loa L WHERE L.IDNum = A.IDNum), 0) ELSE 0 END AS LOAAmount,
               ISNULL((SELECT SUM(B.Amount) FROM dbo.vwBillSaleLines B WHERE B.IDNum = A.IDNum), 0) AS Charges,
               ISNULL((SELECT SUM(B.Amount) FROM dbo.tbBillDailyBill B
                        WHERE B.IDNum = A.IDNum AND B.RevenueID = 'HM' AND B.DrCr = 'C' AND B.Lgrp <> 'S'
                          AND (B.AccountNum = A.AccountNum OR (A.Own = 1 AND ISNULL(B.AccountNum, '') = ''))), 0)
             + ISNULL((SELECT SUM(V.Owed) FROM #owed V WHERE V.IDNum = A.IDNum AND V.AccountNum = A.AccountNum), 0) AS Approved,
               ISNULL((SELECT B.Balance FROM dbo.vwBillBalance B WHERE B.IDNum = A.IDNum), 0)
             - ISNULL((SELECT SUM(V.Owed) FROM #owed V WHERE V.IDNum = A.IDNum), 0) AS Excess
          FROM accounts A
          JOIN Build_File..tbCoCompany C ON C.AccountNum = A.AccountNum
          JOIN Patient_Data..tbMaster M ON M.HospNum = A.HospNum
    )
    SELECT AccountNum, Company, IDNum, PatientName, AdmDate, ApprovalNo, Charges, LOAAmount, Approved, Excess
      FROM shares
     ORDER BY Company, AccountNum, AdmDate, IDNum;
END;
GO
