-- Withdraws the HBPS sheet of an admission: the notice's sheet status becomes revoked.
-- @IDNum VARCHAR(15)
UPDATE Station.tbNurseDischargeNotice
   SET RecordStatus = 'R'
 WHERE IDNum = @IDNum;
