-- @IDNum VARCHAR(15)
-- RETURNS TABLE (Kind VARCHAR(1), SortOrder INTEGER, RevenueID VARCHAR(5) COLLATE TSQL, ItemID VARCHAR(20), InPackage INTEGER, LineDescription VARCHAR(100), Gross MONEY, Discount MONEY, PHIC MONEY, HMO MONEY, Payment MONEY, Due MONEY)
-- One stay's amounts from its lines (vwBillStayLines), each line's part and kind worked once: the
-- rows of its statement (vwBillStatementRows) and the hospital part's totals (Kind 'T', with each
-- doctor's 'F' row vwBillStayAmounts). 'H': the hospital charges per revenue code, those the package
-- counts ('PK') apart; 'F': each doctor's fees with his own discounts, PhilHealth, HMO and payments;
-- 'C' the hospital part's credits and 'S' its payments per code; 'T' what the 'H', 'C' and 'S' rows
-- add up to. Read per stay by the two views: a view that sums the stay's lines works their kinds again
-- for each of its sums.
WITH ln AS MATERIALIZED (
    SELECT Part, Kind, RevenueID COLLATE TSQL AS RevenueID, DoctorID, PackageMarker COLLATE TSQL AS PackageMarker,
           Description COLLATE TSQL AS Description, Amount, Due
      FROM vwBillStayLines
     WHERE IDNum = ?1
), statement AS MATERIALIZED (
    SELECT 'H' AS Kind, 1 AS SortOrder, RevenueID, '' AS ItemID,
           CASE WHEN PackageMarker = 'PK' THEN 1 ELSE 0 END AS InPackage, min(Description) AS LineDescription,
           tsql_sum(Amount) AS Gross, 0 AS Discount, 0 AS PHIC, 0 AS HMO, 0 AS Payment, tsql_sum(Due) AS Due
      FROM ln
     WHERE Part = 'H' AND Kind = 'Gross'
     GROUP BY RevenueID, CASE WHEN PackageMarker = 'PK' THEN 1 ELSE 0 END
    UNION ALL
    SELECT 'F', 2, '', DoctorID, 0, '',
           coalesce(tsql_sum(CASE WHEN Kind = 'Gross' THEN Amount END), 0),
           coalesce(tsql_sum(CASE WHEN Kind = 'Discount' THEN Amount END), 0),
           coalesce(tsql_sum(CASE WHEN Kind = 'PHIC' THEN Amount END), 0),
           coalesce(tsql_sum(CASE WHEN Kind = 'HMO' THEN Amount END), 0),
           coalesce(tsql_sum(CASE WHEN Kind = 'Payment' THEN Amount END), 0),
           coalesce(tsql_sum(Due), 0)
      FROM ln
     WHERE Part = 'F'
     GROUP BY DoctorID
    UNION ALL
    SELECT CASE WHEN Kind = 'Payment' THEN 'S' ELSE 'C' END,
           CASE WHEN Kind = 'Payment' THEN 4 ELSE 3 END, RevenueID, '', 0, min(Description), 0,
           coalesce(tsql_sum(CASE WHEN Kind = 'Discount' THEN Amount END), 0),
           coalesce(tsql_sum(CASE WHEN Kind = 'PHIC' THEN Amount END), 0),
           coalesce(tsql_sum(CASE WHEN Kind = 'HMO' THEN Amount END), 0),
           coalesce(tsql_sum(CASE WHEN Kind = 'Payment' THEN Amount END), 0),
           tsql_sum(Due)
      FROM ln
     WHERE Part = 'H' AND Kind <> 'Gross'
     GROUP BY RevenueID, Kind = 'Payment'
)
SELECT * FROM statement
UNION ALL
SELECT 'T', 0, '', '', 0, '', tsql_sum(Gross), tsql_sum(Discount), tsql_sum(PHIC), tsql_sum(HMO), tsql_sum(Payment), tsql_sum(Due)
  FROM statement
 WHERE Kind <> 'F'
HAVING count(*) > 0
