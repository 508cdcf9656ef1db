-- Billing: the billing station's own records. See database/README.md for the model at a glance.
--
-- Conventions of every schema file: texts are VARCHAR(n) COLLATE TSQL (compared as the server does:
-- case-insensitive, trailing blanks ignored); money is MONEY (four decimals); date-times are DATETIME
-- stored as 'yyyy-MM-dd HH:mm:ss'; flags are BIT (0/1). A one-row table (counters, settings) keeps
-- its row under RowID 1, so a second row cannot appear and an update without a condition stays exact.

-- Login users of the suite's login component. Passwords are kept only as salted PBKDF2-SHA256
-- hashes; never in clear.
CREATE TABLE tbSecUser (
    UserID            VARCHAR(20)  COLLATE TSQL NOT NULL PRIMARY KEY,
    EmployeeCode      VARCHAR(20)  COLLATE TSQL NOT NULL,
    EmployeeName      VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    Position          VARCHAR(60)  COLLATE TSQL NOT NULL DEFAULT '',
    DepartmentCode    VARCHAR(5)   COLLATE TSQL NOT NULL DEFAULT '2',
    UserRights        VARCHAR(100) NOT NULL DEFAULT '',   -- rights letters; compared case-sensitively
    CheckUserSettings BIT          NOT NULL DEFAULT 0,
    PasswordSalt      VARCHAR(64)  NOT NULL,              -- hex
    PasswordHash      VARCHAR(128) NOT NULL,              -- hex
    HashIterations    INTEGER      NOT NULL,
    Active            BIT          NOT NULL DEFAULT 1
);
CREATE UNIQUE INDEX ixSecUserEmployee ON tbSecUser (EmployeeCode);

-- Login log: one row per login, open (LogOutDate null) until the program exits. Its Remarks hold
-- every remark of the login, however many (the engine keeps a text of any length).
CREATE TABLE tbBilling_UserLogin (
    logsequence INTEGER      NOT NULL PRIMARY KEY,
    EmployeeID  VARCHAR(20)  COLLATE TSQL NOT NULL,
    LoginDate   DATETIME     NOT NULL,
    LogOutDate  DATETIME,
    Remarks     VARCHAR(8000) COLLATE TSQL NOT NULL DEFAULT ''
);
CREATE INDEX ixUserLoginOpen ON tbBilling_UserLogin (EmployeeID, LogOutDate);
CREATE INDEX ixUserLoginDate ON tbBilling_UserLogin (LoginDate);

-- Rights of a user per module: FormType '1' CASHIER, '2' BILLING, '3' PARS. No flag is ever null.
CREATE TABLE tbFinancialUserSettings (
    UserID            VARCHAR(20) COLLATE TSQL NOT NULL,
    FormType          VARCHAR(2)  COLLATE TSQL NOT NULL CHECK (FormType IN ('1', '2', '3')),
    Verify            BIT NOT NULL DEFAULT 0,
    Reports           BIT NOT NULL DEFAULT 0,
    BuildFile         BIT NOT NULL DEFAULT 0,
    Discharge         BIT NOT NULL DEFAULT 0,
    Consolidate       BIT NOT NULL DEFAULT 0,
    PartitionAccount  BIT NOT NULL DEFAULT 0,
    UpdateAccount     BIT NOT NULL DEFAULT 0,
    SOA               BIT NOT NULL DEFAULT 0,
    UpdateBill        BIT NOT NULL DEFAULT 0,
    AdjustBill        BIT NOT NULL DEFAULT 0,
    ClearanceSlip     BIT NOT NULL DEFAULT 0,
    ClearanceOverride BIT NOT NULL DEFAULT 0,
    HPBS              BIT NOT NULL DEFAULT 0,
    RevokeHBPS        BIT NOT NULL DEFAULT 0,
    PaymentRequest    BIT NOT NULL DEFAULT 0,
    ComputeDiscount   BIT NOT NULL DEFAULT 0,
    ORCancellation    BIT NOT NULL DEFAULT 0,
    Refund            BIT NOT NULL DEFAULT 0,
    ComputerizedOR    BIT NOT NULL DEFAULT 0,
    ManualOR          BIT NOT NULL DEFAULT 0,
    TemporaryOR       BIT NOT NULL DEFAULT 0,
    MasterFile        BIT NOT NULL DEFAULT 0,
    PatientLedger     BIT NOT NULL DEFAULT 0,
    Allocation        BIT NOT NULL DEFAULT 0,
    BlockList         BIT NOT NULL DEFAULT 0,
    ManualAR          BIT NOT NULL DEFAULT 0,
    CIFile            BIT NOT NULL DEFAULT 0,
    RecomputeBill     BIT NOT NULL DEFAULT 0,
    RoomUpgrade       BIT NOT NULL DEFAULT 0,
    RUVComputation    BIT NOT NULL DEFAULT 0,
    PRIMARY KEY (UserID, FormType)
);

-- Approval passwords that are not a user's own (the auditor's, the package-edit pass phrase). Each
-- holds 'pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>', never the password itself.
CREATE TABLE tbBillPasswords (
    RowID       INTEGER NOT NULL PRIMARY KEY DEFAULT 1 CHECK (RowID = 1),
    Auditor     VARCHAR(200),
    PackageEdit VARCHAR(200)
);

-- Number series. Each counter is one row holding the last number issued; take a number inside a
-- transaction by updating first and reading back (see README).
CREATE TABLE tbBillChargeSlip (
    RowID                INTEGER NOT NULL PRIMARY KEY DEFAULT 1 CHECK (RowID = 1),
    LastChargeSlipNumber INTEGER
);
CREATE TABLE tbParsLastNumber (
    RowID     INTEGER NOT NULL PRIMARY KEY DEFAULT 1 CHECK (RowID = 1),
    ControlNum INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE tbParsLastCertNum (
    RowID   INTEGER NOT NULL PRIMARY KEY DEFAULT 1 CHECK (RowID = 1),
    CertNum INTEGER
);
CREATE TABLE tbBillRefundVoucherNumber (
    RowID     INTEGER NOT NULL PRIMARY KEY DEFAULT 1 CHECK (RowID = 1),
    LastRVNum INTEGER
);
CREATE TABLE tbBillRoomUpgrade (
    RowID      INTEGER NOT NULL PRIMARY KEY DEFAULT 1 CHECK (RowID = 1),
    ControlNum INTEGER NOT NULL DEFAULT 0
);

-- The ledger: every charge, adjustment, credit and payment line of every admission ('I') and
-- out-patient visit ('O'). A bill is the sum of its lines (vwBillBalance).
--   DrCr 'D' hospital charge, 'P' professional fee (or a payment on one, with Lgrp 'S'),
--   'C' credit (discount, benefit, loyalty points, HMO or company write-off).
--   Lgrp: the revenue code's ledger group ('H' hospital bill, 'F' professional fee, 'D' discount,
--   'S' settlement: a payment or an allocated deposit).
--   Amount as posted: a charge is positive, its adjustment negative; a credit or payment line is
--   positive and reduces the balance.
CREATE TABLE tbBillDailyBill (
    TransID       INTEGER     NOT NULL PRIMARY KEY,
    PatientType   VARCHAR(1)  COLLATE TSQL NOT NULL CHECK (PatientType IN ('I', 'O')),
    IDNum         VARCHAR(15) COLLATE TSQL NOT NULL,
    HospNum       VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    RefNum        VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',   -- document number: charge slip, O.R., memo
    RevenueID     VARCHAR(5)  COLLATE TSQL NOT NULL,
    ItemID        VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    Description   VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    Quantity      INTEGER     NOT NULL DEFAULT 1,
    Amount        MONEY       NOT NULL DEFAULT 0,
    DrCr          VARCHAR(1)  COLLATE TSQL NOT NULL DEFAULT 'D',
    Lgrp          VARCHAR(1)  COLLATE TSQL NOT NULL DEFAULT 'H',
    UserID        VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate     DATETIME    NOT NULL,
    RoomID        VARCHAR(10) COLLATE TSQL NOT NULL DEFAULT '',
    RequestDocID  VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    AccountNum    VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    PackageMarker VARCHAR(2)  COLLATE TSQL NOT NULL DEFAULT '',    -- 'PK' on package lines
    PackageID     VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    ConfirmedBy   VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    ConfirmDate   DATETIME
);
CREATE INDEX ixDailyBillAdmission ON tbBillDailyBill (IDNum, RevenueID, ItemID);
CREATE INDEX ixDailyBillRef ON tbBillDailyBill (RefNum);
CREATE INDEX ixDailyBillDate ON tbBillDailyBill (TransDate);

-- Credits and payments of the statement (the ledger's lines that are not charges), by patient type.
CREATE VIEW BillingOthersSOA AS
    SELECT TransID, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, Lgrp,
           UserID, TransDate, AccountNum
      FROM tbBillDailyBill
     WHERE PatientType = 'I' AND (DrCr = 'C' OR Lgrp = 'S');
CREATE VIEW OPBillingOthersSOA AS
    SELECT TransID, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, Lgrp,
           UserID, TransDate, AccountNum
      FROM tbBillDailyBill
     WHERE PatientType = 'O' AND (DrCr = 'C' OR Lgrp = 'S');

-- The balance of every admission and visit: charges less credits and payments.
CREATE VIEW vwBillBalance AS
    SELECT IDNum,
           PatientType,
           SUM(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN 0 ELSE Amount END) AS Charges,
           SUM(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN Amount ELSE 0 END) AS Credits,
           SUM(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN -Amount ELSE Amount END) AS Balance
      FROM tbBillDailyBill
     GROUP BY IDNum, PatientType;

-- Official receipts issued by the cashier; a receipt paid towards a bill also stands in the
-- ledger as a settlement line with the receipt number as RefNum.
CREATE TABLE tbBillOfficialReceipt (
    ORNumber    VARCHAR(20) COLLATE TSQL NOT NULL PRIMARY KEY,
    HospNum     VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    IDNum       VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    PaymentType VARCHAR(10) COLLATE TSQL NOT NULL DEFAULT 'CASH',   -- CASH, CHECK, CARD
    Amount      MONEY       NOT NULL,
    Payor       VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    IsDeposit   BIT         NOT NULL DEFAULT 0,
    Cancelled   BIT         NOT NULL DEFAULT 0,
    UserID      VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate   DATETIME    NOT NULL
);
CREATE INDEX ixOfficialReceiptAdmission ON tbBillOfficialReceipt (IDNum);
CREATE INDEX ixOfficialReceiptPatient ON tbBillOfficialReceipt (HospNum);

-- Deposits and remittances (receipts with IsDeposit, or remittances of a company) and their
-- allocation to bills; each allocation is also a settlement line of the ledger.
CREATE TABLE tbBillDeposit (
    DepositID   INTEGER     NOT NULL PRIMARY KEY,
    RefNum      VARCHAR(20) COLLATE TSQL NOT NULL UNIQUE,   -- O.R. or remittance number
    HospNum     VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    AccountNum  VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    Amount      MONEY       NOT NULL,
    UserID      VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate   DATETIME    NOT NULL
);
CREATE INDEX ixDepositPatient ON tbBillDeposit (HospNum);
CREATE INDEX ixDepositAccount ON tbBillDeposit (AccountNum);
CREATE TABLE tbBillDepositAllocation (
    AllocationID INTEGER     NOT NULL PRIMARY KEY,
    DepositID    INTEGER     NOT NULL REFERENCES tbBillDeposit (DepositID),
    IDNum        VARCHAR(15) COLLATE TSQL NOT NULL,
    Amount       MONEY       NOT NULL,
    UserID       VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate    DATETIME    NOT NULL
);
CREATE INDEX ixAllocationDeposit ON tbBillDepositAllocation (DepositID);
CREATE INDEX ixAllocationAdmission ON tbBillDepositAllocation (IDNum);

-- Stored HMO and company shares of the charges: one line per charge group (ItemID empty) or per
-- charge item, with the primary and the secondary account's parts.
CREATE TABLE tbBillHMOCharges (
    LineID           INTEGER     NOT NULL PRIMARY KEY,
    IDNum            VARCHAR(15) COLLATE TSQL NOT NULL,
    RevenueID        VARCHAR(5)  COLLATE TSQL NOT NULL,
    ItemID           VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    RefNum           VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    PrimaryAccount   VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    SecondaryAccount VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    PrimaryAmount    MONEY       NOT NULL DEFAULT 0,
    SecondaryAmount  MONEY       NOT NULL DEFAULT 0,
    PrimaryInCost    MONEY       NOT NULL DEFAULT 0,
    SecondaryInCost  MONEY       NOT NULL DEFAULT 0,
    UserID           VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate        DATETIME    NOT NULL
);
CREATE INDEX ixHMOChargesAdmission ON tbBillHMOCharges (IDNum, RevenueID, ItemID);

-- The split of a bill over the primary account and up to five company accounts.
CREATE TABLE tbParsMultipleCompanyMaster (
    IDNum                VARCHAR(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    PrimaryAccount       VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    PrimaryAccountAmount MONEY,
    HospBillPrimary      MONEY,
    ProfFeePrimary       MONEY,
    Account1 VARCHAR(15) COLLATE TSQL, Account1Amount MONEY, HospBill1 MONEY, ProfFee1 MONEY,
    Account2 VARCHAR(15) COLLATE TSQL, Account2Amount MONEY, HospBill2 MONEY, ProfFee2 MONEY,
    Account3 VARCHAR(15) COLLATE TSQL, Account3Amount MONEY, HospBill3 MONEY, ProfFee3 MONEY,
    Account4 VARCHAR(15) COLLATE TSQL, Account4Amount MONEY, HospBill4 MONEY, ProfFee4 MONEY,
    Account5 VARCHAR(15) COLLATE TSQL, Account5Amount MONEY, HospBill5 MONEY, ProfFee5 MONEY,
    UserID               VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate            DATETIME
);
CREATE INDEX ixMultipleCompanyAccount1 ON tbParsMultipleCompanyMaster (Account1);

-- Discounts computed per revenue group (senior citizen, PWD, employee and other kinds) and the
-- senior-citizen form's details.
CREATE TABLE tbBillDiscountDetails (
    LineID       INTEGER     NOT NULL PRIMARY KEY,
    IDNum        VARCHAR(15) COLLATE TSQL NOT NULL,
    DiscountType VARCHAR(5)  COLLATE TSQL NOT NULL,
    RevenueID    VARCHAR(5)  COLLATE TSQL NOT NULL,
    RefNum       VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',   -- 'D' + control number
    Gross        MONEY       NOT NULL DEFAULT 0,
    PHICShare    MONEY       NOT NULL DEFAULT 0,
    Rate         REAL        NOT NULL DEFAULT 0,                 -- percent
    NetPHIC      BIT         NOT NULL DEFAULT 0,
    VATExempt    MONEY       NOT NULL DEFAULT 0,
    Discount     MONEY       NOT NULL DEFAULT 0,
    UserID       VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate    DATETIME    NOT NULL
);
CREATE INDEX ixDiscountDetailsAdmission ON tbBillDiscountDetails (IDNum, DiscountType);
CREATE INDEX ixDiscountDetailsDate ON tbBillDiscountDetails (TransDate);
CREATE TABLE tbBillSeniorDiscountDetails (
    LineID          INTEGER     NOT NULL PRIMARY KEY,
    IDNum           VARCHAR(15) COLLATE TSQL NOT NULL,
    HospNum         VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    SeniorCitizenID VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    RevenueID       VARCHAR(5)  COLLATE TSQL NOT NULL,
    Gross           MONEY       NOT NULL DEFAULT 0,
    VATExempt       MONEY       NOT NULL DEFAULT 0,
    Discount        MONEY       NOT NULL DEFAULT 0,
    UserID          VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate       DATETIME    NOT NULL
);
CREATE INDEX ixSeniorDiscountAdmission ON tbBillSeniorDiscountDetails (IDNum);
CREATE INDEX ixSeniorDiscountDate ON tbBillSeniorDiscountDetails (TransDate);

-- Package deals applied to a stay: the items of the package with what was actually used.
CREATE TABLE tbPackage_Transaction (
    LineID         INTEGER     NOT NULL PRIMARY KEY,
    IDNum          VARCHAR(15) COLLATE TSQL NOT NULL,
    HospNum        VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    PackageID      VARCHAR(15) COLLATE TSQL NOT NULL,
    RevenueID      VARCHAR(5)  COLLATE TSQL NOT NULL,
    ItemID         VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    Description    VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    Quantity       INTEGER     NOT NULL DEFAULT 0,
    Amount         MONEY       NOT NULL DEFAULT 0,
    ActualQuantity INTEGER     NOT NULL DEFAULT 0,
    ActualAmount   MONEY       NOT NULL DEFAULT 0,
    RefNum         VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    UserID         VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate      DATETIME    NOT NULL
);
CREATE INDEX ixPackageTransactionAdmission ON tbPackage_Transaction (IDNum, PackageID);

-- Cash-basis settings of an admission (cost centres still allowed to serve it), with the credit
-- status the in-patient screen saves.
CREATE TABLE tbBillCashBasis (
    IDNum                       VARCHAR(15) COLLATE TSQL NOT NULL PRIMARY KEY,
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
    CheckAmount                 MONEY NOT NULL DEFAULT 0,
    CardAmount                  MONEY NOT NULL DEFAULT 0,
    LOAAmount                   MONEY NOT NULL DEFAULT 0,
    LOADate                     DATETIME,
    ApprovedBy                  VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    UserID                      VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate                   DATETIME
);

-- Statement footers: ten lines per admission, each with the user who last saved it.
CREATE TABLE tbBillFooter (
    IDNum   VARCHAR(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    Footer1 VARCHAR(200) COLLATE TSQL, UserID1 VARCHAR(20) COLLATE TSQL,
    Footer2 VARCHAR(200) COLLATE TSQL, UserID2 VARCHAR(20) COLLATE TSQL,
    Footer3 VARCHAR(200) COLLATE TSQL, UserID3 VARCHAR(20) COLLATE TSQL,
    Footer4 VARCHAR(200) COLLATE TSQL, UserID4 VARCHAR(20) COLLATE TSQL,
    Footer5 VARCHAR(200) COLLATE TSQL, UserID5 VARCHAR(20) COLLATE TSQL,
    Footer6 VARCHAR(200) COLLATE TSQL, UserID6 VARCHAR(20) COLLATE TSQL,
    Footer7 VARCHAR(200) COLLATE TSQL, UserID7 VARCHAR(20) COLLATE TSQL,
    Footer8 VARCHAR(200) COLLATE TSQL, UserID8 VARCHAR(20) COLLATE TSQL,
    Footer9 VARCHAR(200) COLLATE TSQL, UserID9 VARCHAR(20) COLLATE TSQL,
    Footer10 VARCHAR(200) COLLATE TSQL, UserID10 VARCHAR(20) COLLATE TSQL
);

-- Bill claim slip of an admission.
CREATE TABLE tbBillClaimSlip (
    IDNum            VARCHAR(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    Status           VARCHAR(10) COLLATE TSQL,
    TransDate        DATETIME,
    BillingClerk     VARCHAR(20) COLLATE TSQL,
    CallReceivedTime VARCHAR(20) COLLATE TSQL,
    CallReceivedDate VARCHAR(20) COLLATE TSQL,
    Window           VARCHAR(20) COLLATE TSQL,
    PickUpTime       VARCHAR(20) COLLATE TSQL,
    RoomTime         VARCHAR(20) COLLATE TSQL
);

-- Log of the changes of the hospital's clearance cut-off time.
CREATE TABLE tbBillClearanceLog (
    LogID      INTEGER  NOT NULL PRIMARY KEY,
    Transdate  DATETIME NOT NULL,
    CutOffTime DATETIME,
    UserID     VARCHAR(20) COLLATE TSQL NOT NULL
);
CREATE INDEX ixClearanceLogDate ON tbBillClearanceLog (Transdate);

-- Charity-office certificates, kinds 1 to 4. RecordCount is the certificate number.
CREATE TABLE tbBillProcCert (
    RecordCount     INTEGER     NOT NULL PRIMARY KEY,
    ReportType      INTEGER     NOT NULL CHECK (ReportType BETWEEN 1 AND 4),
    IDNum           VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    LastName        VARCHAR(50) COLLATE TSQL NOT NULL DEFAULT '',
    FirstName       VARCHAR(50) COLLATE TSQL NOT NULL DEFAULT '',
    MiddleName      VARCHAR(50) COLLATE TSQL NOT NULL DEFAULT '',
    PxName          VARCHAR(150) COLLATE TSQL NOT NULL DEFAULT '',
    ProcName        VARCHAR(150) COLLATE TSQL NOT NULL DEFAULT '',
    Amount          MONEY       NOT NULL DEFAULT 0,
    Company         VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    ConfinementDate DATETIME,
    Room            VARCHAR(10) COLLATE TSQL NOT NULL DEFAULT '',
    RoomRate        MONEY       NOT NULL DEFAULT 0,
    RoomType        VARCHAR(50) COLLATE TSQL NOT NULL DEFAULT '',
    UnRoom          VARCHAR(50) COLLATE TSQL NOT NULL DEFAULT '',
    Drug            VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    IssueDate       DATETIME,
    UserID          VARCHAR(20) COLLATE TSQL NOT NULL,
    Transdate       DATETIME    NOT NULL
);
CREATE INDEX ixProcCertUser ON tbBillProcCert (UserID, Transdate);
CREATE INDEX ixProcCertName ON tbBillProcCert (ReportType, LastName);

-- Room transfers re-priced by billing, with the debit memo ('RU' + control number) of each.
CREATE TABLE tbBillRoomTransferHistory (
    HistoryID INTEGER     NOT NULL PRIMARY KEY,
    IDNum     VARCHAR(15) COLLATE TSQL NOT NULL,
    OldRoomID VARCHAR(10) COLLATE TSQL NOT NULL DEFAULT '',
    NewRoomID VARCHAR(10) COLLATE TSQL NOT NULL DEFAULT '',
    UserID    VARCHAR(20) COLLATE TSQL NOT NULL,
    Status    VARCHAR(1)  COLLATE TSQL NOT NULL CHECK (Status IN ('P', 'R')),
    TransDate DATETIME    NOT NULL,
    DebitMemo VARCHAR(20) COLLATE TSQL
);
CREATE INDEX ixRoomTransferHistoryAdmission ON tbBillRoomTransferHistory (IDNum, TransDate);

-- Promissory notes, one per admission or visit.
CREATE TABLE tbParsPromisory (
    IDNum            VARCHAR(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    PnNumber         VARCHAR(20) COLLATE TSQL NOT NULL UNIQUE,
    HospNum          VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    dcrDate          VARCHAR(30) COLLATE TSQL NOT NULL DEFAULT '',
    DueDate          DATETIME,
    PromisoryDate    DATETIME,
    MakerName        VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    CoMakerName      VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    MakerAddress     VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '',
    MakerTelNo       VARCHAR(30) COLLATE TSQL NOT NULL DEFAULT '',
    CoMakerAddress   VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '',
    CoMakerTelNo     VARCHAR(30) COLLATE TSQL NOT NULL DEFAULT '',
    Amount           MONEY NOT NULL DEFAULT 0,
    Remarks          VARCHAR(500) COLLATE TSQL NOT NULL DEFAULT '',
    InterestRate     REAL  NOT NULL DEFAULT 0,
    deduction        MONEY NOT NULL DEFAULT 0,
    hospbill         MONEY NOT NULL DEFAULT 0,
    ProfFee          MONEY NOT NULL DEFAULT 0,
    ARBalance        MONEY NOT NULL DEFAULT 0,
    loa              MONEY NOT NULL DEFAULT 0,
    CreditCard       MONEY NOT NULL DEFAULT 0,
    MBF              MONEY NOT NULL DEFAULT 0,
    ApprovedBy       VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    AdmittingStaff   VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    BillingStaff     VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    ReceivableStaff  VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    Collateral       VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '',
    Terms            VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '',
    MakerCode        VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    CoMakerCode      VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    CoMaker3         VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    CoMaker4         VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    CoMaker5         VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    Additional1 VARCHAR(100) COLLATE TSQL, Additional2 VARCHAR(100) COLLATE TSQL,
    Additional3 VARCHAR(100) COLLATE TSQL, Additional4 VARCHAR(100) COLLATE TSQL,
    Additional5 VARCHAR(100) COLLATE TSQL, Additional6 VARCHAR(100) COLLATE TSQL,
    AdditionalValue1 VARCHAR(50) COLLATE TSQL, AdditionalValue2 VARCHAR(50) COLLATE TSQL,
    AdditionalValue3 VARCHAR(50) COLLATE TSQL, AdditionalValue4 VARCHAR(50) COLLATE TSQL,
    AdditionalValue5 VARCHAR(50) COLLATE TSQL, AdditionalValue6 VARCHAR(50) COLLATE TSQL,
    TCT       VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT '0',
    RCM       VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT '0',
    CHM       VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT '0',
    PostDated VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT '0',
    Others    VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT '0',
    UserID    VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate DATETIME
);

-- Co-makers of promissory notes (the co-maker build file).
CREATE TABLE tbParsCoMaker (
    CoMakerCode VARCHAR(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    Name        VARCHAR(100) COLLATE TSQL NOT NULL,
    Address     VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '',
    ZipCode     VARCHAR(10) COLLATE TSQL NOT NULL DEFAULT '',
    TelNo       VARCHAR(30) COLLATE TSQL NOT NULL DEFAULT ''
);
CREATE INDEX ixCoMakerName ON tbParsCoMaker (Name);

-- Refund vouchers; the number is 'RV' + the counter of tbBillRefundVoucherNumber.
CREATE TABLE tbBillRefundVoucher (
    VoucherNum VARCHAR(20) COLLATE TSQL NOT NULL PRIMARY KEY,
    IDNum      VARCHAR(15) COLLATE TSQL NOT NULL,
    HospNum    VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    AccountNum VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    Payee      VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    Amount     MONEY       NOT NULL,
    Reason     VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '',
    UserID     VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate  DATETIME    NOT NULL
);
CREATE INDEX ixRefundVoucherAdmission ON tbBillRefundVoucher (IDNum);

-- Loyalty points: patient cards and the doctors' programme.
CREATE TABLE CardTransaction (
    TransID    INTEGER     NOT NULL PRIMARY KEY,
    CardNumber VARCHAR(15) COLLATE TSQL NOT NULL,
    IDNum      VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    RefNum     VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    Amount     MONEY       NOT NULL DEFAULT 0,
    Points     MONEY       NOT NULL,            -- earned positive, redeemed negative
    UserID     VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate  DATETIME    NOT NULL
);
CREATE INDEX ixCardTransactionCard ON CardTransaction (CardNumber);
CREATE TABLE DoctorsLoyaltyTrans (
    TransID        INTEGER     NOT NULL PRIMARY KEY,
    DoctorID       VARCHAR(15) COLLATE TSQL NOT NULL,
    IDNum          VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    RefNum         VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    Amount         MONEY       NOT NULL DEFAULT 0,
    HospitalPoints MONEY       NOT NULL,
    UserID         VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate      DATETIME    NOT NULL
);
CREATE INDEX ixDoctorsLoyaltyDoctor ON DoctorsLoyaltyTrans (DoctorID);

-- Payment requests and notices sent for an admission: NoticeKind '1' notice for payment, '2' notice
-- to the patient, '3' notice to the doctor.
CREATE TABLE tbBillPaymentRequestNotice (
    NoticeID   INTEGER     NOT NULL PRIMARY KEY,
    IDNum      VARCHAR(15) COLLATE TSQL NOT NULL,
    NoticeKind VARCHAR(1)  COLLATE TSQL NOT NULL CHECK (NoticeKind IN ('1', '2', '3')),
    UserID     VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate  DATETIME    NOT NULL
);
CREATE INDEX ixPaymentRequestNoticeKind ON tbBillPaymentRequestNotice (NoticeKind, IDNum);
