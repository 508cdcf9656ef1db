-- Refreshes the stored receivable of an admission or visit from its ledger.
-- @IDNum VARCHAR(15)
-- @Reserved VARCHAR(20) = NULL
-- @UserID VARCHAR(20) = ''
INSERT OR REPLACE INTO tbBillReceivable (IDNum, PatientType, Charges, Credits, Balance, UserID, TransDate)
SELECT @IDNum,
       coalesce((SELECT PatientType FROM vwBillBalance WHERE IDNum = @IDNum), CASE WHEN @IDNum GLOB '*[^0-9]*' THEN 'O' ELSE 'I' END),
       coalesce((SELECT Charges FROM vwBillBalance WHERE IDNum = @IDNum), 0),
       coalesce((SELECT Credits FROM vwBillBalance WHERE IDNum = @IDNum), 0),
       coalesce((SELECT Balance FROM vwBillBalance WHERE IDNum = @IDNum), 0),
       @UserID, tsql_getdate()
 WHERE @IDNum <> '';
