-- Records one re-priced line's difference under the room-upgrade debit memo.
-- @IDNum VARCHAR(15)
-- @RefNum VARCHAR(20)
-- @ItemID VARCHAR(20)
-- @Difference MONEY
-- @UserID VARCHAR(20)
-- @DebitMemo VARCHAR(20)
-- @OldAmount MONEY
-- @NewAmount MONEY
INSERT INTO tbBillRoomUpgradeDetail (DebitMemo, IDNum, RefNum, ItemID, OldAmount, NewAmount, Difference, UserID, TransDate)
VALUES (@DebitMemo, @IDNum, @RefNum, @ItemID, @OldAmount, @NewAmount, @Difference, @UserID, tsql_getdate());
