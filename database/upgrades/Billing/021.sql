-- The account a discount save was worked under, per basis: a kind whose rates differ by account
-- stands only while the bill is under the account it was worked from (fn_StaleAccountDiscount). A
-- basis recorded before names none and is not compared.
CREATE TABLE IF NOT EXISTS tbBillDiscountBasisAccount (
    BasisID   INTEGER     NOT NULL PRIMARY KEY,
    AccountNum VARCHAR(15) COLLATE TSQL NULL
);
