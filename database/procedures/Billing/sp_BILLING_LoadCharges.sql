-- The summary of the hospital part of an admission's or visit's bill by department (revenue code):
-- the charges, the PhilHealth share posted for the department (a 'PC' credit whose item is the
-- department's code) and the excess. The hospital part's other credits follow as rows of their own:
-- a PhilHealth benefit in the PHIC column, any other credit as a negative amount, named by its
-- revenue code (a 'VT' credit, the VAT exempted, by the name of 'VE'), else by its discount kind
-- ("CHARITY" for "CH"). A doctor's credit
-- belongs to the professional fees (vwBillStayLines).
-- @IDNum VARCHAR(15)
WITH lines AS (SELECT RevenueID, ItemID, Kind, Amount FROM vwBillStayLines
                WHERE IDNum = @IDNum AND Part = 'H' AND Kind IN ('Gross', 'Discount', 'PHIC', 'HMO')),
     departments AS (SELECT RevenueID, tsql_sum(Amount) AS Amount FROM lines WHERE Kind = 'Gross' GROUP BY RevenueID),
     shares AS (SELECT ItemID, tsql_sum(Amount) AS PHIC FROM lines
                 WHERE Kind = 'PHIC' AND ItemID IN (SELECT RevenueID FROM departments)
                 GROUP BY ItemID),
     credits AS (SELECT * FROM lines
                  WHERE Kind IN ('Discount', 'PHIC', 'HMO')
                    AND NOT (Kind = 'PHIC' AND ItemID IN (SELECT RevenueID FROM departments)))
SELECT Description, Amount, PHIC, Excess FROM (
    SELECT ifnull(r.Revenue, d.RevenueID) AS Description, d.Amount,
           ifnull(s.PHIC, 0) AS PHIC, tsql_plus(d.Amount, -ifnull(s.PHIC, 0)) AS Excess, 0 AS Kind
      FROM departments d
      LEFT JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = d.RevenueID
      LEFT JOIN shares s ON s.ItemID = d.RevenueID
    UNION ALL
    SELECT coalesce(r.Revenue, t.Description, c.RevenueID),
           CASE WHEN c.Kind = 'PHIC' THEN 0 ELSE -tsql_sum(c.Amount) END,
           CASE WHEN c.Kind = 'PHIC' THEN tsql_sum(c.Amount) ELSE 0 END,
           -tsql_sum(c.Amount), 1
      FROM credits c
      LEFT JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = CASE WHEN c.RevenueID = 'VT' THEN 'VE' ELSE c.RevenueID END
      LEFT JOIN Build_File.tbCoDiscountType t ON t.DiscountType = c.RevenueID
     GROUP BY c.RevenueID, c.Kind = 'PHIC')
ORDER BY Kind, Description;
