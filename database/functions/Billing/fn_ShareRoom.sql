-- @IDNum VARCHAR(15)
-- @RevenueID VARCHAR(5)
-- @DoctorID VARCHAR(15)
-- What one department of the stay leaves for its HMO/Comp shares (a doctor's fee: his lines under
-- the code), as fn_ShareRooms works it for the whole stay; nothing for a department of no charge.
-- A reader of many departments joins fn_ShareRooms once.
SELECT coalesce((SELECT r.RoomUnits FROM fn_ShareRooms(?1) r WHERE r.RevenueID = ?2 AND r.DoctorID = ?3), 0) / 10000.0
