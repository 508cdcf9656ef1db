-- computations: the VAT-exemption credit code; relative unit values of the operating-room items and
-- the peso value of a point.
INSERT OR IGNORE INTO tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP, WithItems, SearchInventory, LocationID, ACode,
                                       ARCode, ARAdjustCode, IsVATable)
VALUES ('VE', 'VAT EXEMPTION', 'C', 'D', 'N', 0, NULL, '5060', '1100', '1190', 0);
ALTER TABLE tbCoOtherRevenue ADD COLUMN RUVPoints REAL NOT NULL DEFAULT 0;
CREATE TABLE tbCoRUVValue (
    RowID              INTEGER NOT NULL PRIMARY KEY DEFAULT 1 CHECK (RowID = 1),
    ORFeePerPoint      MONEY   NOT NULL DEFAULT 0,
    SurgeonFeePerPoint MONEY   NOT NULL DEFAULT 0
);
INSERT INTO tbCoRUVValue (RowID, ORFeePerPoint, SurgeonFeePerPoint) VALUES (1, 0, 0);
-- The levels of a discount type ('A' regular employee, 'B' dependent, ...).
CREATE TABLE tbCoDiscountLevel (
    DiscountType  VARCHAR(5)  COLLATE TSQL NOT NULL,
    DiscountLevel VARCHAR(1)  COLLATE TSQL NOT NULL,
    Description   VARCHAR(60) COLLATE TSQL NOT NULL,
    PRIMARY KEY (DiscountType, DiscountLevel)
);
-- The generic group of an item: a package item of a group is covered by a charge of any item of it.
ALTER TABLE tbCoOtherRevenue ADD COLUMN GroupCode VARCHAR(10) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbCoAdmPackage_Items ADD COLUMN GroupCode VARCHAR(10) COLLATE TSQL NOT NULL DEFAULT '';

-- Share breakdowns: the PhilHealth benefit category of a revenue code ('1' room and board, '2' drugs
-- and medicines, '3' laboratory, x-ray and others, '4' operating room, empty otherwise).
ALTER TABLE tbCoRevenueCode ADD COLUMN MedicareType VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT '';
