-- @IDNum VARCHAR(15)
-- RETURNS TABLE (RoomID VARCHAR(10) COLLATE TSQL)
-- The rooms a stay's papers name, whose rates its close keeps (tbBillClosedRoomRate): the
-- admission's room and the rooms of its transfers.
SELECT RoomID FROM Patient_Data.tbPatient WHERE IDNum = ?1
UNION SELECT OldRoomID FROM Patient_Data.tbAdmRoomTransfer WHERE IDNum = ?1
UNION SELECT NewRoomID FROM Patient_Data.tbAdmRoomTransfer WHERE IDNum = ?1
