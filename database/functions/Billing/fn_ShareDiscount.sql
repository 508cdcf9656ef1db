-- @IDNum VARCHAR(15)
-- @RevenueID VARCHAR(5)
-- @DoctorID VARCHAR(15)
-- What the stay's discounts take off one department of its charges, the VAT exempted with them
-- included, as fn_ShareRooms works it for the whole stay. A reader of many departments joins
-- fn_ShareRooms once.
SELECT coalesce((SELECT r.DiscountUnits FROM fn_ShareRooms(?1) r WHERE r.RevenueID = ?2 AND r.DoctorID = ?3), 0) / 10000.0
