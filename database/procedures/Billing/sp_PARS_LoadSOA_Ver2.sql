-- Prepares the block statement of an admission or visit, every amount from the ledger
-- (vwBillStatementRows): hospital charges by revenue code with the hospital part's credits and
-- payments, and the professional fees one doctor a row with the doctor's own credits and payments.
-- The package flag 'Y' shows the package's lines as one line. The rows of the key (admission,
-- account, user) are replaced.
-- @IDNum VARCHAR(15)
-- @AccountNum VARCHAR(15)
-- @Flag VARCHAR(1)
-- @UserID VARCHAR(20)
-- @Package VARCHAR(1) = 'N'
DELETE FROM tbBillSOAPrepared
 WHERE IDNum = @IDNum AND UserID = @UserID
   AND AccountNum = coalesce(nullif(@AccountNum, ''), (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), '');

-- hospital charges per revenue code, professional fees one doctor a row, the hospital part's credits
-- and payments (vwBillStatementRows)
INSERT INTO tbBillSOAPrepared (IDNum, AccountNum, UserID, Kind, SortOrder, RevenueID, ItemID, Description,
                               Gross, Discount, PHIC, HMO, Payment, Due, TransDate)
SELECT @IDNum, coalesce(nullif(@AccountNum, ''), (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), ''), @UserID,
       S.Kind, S.SortOrder, S.RevenueID, S.ItemID,
       CASE WHEN S.Kind = 'F' THEN coalesce(D.LastName || ', ' || D.FirstName || ' ' || D.MiddleName, 'PROFESSIONAL FEE ' || S.ItemID)
            ELSE coalesce(R.Revenue, S.LineDescription, S.RevenueID) END,
       S.Gross, S.Discount, S.PHIC, S.HMO, S.Payment,
       S.Due, tsql_getdate()
  FROM (SELECT Kind, min(SortOrder) AS SortOrder, RevenueID, ItemID, min(LineDescription) AS LineDescription,
               tsql_sum(Gross) AS Gross, tsql_sum(Discount) AS Discount, tsql_sum(PHIC) AS PHIC,
               tsql_sum(HMO) AS HMO, tsql_sum(Payment) AS Payment, tsql_sum(Due) AS Due
          FROM vwBillStatementRows
         WHERE IDNum = @IDNum AND NOT (@Package = 'Y' AND InPackage = 1)
         GROUP BY Kind, RevenueID, ItemID) S
  -- the hospital's VAT exemption ('VT' credited on its part) under the VAT exemption's name ('VE'); the doctor's VAT is 'VT'
  LEFT JOIN fn_StayRevenueCodes(@IDNum) R ON R.RevenueID = CASE WHEN S.Kind = 'C' AND S.RevenueID = 'VT' THEN 'VE' ELSE S.RevenueID END
  LEFT JOIN Build_File.tbCoDoctor D ON S.Kind = 'F' AND D.DoctorID = S.ItemID;

-- the lines of the package deal as one line, in place of its items
INSERT INTO tbBillSOAPrepared (IDNum, AccountNum, UserID, Kind, SortOrder, Description, Gross, Due, TransDate)
SELECT @IDNum, coalesce(nullif(@AccountNum, ''), (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), ''), @UserID, 'K', 0,
       'PACKAGE: ' || coalesce((SELECT P.Package FROM Build_File.tbCoAdmPackage P
                                 WHERE P.PackageID = coalesce((SELECT PackageID FROM Patient_Data.tbPatient2 WHERE IDNum = @IDNum),
                                                              (SELECT PackageID FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum))), ''),
       tsql_sum(Gross), tsql_sum(Due), tsql_getdate()
  FROM vwBillStatementRows
 WHERE IDNum = @IDNum AND @Package = 'Y' AND InPackage = 1
HAVING count(*) > 0;

SELECT Kind, Description, Gross, Discount, PHIC, HMO, Payment, Due
  FROM tbBillSOAPrepared
 WHERE IDNum = @IDNum AND UserID = @UserID
   AND AccountNum = coalesce(nullif(@AccountNum, ''), (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), '')
 ORDER BY SortOrder, Description;
