-- Prepares the summarized statement of an admission or visit without the HMO shares: per charge
-- group the gross, the ledger's credits and payments, and what is due. The rows of the key (admission,
-- the bill's account, user) are replaced.
-- @IDNum VARCHAR(15)
-- @AccountNum VARCHAR(15)
-- @Flag VARCHAR(1)
-- @UserID VARCHAR(20)
DELETE FROM tbBillSOAPrepared
 WHERE IDNum = @IDNum AND UserID = @UserID
   AND AccountNum = coalesce(nullif(@AccountNum, ''), (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), '');

-- charge groups: hospital charges and professional fees by revenue code
INSERT INTO tbBillSOAPrepared (IDNum, AccountNum, UserID, Kind, SortOrder, RevenueID, Description, Gross, Due, TransDate)
SELECT @IDNum, coalesce(nullif(@AccountNum, ''), (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), ''), @UserID,
       CASE WHEN L.Lgrp = 'F' THEN 'F' ELSE 'H' END, CASE WHEN L.Lgrp = 'F' THEN 2 ELSE 1 END,
       L.RevenueID, ifnull(R.Revenue, L.RevenueID), sum(L.Amount), sum(L.Amount), tsql_getdate()
  FROM tbBillDailyBill L
  LEFT JOIN Build_File.tbCoRevenueCode R ON R.RevenueID = L.RevenueID
 WHERE L.IDNum = @IDNum AND L.DrCr <> 'C' AND L.Lgrp <> 'S'
 GROUP BY L.RevenueID, CASE WHEN L.Lgrp = 'F' THEN 'F' ELSE 'H' END;

-- credits (discounts, PhilHealth, HMO lines) and payments of the ledger, by revenue code
INSERT INTO tbBillSOAPrepared (IDNum, AccountNum, UserID, Kind, SortOrder, RevenueID, Description,
                               Discount, PHIC, HMO, Payment, Due, TransDate)
SELECT @IDNum, coalesce(nullif(@AccountNum, ''), (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), ''), @UserID,
       CASE WHEN L.Lgrp = 'S' THEN 'S' ELSE 'C' END, CASE WHEN L.Lgrp = 'S' THEN 4 ELSE 3 END,
       L.RevenueID, ifnull(R.Revenue, min(L.Description)),
       sum(CASE WHEN L.Lgrp <> 'S' AND L.RevenueID NOT IN ('PC', 'HM') THEN L.Amount ELSE 0 END),
       sum(CASE WHEN L.Lgrp <> 'S' AND L.RevenueID = 'PC' THEN L.Amount ELSE 0 END),
       sum(CASE WHEN L.Lgrp <> 'S' AND L.RevenueID = 'HM' THEN L.Amount ELSE 0 END),
       sum(CASE WHEN L.Lgrp = 'S' THEN L.Amount ELSE 0 END),
       -sum(L.Amount), tsql_getdate()
  FROM tbBillDailyBill L
  LEFT JOIN Build_File.tbCoRevenueCode R ON R.RevenueID = L.RevenueID
 WHERE L.IDNum = @IDNum AND (L.DrCr = 'C' OR L.Lgrp = 'S')
 GROUP BY L.RevenueID, CASE WHEN L.Lgrp = 'S' THEN 'S' ELSE 'C' END;

SELECT Kind, Description, Gross, Discount, PHIC, HMO, Payment, Due
  FROM tbBillSOAPrepared
 WHERE IDNum = @IDNum AND UserID = @UserID
   AND AccountNum = coalesce(nullif(@AccountNum, ''), (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), '')
 ORDER BY SortOrder, Description;
