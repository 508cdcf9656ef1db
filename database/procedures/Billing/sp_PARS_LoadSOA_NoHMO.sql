-- Prepares the summarized statement of an admission or visit without the HMO shares, every amount
-- from the ledger (vwBillStatementRows). The rows of the key (admission, the bill's account, user) are
-- replaced.
-- @IDNum VARCHAR(15)
-- @AccountNum VARCHAR(15)
-- @Flag VARCHAR(1)
-- @UserID VARCHAR(20)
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
         WHERE IDNum = @IDNum
         GROUP BY Kind, RevenueID, ItemID) S
  -- the hospital's VAT exemption ('VT' credited on its part) under the VAT exemption's name ('VE'); the doctor's VAT is 'VT'
  LEFT JOIN fn_StayRevenueCodes(@IDNum) R ON R.RevenueID = CASE WHEN S.Kind = 'C' AND S.RevenueID = 'VT' THEN 'VE' ELSE S.RevenueID END
  LEFT JOIN Build_File.tbCoDoctor D ON S.Kind = 'F' AND D.DoctorID = S.ItemID;

SELECT Kind, Description, Gross, Discount, PHIC, HMO, Payment, Due
  FROM tbBillSOAPrepared
 WHERE IDNum = @IDNum AND UserID = @UserID
   AND AccountNum = coalesce(nullif(@AccountNum, ''), (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), '')
 ORDER BY SortOrder, Description;
