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
