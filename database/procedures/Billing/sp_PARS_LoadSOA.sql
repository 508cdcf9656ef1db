-- Prepares the summarized statement of an admission or visit for one account ('' the bill's own
-- account) and one user, every amount from the ledger (vwBillStatementRows): hospital charges per
-- charge group, the professional fees one doctor a row with the doctor's own credits and payments,
-- the hospital part's credits and payments, and what is due. The package flag 'Y' shows the package's
-- lines as one line; the estimate flag 'Y' shows the stored PhilHealth estimate (capped at what the
-- ledger now holds of each category, vwMedPHICEstimate) in place of the ledger's PhilHealth credits
-- when the stay has one. The HMO/Comp of the charges is what the account's HMO still owes of its
-- shares; what each other company of the bill was credited and still owes is that company's, on a
-- row of its own; the amount due is the rest, the patient's. The rows of the key are replaced.
-- @IDNum VARCHAR(15)
-- @AccountNum VARCHAR(15)
-- @Flag VARCHAR(1)
-- @UserID VARCHAR(20)
-- @Package VARCHAR(1) = 'N'
-- @Estimate VARCHAR(1) = 'N'
DELETE FROM tbBillSOAPrepared
 WHERE IDNum = @IDNum AND UserID = @UserID
   AND AccountNum = coalesce(nullif(@AccountNum, ''), fn_StayAccount(@IDNum), '');

-- hospital charges per revenue code, professional fees one doctor a row, the hospital part's credits
-- and payments (vwBillStatementRows), with the HMO's share (vwBillHMOShares) on the statement of its
-- account, the second HMO's when the account asked is the bill's second HMO, else the bill's own:
-- what it still owes on each charge group and doctor's fee is its HMO/Comp there and comes off what
-- is due (O's step 1); and the 'HM' credits row keeps this account's own credits (step 2): each 'HM'
-- credit is its own company's (one that names no account the primary's, and every one but the
-- second HMO's while the bill names no primary account); the statement's account is the second
-- HMO's when asked for it, else the company the stay is under, or for a stay of the patient's own
-- the primary account of the shares, or the bill's own when they name none. Every other company of
-- the bill: what the ledger credited it (its 'HM' credits) and what it still owes of its shares (the
-- bill's other HMO, an HMO whose shares were typed before the stay was put under another) are that
-- company's, each on a row of its own in the HMO/Comp column, never a discount nor the patient's.
-- One statement, so that the shares are worked once for all of it.
WITH hs AS MATERIALIZED (SELECT * FROM vwBillHMOShares WHERE IDNum = @IDNum),
     k AS (SELECT CASE WHEN @AccountNum <> '' AND EXISTS (SELECT 1 FROM hs
                                                           WHERE IDNum = @IDNum AND Slot = 2 AND AccountNum = @AccountNum)
                       THEN 2 ELSE 1 END AS Slot),
     p AS (SELECT coalesce((SELECT V.AccountNum FROM hs V
                             WHERE V.IDNum = @IDNum AND V.Slot = 1 AND V.AccountNum <> '' ORDER BY V.LineID LIMIT 1),
                           fn_StayAccount(@IDNum)) AS Known,
                  (SELECT S.AccountNum
                     FROM (SELECT AccountNum, HospNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum
                           UNION ALL SELECT AccountNum, HospNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum) S
                    WHERE S.AccountNum <> '' AND S.AccountNum <> S.HospNum) AS Company),
     a AS (SELECT coalesce(p.Known, '') AS PrimaryAccount, p.Known IS NOT NULL AS PrimaryKnown,
                  CASE WHEN k.Slot = 2 THEN @AccountNum ELSE coalesce(p.Company, p.Known, '') END AS OwnAccount FROM k, p),
     -- the 'HM' credits of the stay under the company each is
     h AS (SELECT CASE WHEN coalesce(L.AccountNum, '') = '' THEN a.PrimaryAccount
                       WHEN NOT a.PrimaryKnown AND NOT EXISTS (SELECT 1 FROM hs Z
                                                                WHERE Z.IDNum = @IDNum AND Z.Slot = 2 AND Z.AccountNum = L.AccountNum)
                       THEN a.PrimaryAccount
                       ELSE L.AccountNum END AS AccountNum,
                  L.Amount
             FROM tbBillDailyBill L, a
            WHERE L.IDNum = @IDNum AND L.RevenueID = 'HM' AND L.DrCr = 'C' AND L.Lgrp <> 'S'
              AND NOT (L.ItemID <> '' AND EXISTS (SELECT 1 FROM tbBillDailyBill F
                                                   WHERE F.IDNum = L.IDNum AND F.Lgrp = 'F' AND F.ItemID = L.ItemID))),
     O AS (SELECT 1 AS Step, S.Kind, S.RevenueID, S.ItemID, S.Owed AS Amount
             FROM (SELECT Part AS Kind, CASE WHEN Part = 'F' THEN '' ELSE RevenueID END COLLATE TSQL AS RevenueID,
                          CASE WHEN Part = 'F' THEN ItemID ELSE '' END COLLATE TSQL AS ItemID, tsql_sum(Owed) AS Owed
                     FROM hs, a
                    WHERE Slot = (SELECT Slot FROM k)
                      AND CASE WHEN Slot = 1 AND AccountNum = '' THEN a.PrimaryAccount ELSE AccountNum END = a.OwnAccount COLLATE TSQL
                    GROUP BY Part, CASE WHEN Part = 'F' THEN '' ELSE RevenueID END COLLATE TSQL,
                             CASE WHEN Part = 'F' THEN ItemID ELSE '' END COLLATE TSQL) S
            WHERE S.Owed <> 0
           UNION ALL
           SELECT 2, 'C', 'HM', '', X.Own
             FROM (SELECT coalesce(tsql_sum(h.Amount), 0) AS Own FROM h, a WHERE h.AccountNum = a.OwnAccount COLLATE TSQL) X),
     S AS (SELECT Kind, min(SortOrder) AS SortOrder, RevenueID, ItemID, min(LineDescription) AS LineDescription,
                  tsql_sum(Gross) AS Gross, tsql_sum(Discount) AS Discount, tsql_sum(PHIC) AS PHIC,
                  tsql_sum(HMO) AS HMO, tsql_sum(Payment) AS Payment, tsql_sum(Due) AS Due
             FROM vwBillStatementRows
            WHERE IDNum = @IDNum AND NOT (@Package = 'Y' AND InPackage = 1)
              AND NOT ((@Estimate = 'Y' AND EXISTS (SELECT 1 FROM Medicare.tbMedPHICEstimate WHERE IDNum = @IDNum)) AND Kind = 'C' AND RevenueID = 'PC')
            GROUP BY Kind, RevenueID, ItemID),
     -- the statement's rows as the ledger has them
     SR AS (SELECT S.Kind, S.SortOrder, S.RevenueID, S.ItemID,
                  CASE WHEN S.Kind = 'F' THEN coalesce(D.LastName || ', ' || D.FirstName || ' ' || D.MiddleName, 'PROFESSIONAL FEE ' || S.ItemID)
                       ELSE coalesce(RC.Revenue, S.LineDescription, S.RevenueID) END AS Description,
                  S.Gross, S.Discount, CASE WHEN (@Estimate = 'Y' AND EXISTS (SELECT 1 FROM Medicare.tbMedPHICEstimate WHERE IDNum = @IDNum)) AND S.Kind = 'F' THEN 0 ELSE S.PHIC END AS PHIC,
                  S.HMO, S.Payment,
                  CASE WHEN (@Estimate = 'Y' AND EXISTS (SELECT 1 FROM Medicare.tbMedPHICEstimate WHERE IDNum = @IDNum)) AND S.Kind = 'F' THEN tsql_plus(S.Due, S.PHIC) ELSE S.Due END AS Due
             FROM S
             -- the hospital's VAT exemption ('VT' credited on its part) under the VAT exemption's name ('VE'); the doctor's VAT is 'VT'
             LEFT JOIN fn_StayRevenueCodes(@IDNum) RC ON RC.RevenueID = CASE WHEN S.Kind = 'C' AND S.RevenueID = 'VT' THEN 'VE' ELSE S.RevenueID END
             LEFT JOIN Build_File.tbCoDoctor D ON S.Kind = 'F' AND D.DoctorID = S.ItemID),
     c AS (SELECT h.AccountNum, h.Amount AS Credited, 0 AS Owed FROM h
           UNION ALL
           SELECT CASE WHEN V.Slot = 1 AND V.AccountNum = '' THEN a.PrimaryAccount ELSE V.AccountNum END, 0, V.Owed
             FROM hs V, k, a
            WHERE V.IDNum = @IDNum
              AND NOT (V.Slot = k.Slot
                       AND CASE WHEN V.Slot = 1 AND V.AccountNum = '' THEN a.PrimaryAccount ELSE V.AccountNum END = a.OwnAccount COLLATE TSQL)),
     other AS (SELECT c.AccountNum COLLATE TSQL AS AccountNum, coalesce(tsql_sum(c.Credited), 0) AS Credited, coalesce(tsql_sum(c.Owed), 0) AS Owed
             FROM c, a
            WHERE c.AccountNum <> a.OwnAccount COLLATE TSQL
            GROUP BY c.AccountNum COLLATE TSQL)
INSERT INTO tbBillSOAPrepared (IDNum, AccountNum, UserID, Kind, SortOrder, RevenueID, ItemID, Description,
                               Gross, Discount, PHIC, HMO, Payment, Due, TransDate)
SELECT @IDNum, coalesce(nullif(@AccountNum, ''), fn_StayAccount(@IDNum), ''), @UserID,
       SR.Kind, SR.SortOrder, SR.RevenueID, SR.ItemID, SR.Description, SR.Gross, SR.Discount, SR.PHIC,
       CASE O.Step WHEN 1 THEN round(SR.HMO + O.Amount, 4) WHEN 2 THEN O.Amount ELSE SR.HMO END, SR.Payment,
       CASE O.Step WHEN 1 THEN round(SR.Due - O.Amount, 4) WHEN 2 THEN round(SR.Due + SR.HMO - O.Amount, 4) ELSE SR.Due END,
       tsql_getdate()
  FROM SR
  LEFT JOIN O ON O.Kind = SR.Kind COLLATE TSQL AND O.RevenueID = SR.RevenueID COLLATE TSQL AND O.ItemID = SR.ItemID COLLATE TSQL
UNION ALL
SELECT @IDNum, coalesce(nullif(@AccountNum, ''), fn_StayAccount(@IDNum), ''), @UserID, 'C', 3, 'HM', other.AccountNum,
       substr(coalesce((SELECT Revenue FROM fn_StayRevenueCodes(@IDNum) WHERE RevenueID = 'HM'), 'HMO / COMPANY SHARE') || ' - '
              || coalesce((SELECT Company FROM Build_File.tbCoCompany WHERE AccountNum = other.AccountNum), nullif(other.AccountNum, ''), 'OTHER HMO'),
              1, 100),
       0, 0, 0, tsql_plus(other.Credited, other.Owed), 0, -tsql_plus(other.Credited, other.Owed), tsql_getdate()
  FROM other
 WHERE other.Credited <> 0 OR other.Owed <> 0;

-- the lines of the package deal as one line, in place of its items
INSERT INTO tbBillSOAPrepared (IDNum, AccountNum, UserID, Kind, SortOrder, Description, Gross, Due, TransDate)
SELECT @IDNum, coalesce(nullif(@AccountNum, ''), fn_StayAccount(@IDNum), ''), @UserID, 'K', 0,
       'PACKAGE: ' || coalesce((SELECT P.Package FROM Build_File.tbCoAdmPackage P
                                 WHERE P.PackageID = coalesce((SELECT PackageID FROM Patient_Data.tbPatient2 WHERE IDNum = @IDNum),
                                                              (SELECT PackageID FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum))), ''),
       tsql_sum(Gross), tsql_sum(Due), tsql_getdate()
  FROM vwBillStatementRows
 WHERE IDNum = @IDNum AND @Package = 'Y' AND InPackage = 1
HAVING count(*) > 0;

-- the stored PhilHealth estimate in place of the ledger's PhilHealth credits, when the stay has one
INSERT INTO tbBillSOAPrepared (IDNum, AccountNum, UserID, Kind, SortOrder, RevenueID, Description, PHIC, Due, TransDate)
SELECT @IDNum, coalesce(nullif(@AccountNum, ''), fn_StayAccount(@IDNum), ''), @UserID, 'C', 3, 'PC', 'PHILHEALTH (ESTIMATED) ' || E.BenefitGroup,
       tsql_sum(E.Benefit), -tsql_sum(E.Benefit), tsql_getdate()
  FROM Medicare.vwMedPHICEstimate E
 WHERE @Estimate = 'Y' AND E.IDNum = @IDNum
 GROUP BY E.BenefitGroup;

-- this account's 'HM' row left with nothing once the other HMO's credits moved to its own row
DELETE FROM tbBillSOAPrepared
 WHERE IDNum = @IDNum AND UserID = @UserID
   AND AccountNum = coalesce(nullif(@AccountNum, ''), fn_StayAccount(@IDNum), '')
   AND Kind = 'C' AND RevenueID = 'HM' AND ItemID = '' AND HMO = 0 AND Due = 0
   AND EXISTS (SELECT 1 FROM tbBillSOAPrepared O
                WHERE O.IDNum = tbBillSOAPrepared.IDNum AND O.UserID = tbBillSOAPrepared.UserID
                  AND O.AccountNum = tbBillSOAPrepared.AccountNum AND O.Kind = 'C' AND O.RevenueID = 'HM' AND O.ItemID <> '');

SELECT Kind, Description, Gross, Discount, PHIC, HMO, Payment, Due
  FROM tbBillSOAPrepared
 WHERE IDNum = @IDNum AND UserID = @UserID
   AND AccountNum = coalesce(nullif(@AccountNum, ''), fn_StayAccount(@IDNum), '')
 ORDER BY SortOrder, Description;
