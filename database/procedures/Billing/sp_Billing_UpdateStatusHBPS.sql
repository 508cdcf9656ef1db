-- @IDNum VARCHAR(15)
-- Moves the admission's HBPS status on to "slip printed"; a later status stays.
UPDATE Station.tbNurseDischargeNotice
   SET HBPSStatus = CASE WHEN HBPSStatus < 1 THEN 1 ELSE HBPSStatus END
 WHERE IDNum = @IDNum;
