-- Confirms (1) or clears (0) the charge lines of a stay that carry one item code and document
-- number, and records on them who did it and when.
-- @IDNum VARCHAR(15)
-- @ItemID VARCHAR(20)
-- @RefNum VARCHAR(20)
-- @UserID VARCHAR(20)
-- @Confirmed BIT
UPDATE tbBillDailyBill
   SET Confirmed = @Confirmed, ConfirmedBy = @UserID, ConfirmDate = tsql_getdate()
 WHERE IDNum = @IDNum AND ItemID = @ItemID AND RefNum = @RefNum AND DrCr <> 'C' AND Lgrp <> 'S';
