-- The summary of an admission's or visit's charges by department (revenue code): the charges, the
-- PhilHealth share posted for the department (a 'PC' credit whose item is the department's code)
-- and the excess. Credits carried by no department and by no doctor follow as rows of their own:
-- a PhilHealth benefit in the PHIC column, any other credit as a negative amount. A doctor's credit
-- belongs to the professional fees.
-- @IDNum VARCHAR(15)
WITH lines AS (SELECT * FROM tbBillDailyBill WHERE IDNum = @IDNum),
     charges AS (SELECT * FROM lines WHERE Lgrp = 'H' AND DrCr <> 'C'),
     departments AS (SELECT DISTINCT RevenueID FROM charges),
     doctors AS (SELECT DISTINCT ItemID FROM lines WHERE Lgrp = 'F' AND ItemID <> ''),
     shares AS (SELECT ItemID, sum(Amount) AS PHIC FROM lines
                 WHERE DrCr = 'C' AND RevenueID = 'PC' AND ItemID IN (SELECT RevenueID FROM departments)
                 GROUP BY ItemID),
     credits AS (SELECT * FROM lines
                  WHERE DrCr = 'C' AND Lgrp <> 'S'
                    AND NOT (RevenueID = 'PC' AND ItemID IN (SELECT RevenueID FROM departments))
                    AND ItemID NOT IN (SELECT ItemID FROM doctors))
SELECT Description, Amount, PHIC, Excess FROM (
    SELECT ifnull(r.Revenue, c.RevenueID) AS Description, sum(c.Amount) AS Amount,
           ifnull(max(s.PHIC), 0) AS PHIC, sum(c.Amount) - ifnull(max(s.PHIC), 0) AS Excess, 0 AS Kind
      FROM charges c
      LEFT JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = c.RevenueID
      LEFT JOIN shares s ON s.ItemID = c.RevenueID
     GROUP BY c.RevenueID
    UNION ALL
    SELECT ifnull(r.Revenue, c.RevenueID),
           CASE WHEN c.RevenueID = 'PC' THEN 0 ELSE -sum(c.Amount) END,
           CASE WHEN c.RevenueID = 'PC' THEN sum(c.Amount) ELSE 0 END,
           -sum(c.Amount), 1
      FROM credits c
      LEFT JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = c.RevenueID
     GROUP BY c.RevenueID)
ORDER BY Kind, Description;
