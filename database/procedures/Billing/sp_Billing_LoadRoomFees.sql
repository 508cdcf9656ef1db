-- The default surgeon's and anesthesiologist's fees of a room.
-- @RoomID VARCHAR(20)
SELECT SurgicalFee, AnesthesiologyFee FROM Build_File.tbCoRoom WHERE RoomID = @RoomID;
