-- The balance of each admission and visit, kept by the ledger's triggers in the same transaction as
-- the line that changes it, so that one stay's balance is one row however large the ledger grows.
-- Sums in ten-thousandths of a peso (exact); vwBillBalance reads them in pesos.
CREATE TABLE tbBillBalance (
    IDNum       VARCHAR(15) COLLATE TSQL NOT NULL,
    PatientType VARCHAR(1)  COLLATE TSQL NOT NULL,
    Lines       INTEGER     NOT NULL DEFAULT 0,
    ChargeUnits INTEGER     NOT NULL DEFAULT 0,
    CreditUnits INTEGER     NOT NULL DEFAULT 0,
    PRIMARY KEY (IDNum, PatientType)
) WITHOUT ROWID;
INSERT INTO tbBillBalance (IDNum, PatientType, Lines, ChargeUnits, CreditUnits)
SELECT IDNum, PatientType, count(*),
       sum(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN 0 ELSE CAST(round(Amount * 10000) AS INTEGER) END),
       sum(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN CAST(round(Amount * 10000) AS INTEGER) ELSE 0 END)
  FROM tbBillDailyBill
 GROUP BY IDNum, PatientType;

CREATE TRIGGER trBillBalanceLineAdded AFTER INSERT ON tbBillDailyBill
BEGIN
    INSERT INTO tbBillBalance (IDNum, PatientType, Lines, ChargeUnits, CreditUnits)
    VALUES (NEW.IDNum, NEW.PatientType, 1,
            CASE WHEN NEW.DrCr = 'C' OR NEW.Lgrp = 'S' THEN 0 ELSE CAST(round(NEW.Amount * 10000) AS INTEGER) END,
            CASE WHEN NEW.DrCr = 'C' OR NEW.Lgrp = 'S' THEN CAST(round(NEW.Amount * 10000) AS INTEGER) ELSE 0 END)
    ON CONFLICT (IDNum, PatientType) DO UPDATE
       SET Lines = Lines + 1, ChargeUnits = ChargeUnits + excluded.ChargeUnits, CreditUnits = CreditUnits + excluded.CreditUnits;
END;
CREATE TRIGGER trBillBalanceLineRemoved AFTER DELETE ON tbBillDailyBill
BEGIN
    UPDATE tbBillBalance
       SET Lines = Lines - 1,
           ChargeUnits = ChargeUnits - CASE WHEN OLD.DrCr = 'C' OR OLD.Lgrp = 'S' THEN 0 ELSE CAST(round(OLD.Amount * 10000) AS INTEGER) END,
           CreditUnits = CreditUnits - CASE WHEN OLD.DrCr = 'C' OR OLD.Lgrp = 'S' THEN CAST(round(OLD.Amount * 10000) AS INTEGER) ELSE 0 END
     WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType;
    DELETE FROM tbBillBalance WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType AND Lines = 0;
END;
CREATE TRIGGER trBillBalanceLineChanged AFTER UPDATE OF IDNum, PatientType, Amount, DrCr, Lgrp ON tbBillDailyBill
BEGIN
    UPDATE tbBillBalance
       SET Lines = Lines - 1,
           ChargeUnits = ChargeUnits - CASE WHEN OLD.DrCr = 'C' OR OLD.Lgrp = 'S' THEN 0 ELSE CAST(round(OLD.Amount * 10000) AS INTEGER) END,
           CreditUnits = CreditUnits - CASE WHEN OLD.DrCr = 'C' OR OLD.Lgrp = 'S' THEN CAST(round(OLD.Amount * 10000) AS INTEGER) ELSE 0 END
     WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType;
    DELETE FROM tbBillBalance WHERE IDNum = OLD.IDNum AND PatientType = OLD.PatientType AND Lines = 0;
    INSERT INTO tbBillBalance (IDNum, PatientType, Lines, ChargeUnits, CreditUnits)
    VALUES (NEW.IDNum, NEW.PatientType, 1,
            CASE WHEN NEW.DrCr = 'C' OR NEW.Lgrp = 'S' THEN 0 ELSE CAST(round(NEW.Amount * 10000) AS INTEGER) END,
            CASE WHEN NEW.DrCr = 'C' OR NEW.Lgrp = 'S' THEN CAST(round(NEW.Amount * 10000) AS INTEGER) ELSE 0 END)
    ON CONFLICT (IDNum, PatientType) DO UPDATE
       SET Lines = Lines + 1, ChargeUnits = ChargeUnits + excluded.ChargeUnits, CreditUnits = CreditUnits + excluded.CreditUnits;
END;

-- The balance of every admission and visit: charges less credits and payments, in pesos.
DROP VIEW vwBillBalance;
CREATE VIEW vwBillBalance AS
SELECT IDNum,
       PatientType,
       CASE WHEN ChargeUnits % 10000 = 0 THEN ChargeUnits / 10000 ELSE ChargeUnits / 10000.0 END AS Charges,
       CASE WHEN CreditUnits % 10000 = 0 THEN CreditUnits / 10000 ELSE CreditUnits / 10000.0 END AS Credits,
       CASE WHEN (ChargeUnits - CreditUnits) % 10000 = 0 THEN (ChargeUnits - CreditUnits) / 10000
            ELSE (ChargeUnits - CreditUnits) / 10000.0 END AS Balance
  FROM tbBillBalance;

-- consolidation: the ledger lines that moved from an out-patient visit into an admission, so that
-- undoing the consolidation moves exactly those back.
CREATE TABLE tbBillConsolidationLine (
    TransID INTEGER     NOT NULL PRIMARY KEY,
    OPDNum  VARCHAR(15) COLLATE TSQL NOT NULL
);
CREATE INDEX ixConsolidationLineVisit ON tbBillConsolidationLine (OPDNum);

-- A stay's amounts from its ledger. Every line of tbBillDailyBill with the part of the bill it belongs
-- to and its kind:
--   Part 'F' (professional): a doctor's fee line, a payment on one (DrCr 'P', Lgrp 'S'), a credit
--   given to a doctor who has a fee line on the stay; DoctorID is then the doctor. Part 'H' (hospital):
--   every other line, DoctorID ''.
--   Kind: 'Gross' a charge or its adjustment; 'Discount' a discount, VAT or other credit, and a
--   doctor's share of a discount ('FD'); 'PHIC' a PhilHealth credit ('PC'); 'HMO' an HMO or company
--   credit ('HM'); 'Payment' a payment or an applied deposit.
--   Due: what the line adds to the balance (a credit or settlement line reduces it).
CREATE VIEW vwBillStayLines AS
SELECT TransID, PatientType, IDNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, Lgrp,
       TransDate, PackageMarker, PackageID, Part,
       CASE WHEN Part = 'F' THEN ItemID ELSE '' END AS DoctorID,
       CASE WHEN RevenueID = 'FD' THEN 'Discount'
            WHEN Lgrp = 'S' THEN 'Payment'
            WHEN DrCr <> 'C' THEN 'Gross'
            WHEN RevenueID = 'PC' THEN 'PHIC'
            WHEN RevenueID = 'HM' THEN 'HMO'
            ELSE 'Discount' END AS Kind,
       CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN -Amount ELSE Amount END AS Due
  FROM (SELECT L.*,
               CASE WHEN L.Lgrp = 'F' OR (L.Lgrp = 'S' AND L.DrCr = 'P')
                      OR (L.DrCr = 'C' AND L.ItemID <> ''
                          AND EXISTS (SELECT 1 FROM tbBillDailyBill F
                                       WHERE F.IDNum = L.IDNum AND F.Lgrp = 'F' AND F.ItemID = L.ItemID))
                    THEN 'F' ELSE 'H' END AS Part
          FROM tbBillDailyBill L);

-- Per stay, part and doctor: gross, discounts, PhilHealth, HMO/company credits, payments and what is
-- still due (exact sums). The hospital part is the row with Part 'H'; the professional part one row
-- per doctor. The rows of a stay add up to its balance.
CREATE VIEW vwBillStayAmounts AS
SELECT IDNum, Part, DoctorID,
       coalesce(tsql_sum(CASE WHEN Kind = 'Gross' THEN Amount END), 0) AS Gross,
       coalesce(tsql_sum(CASE WHEN Kind = 'Discount' THEN Amount END), 0) AS Discount,
       coalesce(tsql_sum(CASE WHEN Kind = 'PHIC' THEN Amount END), 0) AS PHIC,
       coalesce(tsql_sum(CASE WHEN Kind = 'HMO' THEN Amount END), 0) AS HMO,
       coalesce(tsql_sum(CASE WHEN Kind = 'Payment' THEN Amount END), 0) AS Payment,
       coalesce(tsql_sum(Due), 0) AS Due
  FROM vwBillStayLines
 GROUP BY IDNum, Part, DoctorID;

-- The rows of a summarized statement of a stay, every amount from vwBillStayLines: hospital charges
-- per revenue code (Kind 'H'; InPackage 1 for the lines of the stay's package deal), the
-- professional fees one doctor a row with the doctor's credits and payments on the same row ('F',
-- ItemID the doctor), the hospital part's credits ('C') and payments ('S') per revenue code.
-- LineDescription is one of the rows' ledger descriptions. Due adds up to the balance.
CREATE VIEW vwBillStatementRows AS
SELECT IDNum, 'H' AS Kind, 1 AS SortOrder, RevenueID, '' AS ItemID,
       CASE WHEN PackageMarker = 'PK' THEN 1 ELSE 0 END AS InPackage, min(Description) AS LineDescription,
       tsql_sum(Amount) AS Gross, 0 AS Discount, 0 AS PHIC, 0 AS HMO, 0 AS Payment, tsql_sum(Due) AS Due
  FROM vwBillStayLines
 WHERE Part = 'H' AND Kind = 'Gross'
 GROUP BY IDNum, RevenueID, CASE WHEN PackageMarker = 'PK' THEN 1 ELSE 0 END
UNION ALL
SELECT IDNum, 'F', 2, '', DoctorID, 0, '', Gross, Discount, PHIC, HMO, Payment, Due
  FROM vwBillStayAmounts
 WHERE Part = 'F'
UNION ALL
SELECT IDNum, CASE WHEN Kind = 'Payment' THEN 'S' ELSE 'C' END,
       CASE WHEN Kind = 'Payment' THEN 4 ELSE 3 END, RevenueID, '', 0, min(Description), 0,
       coalesce(tsql_sum(CASE WHEN Kind = 'Discount' THEN Amount END), 0),
       coalesce(tsql_sum(CASE WHEN Kind = 'PHIC' THEN Amount END), 0),
       coalesce(tsql_sum(CASE WHEN Kind = 'HMO' THEN Amount END), 0),
       coalesce(tsql_sum(CASE WHEN Kind = 'Payment' THEN Amount END), 0),
       tsql_sum(Due)
  FROM vwBillStayLines
 WHERE Part = 'H' AND Kind <> 'Gross'
 GROUP BY IDNum, RevenueID, Kind = 'Payment';
