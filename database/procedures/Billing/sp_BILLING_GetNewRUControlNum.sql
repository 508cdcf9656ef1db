-- Advances the room-upgrade debit memo counter; an empty counter table gets its row, so the first
-- memo is RU1.
INSERT OR IGNORE INTO tbBillRoomUpgrade (RowID, ControlNum) VALUES (1, 0);
UPDATE tbBillRoomUpgrade SET ControlNum = ControlNum + 1;
