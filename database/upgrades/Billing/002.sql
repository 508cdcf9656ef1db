-- Statements: the rows of a summarized statement, prepared per admission or visit, account and user
-- (two clerks preparing one bill never share rows). Kind: 'H' hospital charge group, 'F' professional
-- fee, 'K' package, 'C' credit, 'S' payment.
CREATE TABLE tbBillSOAPrepared (
    LineID      INTEGER      NOT NULL PRIMARY KEY,
    IDNum       VARCHAR(15)  COLLATE TSQL NOT NULL,
    AccountNum  VARCHAR(15)  COLLATE TSQL NOT NULL DEFAULT '',
    UserID      VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '',
    Kind        VARCHAR(1)   COLLATE TSQL NOT NULL DEFAULT 'H',
    SortOrder   INTEGER      NOT NULL DEFAULT 0,
    RevenueID   VARCHAR(5)   COLLATE TSQL NOT NULL DEFAULT '',
    ItemID      VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '',
    Description VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    Gross       MONEY        NOT NULL DEFAULT 0,
    Discount    MONEY        NOT NULL DEFAULT 0,
    PHIC        MONEY        NOT NULL DEFAULT 0,
    HMO         MONEY        NOT NULL DEFAULT 0,
    Payment     MONEY        NOT NULL DEFAULT 0,
    Due         MONEY        NOT NULL DEFAULT 0,
    TransDate   DATETIME     NOT NULL
);
CREATE INDEX ixSOAPreparedKey ON tbBillSOAPrepared (IDNum, AccountNum, UserID);
