-- @IDNum VARCHAR(15)
-- @RevenueID VARCHAR(5)
-- @DoctorID VARCHAR(15)
-- PhilHealth's part of one department of the stay's charges, estimated or credited, as
-- fn_ShareRooms works it for the whole stay. A reader of many departments joins fn_ShareRooms once.
SELECT coalesce((SELECT r.PHICUnits FROM fn_ShareRooms(?1) r WHERE r.RevenueID = ?2 AND r.DoctorID = ?3), 0) / 10000.0
