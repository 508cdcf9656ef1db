-- Refreshes the stored receivable of an admission or visit from its ledger.
-- @IDNum VARCHAR(15)
-- @Reserved VARCHAR(20) = NULL
-- @UserID VARCHAR(20) = ''
INSERT OR REPLACE INTO tbBillReceivable (IDNum, PatientType, Charges, Credits, Balance, UserID, TransDate)
SELECT @IDNum,
       coalesce(B.PatientType, CASE WHEN @IDNum GLOB '*[^0-9]*' THEN 'O' ELSE 'I' END),
       coalesce(B.Charges, 0),
       coalesce(B.Credits, 0),
       coalesce(B.Balance, 0),
       @UserID, tsql_getdate()
  FROM (SELECT 1) LEFT JOIN (SELECT PatientType, Charges, Credits, Balance FROM vwBillBalance WHERE IDNum = @IDNum LIMIT 1) B ON 1
 WHERE @IDNum <> '';
