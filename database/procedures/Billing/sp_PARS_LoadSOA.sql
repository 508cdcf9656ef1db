-- Prepares the summarized statement of an admission or visit for one account ('' the bill's own
-- account) and one user: per charge group the gross and the HMO share, the ledger's credits
-- (discounts, PhilHealth, HMO lines) and payments, and what is due. The package flag 'Y' shows the
-- package as one line at its price in place of its items; the estimate flag 'Y' shows the stored
-- PhilHealth estimate in place of the ledger's PhilHealth credits. The rows of the key are replaced.
-- @IDNum VARCHAR(15)
-- @AccountNum VARCHAR(15)
-- @Flag VARCHAR(1)
-- @UserID VARCHAR(20)
-- @Package VARCHAR(1) = 'N'
-- @Estimate VARCHAR(1) = 'N'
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
   AND NOT (@Package = 'Y' AND L.PackageMarker = 'PK')
 GROUP BY L.RevenueID, CASE WHEN L.Lgrp = 'F' THEN 'F' ELSE 'H' END;

-- the package deal as one line at its price, in place of its items
INSERT INTO tbBillSOAPrepared (IDNum, AccountNum, UserID, Kind, SortOrder, Description, Gross, Due, TransDate)
SELECT @IDNum, coalesce(nullif(@AccountNum, ''), (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), ''), @UserID, 'K', 0, 'PACKAGE: ' || P.Package, P.TotalGross, P.TotalGross, tsql_getdate()
  FROM Build_File.tbCoAdmPackage P
 WHERE @Package = 'Y'
   AND P.PackageID = coalesce((SELECT PackageID FROM Patient_Data.tbPatient2 WHERE IDNum = @IDNum),
                              (SELECT PackageID FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum));

-- the HMO or company share of each charge group: every account's for the bill's own account, the
-- named account's alone otherwise
UPDATE tbBillSOAPrepared
   SET HMO = (SELECT ifnull(sum(CASE WHEN @AccountNum = '' THEN H.PrimaryAmount + H.SecondaryAmount
                                     ELSE (CASE WHEN H.PrimaryAccount = @AccountNum THEN H.PrimaryAmount ELSE 0 END)
                                        + (CASE WHEN H.SecondaryAccount = @AccountNum THEN H.SecondaryAmount ELSE 0 END)
                                END), 0)
                FROM tbBillHMOCharges H
               WHERE H.IDNum = @IDNum AND H.RevenueID = tbBillSOAPrepared.RevenueID)
 WHERE IDNum = @IDNum AND UserID = @UserID AND Kind = 'H'
   AND AccountNum = coalesce(nullif(@AccountNum, ''), (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), '');
UPDATE tbBillSOAPrepared SET Due = Gross - HMO
 WHERE IDNum = @IDNum AND UserID = @UserID AND Kind = 'H'
   AND AccountNum = coalesce(nullif(@AccountNum, ''), (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), '');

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
   AND NOT (@Estimate = 'Y' AND L.RevenueID = 'PC' AND L.Lgrp <> 'S')
 GROUP BY L.RevenueID, CASE WHEN L.Lgrp = 'S' THEN 'S' ELSE 'C' END;

-- the stored PhilHealth estimate in place of the ledger's PhilHealth credits
INSERT INTO tbBillSOAPrepared (IDNum, AccountNum, UserID, Kind, SortOrder, RevenueID, Description, PHIC, Due, TransDate)
SELECT @IDNum, coalesce(nullif(@AccountNum, ''), (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), ''), @UserID, 'C', 3, 'PC', 'PHILHEALTH (ESTIMATED) ' || E.BenefitGroup,
       sum(E.Benefit), -sum(E.Benefit), tsql_getdate()
  FROM Medicare.tbMedPHICEstimate E
 WHERE @Estimate = 'Y' AND E.IDNum = @IDNum
 GROUP BY E.BenefitGroup;

SELECT Kind, Description, Gross, Discount, PHIC, HMO, Payment, Due
  FROM tbBillSOAPrepared
 WHERE IDNum = @IDNum AND UserID = @UserID
   AND AccountNum = coalesce(nullif(@AccountNum, ''), (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), '')
 ORDER BY SortOrder, Description;
