-- A key that names a row of another table says so in its declaration: a consolidation's moved line
-- is the ledger line of that TransID, an account of a discount's basis is the basis of that BasisID.
-- The engine numbers the rows of every other table whose key is an INTEGER PRIMARY KEY, whatever
-- its name (EmbeddedBackend::engineNumbers reads the declarations). Each table is made again with its
-- rows and index; the views name it and read the new one.
PRAGMA legacy_alter_table = ON;
ALTER TABLE tbBillConsolidationLine RENAME TO tbBillConsolidationLineBefore028;
CREATE TABLE tbBillConsolidationLine (
    TransID INTEGER     NOT NULL PRIMARY KEY REFERENCES tbBillDailyBill (TransID),
    OPDNum  VARCHAR(15) COLLATE TSQL NOT NULL
);
INSERT INTO tbBillConsolidationLine (TransID, OPDNum) SELECT TransID, OPDNum FROM tbBillConsolidationLineBefore028;
DROP TABLE tbBillConsolidationLineBefore028;
CREATE INDEX ixConsolidationLineVisit ON tbBillConsolidationLine (OPDNum);

ALTER TABLE tbBillDiscountBasisAccount RENAME TO tbBillDiscountBasisAccountBefore028;
CREATE TABLE tbBillDiscountBasisAccount (
    BasisID    INTEGER     NOT NULL PRIMARY KEY REFERENCES tbBillDiscountBasis (BasisID),
    AccountNum VARCHAR(15) COLLATE TSQL NULL
);
INSERT INTO tbBillDiscountBasisAccount (BasisID, AccountNum) SELECT BasisID, AccountNum FROM tbBillDiscountBasisAccountBefore028;
DROP TABLE tbBillDiscountBasisAccountBefore028;
PRAGMA legacy_alter_table = OFF;
