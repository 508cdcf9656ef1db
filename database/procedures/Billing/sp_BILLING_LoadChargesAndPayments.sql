-- The ledger lines of an admission or visit as its statement tab shows them, read once: one row per
-- part, doctor, kind and revenue code (vwBillStayLines) with the lines' Amount and what they add to
-- the balance (Due). The hospital part's PhilHealth credits come one row per item as well, with the
-- department they are the share of (Department: the revenue code of the stay's charges that the
-- item names, else NULL); the hospital part's payments, a refund voucher's lines among them, one
-- line a row (RefNum, TransDate), oldest first. Description: a charge's revenue name, else its code;
-- a credit's revenue name, else its discount kind's, else its code; the hospital part's 'VT' credit
-- (its VAT exemption) is named as 'VE'. The lines are gathered by the class the view gives each (its
-- part and kind), never by their code's debit/credit and ledger group alone: a voucher's take-back
-- under a department's code is a payment given back, not a charge of that department.
-- @IDNum VARCHAR(15)
WITH g AS (SELECT Part, DoctorID, Kind, RevenueID,
                  CASE WHEN Part = 'H' AND Kind = 'PHIC' THEN ItemID ELSE '' END AS ItemID,
                  CASE WHEN Part = 'H' AND Kind = 'Payment' THEN TransID END AS TransID,
                  min(RefNum) AS RefNum, min(TransDate) AS TransDate, tsql_sum(Amount) AS Amount, tsql_sum(Due) AS Due
             FROM vwBillStayLines
            WHERE IDNum = @IDNum
            GROUP BY Part, DoctorID, Kind, RevenueID,
                     CASE WHEN Part = 'H' AND Kind = 'PHIC' THEN ItemID ELSE '' END,
                     CASE WHEN Part = 'H' AND Kind = 'Payment' THEN TransID END)
SELECT g.Part, g.DoctorID, g.Kind, g.RevenueID,
       CASE WHEN g.Kind = 'Gross' THEN ifnull(r.Revenue, g.RevenueID)
            ELSE coalesce(r.Revenue, (SELECT t.Description FROM Build_File.tbCoDiscountType t WHERE t.DiscountType = g.RevenueID),
                          g.RevenueID) END AS Description,
       CASE WHEN g.Part = 'H' AND g.Kind = 'PHIC'
            THEN (SELECT d.RevenueID FROM g d WHERE d.Part = 'H' AND d.Kind = 'Gross' AND d.RevenueID = g.ItemID) END AS Department,
       g.RefNum, g.TransDate, g.Amount, g.Due
  FROM g
  LEFT JOIN Build_File.tbCoRevenueCode r
         ON r.RevenueID = CASE WHEN g.Part = 'H' AND g.Kind = 'Discount' AND g.RevenueID = 'VT' THEN 'VE' ELSE g.RevenueID END
 ORDER BY g.TransDate, g.TransID;
