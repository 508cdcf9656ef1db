-- Prepaid: package deals sold ahead, and the departments' copies of package charges.

-- Package charges posted to a bill and to the departments' masters in one go.
CREATE TABLE tbPreBillingCharges (
    LineID     INTEGER     NOT NULL PRIMARY KEY,
    IDNum      VARCHAR(15) COLLATE TSQL NOT NULL,
    HospNum    VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    RequestNum VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    ItemID     VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    Amount     MONEY       NOT NULL DEFAULT 0,
    DoctorID   VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    UserID     VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    RefNum     VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    AccountNum VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    RevenueID  VARCHAR(5)  COLLATE TSQL NOT NULL DEFAULT '',
    PackageID  VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    Quantity   INTEGER     NOT NULL DEFAULT 1,
    TransDate  DATETIME    NOT NULL
);
CREATE INDEX ixPreBillingChargesAdmission ON tbPreBillingCharges (IDNum, PackageID);
