-- @IDNum VARCHAR(15)
-- RETURNS TABLE (Codes INTEGER, Rates INTEGER)
-- What a closed stay lacks of what its close keeps (a stay written closed by another road than the
-- close): its revenue codes, when it keeps none; its rooms' rates, when an admission keeps none while
-- a room it names is on the room table. Both 0 for a stay that keeps them, or is open.
SELECT s.Closed AND NOT EXISTS (SELECT 1 FROM Billing.tbBillClosedRevenueCode k WHERE k.IDNum = ?1) AS Codes,
       s.Admission AND NOT EXISTS (SELECT 1 FROM Billing.tbBillClosedRoomRate k WHERE k.IDNum = ?1)
       AND EXISTS (SELECT 1 FROM fn_StayNamedRooms(?1) n JOIN Build_File.tbCoRoom r ON r.RoomID = n.RoomID) AS Rates
  FROM (SELECT EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = ?1 AND PatientType = 'I') AS Admission,
               EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = ?1) AS Closed) s
