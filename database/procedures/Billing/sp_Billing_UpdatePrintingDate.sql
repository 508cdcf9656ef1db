-- @IDNum VARCHAR(15)
-- @UserID VARCHAR(20)
-- The admission's HBPS slip was printed now, by this clerk.
UPDATE Station.tbNurseDischargeNotice
   SET PrintingDate = tsql_getdate(), PrintedBy = @UserID
 WHERE IDNum = @IDNum;
