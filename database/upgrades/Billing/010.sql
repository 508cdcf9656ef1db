-- The charges a senior citizen's or PWD's discount was worked on: at each save of the kind, the
-- stay's charge lines (hospital charges and doctors' fees with their VAT lines) counted and summed in
-- ten-thousandths. A bill whose standing discount no longer matches its charges does not close
-- (fn_StaleSeniorDiscount): the discount is computed again first.
CREATE TABLE tbBillDiscountBasis (
    BasisID      INTEGER PRIMARY KEY AUTOINCREMENT,
    IDNum        VARCHAR(15) COLLATE TSQL NOT NULL,
    DiscountType VARCHAR(5)  COLLATE TSQL NOT NULL,
    RefNum       VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    ChargeLines  INTEGER NOT NULL,
    ChargeUnits  INTEGER NOT NULL,
    TransDate    DATETIME NOT NULL
);
CREATE INDEX ixDiscountBasisStay ON tbBillDiscountBasis (IDNum, DiscountType);
