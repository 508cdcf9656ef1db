-- computations: the rates of the discount-rate entry grid, and the discounts entered by hand per
-- charge code of an admission.
CREATE TABLE tbBillDiscountRateEntry (
    Code        VARCHAR(5)  COLLATE TSQL NOT NULL PRIMARY KEY,
    Description VARCHAR(60) COLLATE TSQL NOT NULL DEFAULT '',
    Rate1       REAL        NOT NULL DEFAULT 0,
    Rate2       REAL        NOT NULL DEFAULT 0,
    Rate3       REAL        NOT NULL DEFAULT 0,
    Rate4       REAL        NOT NULL DEFAULT 0,
    Rate5       REAL        NOT NULL DEFAULT 0
);
CREATE TABLE tbBillComputedDiscount (
    LineID       INTEGER      NOT NULL PRIMARY KEY,
    IDNum        VARCHAR(15)  COLLATE TSQL NOT NULL,
    DiscountType VARCHAR(5)   COLLATE TSQL NOT NULL,
    ChargeCode   VARCHAR(5)   COLLATE TSQL NOT NULL,
    Charges      MONEY        NOT NULL DEFAULT 0,
    Discount     MONEY        NOT NULL DEFAULT 0,
    UserID       VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '',
    RoomID       VARCHAR(60)  COLLATE TSQL NOT NULL DEFAULT '',
    Description  VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',   -- the discount type's
    IsPercentage BIT          NOT NULL DEFAULT 0,
    Status       VARCHAR(2)   COLLATE TSQL NOT NULL DEFAULT '',
    TransDate    DATETIME     NOT NULL,
    UNIQUE (IDNum, DiscountType, ChargeCode)
);
-- What a row of a saved package deal is: 'U' a package item the stay did not use, 'A' a charge line
-- counted in the package, 'S' one of the two summary rows.
ALTER TABLE tbPackage_Transaction ADD COLUMN RowKind VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT 'A';
