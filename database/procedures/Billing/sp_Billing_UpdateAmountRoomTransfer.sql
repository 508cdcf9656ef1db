-- Re-prices the admission's charge lines of one document and item still at the old amount: the
-- line takes the new amount and keeps the old one and the debit memo for a revoke. Answers the
-- lines it changed and their amounts before and after, exactly, so that the memo records what the
-- ledger moved (a line re-priced meanwhile elsewhere is not changed again).
-- @IDNum VARCHAR(15)
-- @RefNum VARCHAR(20)
-- @ItemID VARCHAR(20)
-- @OldAmount MONEY
-- @NewAmount MONEY
-- @DebitMemo VARCHAR(20)
UPDATE tbBillDailyBill
   SET RUOldAmount = Amount, RUDebitMemo = @DebitMemo, Amount = @NewAmount
 WHERE IDNum = @IDNum AND RefNum = @RefNum AND ItemID = @ItemID AND ROUND(Amount, 2) = ROUND(@OldAmount, 2) AND RUDebitMemo IS NULL
   AND PatientType = 'I' AND DrCr = 'D';
SELECT changes() AS RowsUpdated,
       (SELECT SUM(RUOldAmount) FROM tbBillDailyBill
         WHERE IDNum = @IDNum AND RefNum = @RefNum AND ItemID = @ItemID AND RUDebitMemo = @DebitMemo
           AND ROUND(RUOldAmount, 2) = ROUND(@OldAmount, 2) AND PatientType = 'I' AND DrCr = 'D') AS OldAmount,
       changes() * @NewAmount AS NewAmount;
