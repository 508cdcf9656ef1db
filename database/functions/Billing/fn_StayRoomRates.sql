-- @IDNum VARCHAR(15)
-- RETURNS TABLE (RoomID VARCHAR(10) COLLATE TSQL, RoomRate MONEY)
-- The room rates as a stay's papers read them: a closed stay's as its close kept them
-- (tbBillClosedRoomRate), every other room's as it stands.
SELECT RoomID, RoomRate FROM Billing.tbBillClosedRoomRate WHERE IDNum = ?1
UNION ALL
SELECT r.RoomID, r.RoomRate
  FROM Build_File.tbCoRoom r
 WHERE NOT EXISTS (SELECT 1 FROM Billing.tbBillClosedRoomRate k WHERE k.IDNum = ?1 AND k.RoomID = r.RoomID)
