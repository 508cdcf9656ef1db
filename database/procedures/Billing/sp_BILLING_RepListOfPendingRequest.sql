-- @IDNum VARCHAR(15)
-- The requests of an admission or visit that a department has neither done nor cancelled.
SELECT RecordID, IDNum, HospNum, StationID, RevenueID, ItemID, Quantity, RequestDate, UserID
  FROM Station.tbNurseCommunicationFile
 WHERE IDNum = @IDNum AND RecordStatus = ''
 ORDER BY RequestDate, RecordID;
