-- @IDNum VARCHAR(15)
-- Moves the admission's HBPS status on to "slip printed" and marks the sheet sent; a later
-- status stays.
UPDATE Station.tbNurseDischargeNotice
   SET HBPSStatus = CASE WHEN HBPSStatus < 1 THEN 1 ELSE HBPSStatus END,
       RecordStatus = CASE WHEN RecordStatus = 'F' THEN RecordStatus ELSE 'S' END
 WHERE IDNum = @IDNum;
