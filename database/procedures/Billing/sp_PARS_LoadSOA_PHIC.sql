-- Prepares the PhilHealth summary of an admission or visit for one account ('' the bill's own) and one
-- user, as sp_PARS_LoadSOA does, with PhilHealth shown per benefit group where the stay has a stored
-- estimate. The rows of the key are replaced.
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
       S.Gross, S.Discount, CASE WHEN EXISTS (SELECT 1 FROM Medicare.tbMedPHICEstimate WHERE IDNum = @IDNum) AND S.Kind = 'F' THEN 0 ELSE S.PHIC END, S.HMO, S.Payment,
       CASE WHEN EXISTS (SELECT 1 FROM Medicare.tbMedPHICEstimate WHERE IDNum = @IDNum) AND S.Kind = 'F' THEN tsql_plus(S.Due, S.PHIC) ELSE S.Due END, tsql_getdate()
  FROM (SELECT Kind, min(SortOrder) AS SortOrder, RevenueID, ItemID, min(LineDescription) AS LineDescription,
               tsql_sum(Gross) AS Gross, tsql_sum(Discount) AS Discount, tsql_sum(PHIC) AS PHIC,
               tsql_sum(HMO) AS HMO, tsql_sum(Payment) AS Payment, tsql_sum(Due) AS Due
          FROM vwBillStatementRows
         WHERE IDNum = @IDNum
           AND NOT (EXISTS (SELECT 1 FROM Medicare.tbMedPHICEstimate WHERE IDNum = @IDNum) AND Kind = 'C' AND RevenueID = 'PC')
         GROUP BY Kind, RevenueID, ItemID) S
  -- the hospital's VAT exemption ('VT' credited on its part) under the VAT exemption's name ('VE'); the doctor's VAT is 'VT'
  LEFT JOIN fn_StayRevenueCodes(@IDNum) R ON R.RevenueID = CASE WHEN S.Kind = 'C' AND S.RevenueID = 'VT' THEN 'VE' ELSE S.RevenueID END
  LEFT JOIN Build_File.tbCoDoctor D ON S.Kind = 'F' AND D.DoctorID = S.ItemID;

-- the stored PhilHealth estimate in place of the ledger's PhilHealth credits, when the stay has one
INSERT INTO tbBillSOAPrepared (IDNum, AccountNum, UserID, Kind, SortOrder, RevenueID, Description, PHIC, Due, TransDate)
SELECT @IDNum, coalesce(nullif(@AccountNum, ''), (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), ''), @UserID, 'C', 3, 'PC', 'PHILHEALTH - ' || CASE E.BenefitGroup WHEN 'RB' THEN 'ROOM AND BOARD' WHEN 'DM' THEN 'DRUGS AND MEDICINES'
                                     WHEN 'XL' THEN 'X-RAY, LABORATORY AND OTHERS' WHEN 'OR' THEN 'OPERATING ROOM'
                                     WHEN 'PF' THEN 'PROFESSIONAL FEE' ELSE E.BenefitGroup END,
       tsql_sum(E.Benefit), -tsql_sum(E.Benefit), tsql_getdate()
  FROM Medicare.vwMedPHICEstimate E
 WHERE E.IDNum = @IDNum
 GROUP BY E.BenefitGroup;

SELECT Kind, Description, Gross, Discount, PHIC, HMO, Payment, Due
  FROM tbBillSOAPrepared
 WHERE IDNum = @IDNum AND UserID = @UserID
   AND AccountNum = coalesce(nullif(@AccountNum, ''), (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), '')
 ORDER BY SortOrder, Description;
