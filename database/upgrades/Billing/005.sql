-- One stay's amounts cost what its own ledger lines cost: the stay views group by the admission
-- number compared exactly, which lets the engine take a caller's "WHERE IDNum = ?" into the
-- grouping and walk the ledger's index for that stay alone (with the text collation of the column
-- it would sum the whole ledger first). The lines of one stay carry one spelling of its number.
DROP VIEW vwBillStatementRows;
DROP VIEW vwBillStayAmounts;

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
 GROUP BY IDNum COLLATE BINARY, Part, DoctorID;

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
 GROUP BY IDNum COLLATE BINARY, RevenueID, CASE WHEN PackageMarker = 'PK' THEN 1 ELSE 0 END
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
 GROUP BY IDNum COLLATE BINARY, RevenueID, Kind = 'Payment';
