-- Prepares the package-deal statement of an admission: the package as one line at its price in place
-- of its items, the charges outside the package, the PhilHealth package benefit and the other credits
-- of the ledger, and the payments. Keyed by the admission and its own account (no user).
-- @IDNum VARCHAR(15)
DELETE FROM tbBillSOAPrepared
 WHERE IDNum = @IDNum AND UserID = ''
   AND AccountNum = coalesce((SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), '');

-- charge groups: hospital charges and professional fees by revenue code
INSERT INTO tbBillSOAPrepared (IDNum, AccountNum, UserID, Kind, SortOrder, RevenueID, Description, Gross, Due, TransDate)
SELECT @IDNum, coalesce((SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), ''), '',
       CASE WHEN L.Lgrp = 'F' THEN 'F' ELSE 'H' END, CASE WHEN L.Lgrp = 'F' THEN 2 ELSE 1 END,
       L.RevenueID, ifnull(R.Revenue, L.RevenueID), sum(L.Amount), sum(L.Amount), tsql_getdate()
  FROM tbBillDailyBill L
  LEFT JOIN Build_File.tbCoRevenueCode R ON R.RevenueID = L.RevenueID
 WHERE L.IDNum = @IDNum AND L.DrCr <> 'C' AND L.Lgrp <> 'S'
   AND L.PackageMarker <> 'PK'
 GROUP BY L.RevenueID, CASE WHEN L.Lgrp = 'F' THEN 'F' ELSE 'H' END;

-- the package deal as one line at its price, in place of its items
INSERT INTO tbBillSOAPrepared (IDNum, AccountNum, UserID, Kind, SortOrder, Description, Gross, Due, TransDate)
SELECT @IDNum, coalesce((SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), ''), '', 'K', 0, 'PACKAGE: ' || P.Package, P.TotalGross, P.TotalGross, tsql_getdate()
  FROM Build_File.tbCoAdmPackage P
 WHERE P.PackageID = coalesce((SELECT PackageID FROM Patient_Data.tbPatient2 WHERE IDNum = @IDNum),
                              (SELECT PackageID FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum));

-- the HMO or company share of each charge group, every account's
UPDATE tbBillSOAPrepared
   SET HMO = (SELECT ifnull(sum(H.PrimaryAmount + H.SecondaryAmount), 0)
                FROM tbBillHMOCharges H
               WHERE H.IDNum = @IDNum AND H.RevenueID = tbBillSOAPrepared.RevenueID)
 WHERE IDNum = @IDNum AND UserID = '' AND Kind = 'H'
   AND AccountNum = coalesce((SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), '');
UPDATE tbBillSOAPrepared SET Due = Gross - HMO
 WHERE IDNum = @IDNum AND UserID = '' AND Kind = 'H'
   AND AccountNum = coalesce((SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), '');

-- credits (discounts, PhilHealth, HMO lines) and payments of the ledger, by revenue code
INSERT INTO tbBillSOAPrepared (IDNum, AccountNum, UserID, Kind, SortOrder, RevenueID, Description,
                               Discount, PHIC, HMO, Payment, Due, TransDate)
SELECT @IDNum, coalesce((SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), ''), '',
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
 WHERE IDNum = @IDNum AND UserID = ''
   AND AccountNum = coalesce((SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), '')
 ORDER BY SortOrder, Description;
