-- A stay's lines by their day, with what a balance as of a date sums: a report of the balances as of
-- a date finds whether a stay has lines after it, and sums its lines up to it, from the stay's own
-- entries, so a read of a range of stays costs what those stays hold (the day index serves a period
-- of every stay's lines).
CREATE INDEX IF NOT EXISTS ixDailyBillStayDate ON tbBillDailyBill (IDNum, TransDate, PatientType, DrCr, Lgrp, Amount);
