-- Re-prices the admission's charge lines of one document and item still at the old amount: the
-- line takes the new amount and keeps the old one and the debit memo for a revoke.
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
