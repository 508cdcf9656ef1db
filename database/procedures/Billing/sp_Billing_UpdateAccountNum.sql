-- Puts an admission's or an out-patient visit's bill under another account; a stored split of the
-- bill follows, its primary account being always the stay's own account.
-- @IDNum VARCHAR(15)
-- @AccountNum VARCHAR(15)
-- @UserID VARCHAR(20)
UPDATE Patient_Data.tbPatient SET AccountNum = @AccountNum WHERE IDNum = @IDNum;
UPDATE Patient_Data.tbOutPatient SET AccountNum = @AccountNum WHERE IDNum = @IDNum;
UPDATE tbParsMultipleCompanyProfFee SET PrimaryAccount = @AccountNum WHERE IDNum = @IDNum;
UPDATE tbParsMultipleCompanyMaster SET PrimaryAccount = @AccountNum, UserID = @UserID, TransDate = tsql_getdate()
 WHERE IDNum = @IDNum;
