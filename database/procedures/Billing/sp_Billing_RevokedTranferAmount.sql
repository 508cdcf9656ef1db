-- Revokes the admission's room-transfer re-pricing: every re-priced line gets back the amount it
-- was first posted with.
-- @IDNum VARCHAR(15)
UPDATE tbBillDailyBill
   SET Amount = RUOldAmount, RUOldAmount = NULL, RUDebitMemo = NULL
 WHERE IDNum = @IDNum AND RUDebitMemo IS NOT NULL;
