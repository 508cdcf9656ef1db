-- The requests of an out-patient visit still pending in a department (an empty RecordStatus), one
-- line per department: its revenue code, its name and the number of pending requests. No row: the
-- visit may have its statement printed.
-- @IDNum VARCHAR(15)
SELECT C.RevenueID, ifnull(R.Revenue, C.RevenueID) AS RevenueName, count(*) AS RequestsNumber
  FROM Station.tbNurseCommunicationFile C
  LEFT JOIN Build_File.tbCoRevenueCode R ON R.RevenueID = C.RevenueID
 WHERE C.IDNum = @IDNum AND C.RecordStatus = ''
 GROUP BY C.RevenueID, R.Revenue
 ORDER BY C.RevenueID;
