-- Advances the control-number counter by one; its first use starts it at 1. The caller reads the
-- number back from tbParsLastNumber in the same transaction.
UPDATE tbParsLastNumber SET ControlNum = ControlNum + 1;
INSERT OR IGNORE INTO tbParsLastNumber (RowID, ControlNum) VALUES (1, 1);
