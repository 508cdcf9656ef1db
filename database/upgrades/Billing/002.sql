-- Share breakdowns: a saved breakdown line keeps what the window showed besides the shares, and
-- whether the item window wrote it (Detailed 1) or a group window (0).
ALTER TABLE tbBillHMOCharges ADD COLUMN Description VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbBillHMOCharges ADD COLUMN Amount MONEY NOT NULL DEFAULT 0;
ALTER TABLE tbBillHMOCharges ADD COLUMN PHIC MONEY NOT NULL DEFAULT 0;
ALTER TABLE tbBillHMOCharges ADD COLUMN Excess MONEY NOT NULL DEFAULT 0;
ALTER TABLE tbBillHMOCharges ADD COLUMN Discount MONEY NOT NULL DEFAULT 0;
ALTER TABLE tbBillHMOCharges ADD COLUMN Payment MONEY NOT NULL DEFAULT 0;
ALTER TABLE tbBillHMOCharges ADD COLUMN DrCr VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbBillHMOCharges ADD COLUMN LGRP VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbBillHMOCharges ADD COLUMN MedicareType VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbBillHMOCharges ADD COLUMN Detailed BIT NOT NULL DEFAULT 0;

-- The part of each doctor-fee item of a bill that a partition account takes (the primary account
-- keeps the rest).
CREATE TABLE tbParsMultipleCompanyProfFee (
    IDNum      VARCHAR(15) COLLATE TSQL NOT NULL,
    ItemID     VARCHAR(20) COLLATE TSQL NOT NULL,
    AccountNum VARCHAR(15) COLLATE TSQL NOT NULL,
    PrimaryAccount VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '',
    Amount     MONEY       NOT NULL DEFAULT 0,
    UserID     VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate  DATETIME    NOT NULL,
    PRIMARY KEY (IDNum, ItemID, AccountNum)
);
