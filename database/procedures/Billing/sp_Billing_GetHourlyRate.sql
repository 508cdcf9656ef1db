-- The room's hourly charge of an admission kept past the bill-up-to time of its discharge notice:
-- the whole hours since that time at the notice's hourly rate. No row without a rate or a time.
-- @IDNum VARCHAR(15)
SELECT HourlyRate, Hours AS HourCount, HourlyRate * Hours AS Amount
  FROM (SELECT HourlyRate,
               max(0, CAST((julianday(tsql_getdate()) - julianday(BillUpTo)) * 24 AS INTEGER)) AS Hours
          FROM Station.tbNurseDischargeNotice
         WHERE IDNum = @IDNum AND ifnull(HourlyRate, 0) <> 0 AND BillUpTo IS NOT NULL);
