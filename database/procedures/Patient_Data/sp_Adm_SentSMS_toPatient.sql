-- Records a request for a text message to a patient whose bill was closed; the messaging system
-- sends it and marks it sent.
-- @SenderName VARCHAR(100)
-- @CellNum VARCHAR(20)
-- @EmployeeCode VARCHAR(20)
-- @PatientName VARCHAR(150)
INSERT INTO Patient_Data.tbOutgoingSMS (SenderName, CellNum, EmployeeCode, PatientName, RequestDate)
VALUES (@SenderName, @CellNum, @EmployeeCode, @PatientName, tsql_getdate());
