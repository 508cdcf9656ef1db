-- Puts an admission's or an out-patient visit's bill under another account; a stored split of the
-- bill follows, its primary account being always the stay's own account. An account that is already
-- a partition of the stored split is refused: an account is in one slot of a split at most.
-- @IDNum VARCHAR(15)
-- @AccountNum VARCHAR(15)
-- @UserID VARCHAR(20)
SELECT tsql_raiserror('The account ' || upper(trim(@AccountNum)) || ' is already in the '
                      || CASE Slot WHEN 1 THEN '1st' WHEN 2 THEN '2nd' WHEN 3 THEN '3rd' WHEN 4 THEN '4th' ELSE '5th' END
                      || ' Partition.')
  FROM (SELECT 1 AS Slot, Account1 AS Account FROM tbParsMultipleCompanyMaster WHERE IDNum = @IDNum
        UNION ALL SELECT 2, Account2 FROM tbParsMultipleCompanyMaster WHERE IDNum = @IDNum
        UNION ALL SELECT 3, Account3 FROM tbParsMultipleCompanyMaster WHERE IDNum = @IDNum
        UNION ALL SELECT 4, Account4 FROM tbParsMultipleCompanyMaster WHERE IDNum = @IDNum
        UNION ALL SELECT 5, Account5 FROM tbParsMultipleCompanyMaster WHERE IDNum = @IDNum) slots
 WHERE trim(@AccountNum) <> '' AND upper(trim(Account)) = upper(trim(@AccountNum))
 LIMIT 1;
UPDATE Patient_Data.tbPatient SET AccountNum = @AccountNum WHERE IDNum = @IDNum;
UPDATE Patient_Data.tbOutPatient SET AccountNum = @AccountNum WHERE IDNum = @IDNum;
UPDATE tbParsMultipleCompanyProfFee SET PrimaryAccount = @AccountNum WHERE IDNum = @IDNum;
UPDATE tbParsMultipleCompanyMaster SET PrimaryAccount = @AccountNum, UserID = @UserID, TransDate = tsql_getdate()
 WHERE IDNum = @IDNum;
