-- In-patient account confirmation: whether the auditor confirmed a charge line (NULL: never ticked
-- nor cleared); ConfirmedBy and ConfirmDate say who changed it last and when.
ALTER TABLE tbBillDailyBill ADD COLUMN Confirmed BIT;

-- notices: the specification of a special procedure or material charged, one per admission or
-- visit, reference, revenue code and request number (empty when the charge has none).
CREATE TABLE tbBillSpecialProcedure (
    IDNum         VARCHAR(15)  COLLATE TSQL NOT NULL,
    RefNum        VARCHAR(20)  COLLATE TSQL NOT NULL,
    RevenueID     VARCHAR(5)   COLLATE TSQL NOT NULL,
    RequestNum    VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '',
    Specification VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    Amount        MONEY        NOT NULL DEFAULT 0,
    TransDate     DATETIME     NOT NULL,
    PRIMARY KEY (IDNum, RefNum, RevenueID, RequestNum)
);

-- accounts: a deposit's check number and paying company; the receivable of a stay as last refreshed
-- from its ledger.
ALTER TABLE tbBillDeposit ADD COLUMN CheckNum  VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbBillDeposit ADD COLUMN CompanyID VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '';
CREATE TABLE tbBillReceivable (
    IDNum       VARCHAR(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    PatientType VARCHAR(1)  COLLATE TSQL NOT NULL DEFAULT 'I',
    Charges     MONEY       NOT NULL DEFAULT 0,
    Credits     MONEY       NOT NULL DEFAULT 0,
    Balance     MONEY       NOT NULL DEFAULT 0,
    UserID      VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate   DATETIME    NOT NULL
);
-- The letter of authorization of an admission or visit (one per stay, replaced by each save).
CREATE TABLE tbBillLOA (
    IDNum           VARCHAR(15)  COLLATE TSQL NOT NULL PRIMARY KEY,
    ApprovalNo      VARCHAR(30)  COLLATE TSQL NOT NULL DEFAULT '',
    LOAAmount       MONEY,
    LOADateInformed DATETIME,
    LOAReceiver     VARCHAR(60)  COLLATE TSQL NOT NULL DEFAULT '',
    LOADateReceived DATETIME,
    LOAStatus       VARCHAR(10)  NOT NULL DEFAULT 'Covered',   -- 'Covered' exactly, else uncovered
    LOARemarks      VARCHAR(500) COLLATE TSQL NOT NULL DEFAULT '',
    UserID          VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '',
    TransDate       DATETIME     NOT NULL
);

-- Discounts: the reference of the save that wrote a senior-citizen discount detail.
ALTER TABLE tbBillSeniorDiscountDetails ADD COLUMN RefNum VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '';
-- Discounts: the per-item discount listing of a stay, prepared before it is read.
CREATE TABLE tbBillDiscountItemWork (
    LineID      INTEGER      NOT NULL PRIMARY KEY,
    IDNum       VARCHAR(15)  COLLATE TSQL NOT NULL,
    RevenueID   VARCHAR(5)   COLLATE TSQL NOT NULL,
    ItemID      VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '',
    LocationID  VARCHAR(10)  COLLATE TSQL NOT NULL DEFAULT '',
    Description VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    Charges     MONEY        NOT NULL DEFAULT 0,
    IsVATable   BIT          NOT NULL DEFAULT 0
);
CREATE INDEX ixDiscountItemWorkIDNum ON tbBillDiscountItemWork (IDNum);
-- Discounts: the items of a per-item discount save, under the save's reference.
CREATE TABLE tbBillDiscountedItems (
    LineID       INTEGER     NOT NULL PRIMARY KEY,
    IDNum        VARCHAR(15) COLLATE TSQL NOT NULL,
    DiscountType VARCHAR(5)  COLLATE TSQL NOT NULL DEFAULT '',
    RefNum       VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    AccountNum   VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    RevenueID    VARCHAR(5)  COLLATE TSQL NOT NULL,
    ItemID       VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    LocationID   VARCHAR(10) COLLATE TSQL NOT NULL DEFAULT '',
    Gross        MONEY       NOT NULL DEFAULT 0,
    Discount     MONEY       NOT NULL DEFAULT 0,
    TransDate    DATETIME    NOT NULL
);
CREATE INDEX ixDiscountedItemsIDNum ON tbBillDiscountedItems (IDNum, DiscountType);

-- Promissory notes: the co-maker build file keeps each person's names apart, the street and
-- barangay, the relationship to the patient, the employer and remarks. Name and Address stay as
-- the joined forms the notes copy; rows already on file keep them and get their parts.
ALTER TABLE tbParsCoMaker ADD COLUMN LastName        VARCHAR(50)  COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbParsCoMaker ADD COLUMN FirstName       VARCHAR(50)  COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbParsCoMaker ADD COLUMN MiddleName      VARCHAR(50)  COLLATE TSQL;
ALTER TABLE tbParsCoMaker ADD COLUMN Barangay        VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbParsCoMaker ADD COLUMN Relationship    VARCHAR(50)  COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbParsCoMaker ADD COLUMN EmployerName    VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbParsCoMaker ADD COLUMN EmployerAddress VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbParsCoMaker ADD COLUMN EmployerTelNo   VARCHAR(30)  COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbParsCoMaker ADD COLUMN Remarks         VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbParsCoMaker ADD COLUMN UserID          VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '';
UPDATE tbParsCoMaker SET LastName = Name, Barangay = Address WHERE LastName = '' AND Barangay = '';
CREATE INDEX ixCoMakerLastName ON tbParsCoMaker (LastName, FirstName);

-- refund vouchers: the voucher's refund type letter, doctor, withholding tax, recipient and the
-- recipient's relationship to the patient (Amount is the refunded amount).
ALTER TABLE tbBillRefundVoucher ADD COLUMN RefundType VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbBillRefundVoucher ADD COLUMN DoctorCode VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbBillRefundVoucher ADD COLUMN WithHoldingTax MONEY NOT NULL DEFAULT 0;
ALTER TABLE tbBillRefundVoucher ADD COLUMN Recipient VARCHAR(30) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbBillRefundVoucher ADD COLUMN Relationship VARCHAR(30) COLLATE TSQL NOT NULL DEFAULT '';

-- The discount of a stay per revenue code, whichever table keeps its kind (the senior-citizen kind
-- has its own).
CREATE VIEW vwBillDiscountByRevenue AS
SELECT IDNum, RevenueID, sum(Discount) AS Discount
  FROM (SELECT IDNum, RevenueID, Discount FROM tbBillDiscountDetails
        UNION ALL
        SELECT IDNum, RevenueID, Discount FROM tbBillSeniorDiscountDetails)
 GROUP BY IDNum, RevenueID;
