-- Pending pharmacy requests of the stations (an empty RecordStatus), one row per admission or
-- visit: how many requests and their amount at the item's price for the room's rate class.
SELECT c.IDNum AS [Adm. No.],
       IFNULL(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, '') AS [Patient Name],
       IFNULL(st.Station, c.StationID) AS [Station],
       COUNT(*) AS [Requests],
       SUM(c.Quantity * IFNULL(CASE IFNULL(r.RoomClassID, 'A')
               WHEN 'B' THEN i.RateB WHEN 'C' THEN i.RateC WHEN 'D' THEN i.RateD WHEN 'E' THEN i.RateE
               WHEN 'F' THEN i.RateF WHEN 'G' THEN i.RateG WHEN 'H' THEN i.RateH ELSE i.RateA END, 0)) AS [Amount]
  FROM Station.tbNurseCommunicationFile c
  LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = c.HospNum
  LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = c.IDNum
  LEFT JOIN Build_File.tbCoRoom r ON r.RoomID = p.RoomID
  LEFT JOIN Build_File.tbCoStation st ON st.StationID = c.StationID
  LEFT JOIN Build_File.tbCoOtherRevenue i ON i.RevenueID = c.RevenueID AND i.ItemID = c.ItemID
 WHERE c.RecordStatus = '' AND c.RevenueID = 'PH'
 GROUP BY c.IDNum
 ORDER BY c.IDNum;
