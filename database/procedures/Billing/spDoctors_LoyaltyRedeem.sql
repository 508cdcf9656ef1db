-- Spends a doctor's loyalty points on a stay (a negative number gives them back).
-- @DoctorID VARCHAR(15)
-- @IDNum VARCHAR(15)
-- @PatientType VARCHAR(1)
-- @RefNum VARCHAR(20)
-- @Reserved VARCHAR(20) = ''
-- @Points MONEY
-- @Amount MONEY = 0
INSERT INTO DoctorsLoyaltyTrans (DoctorID, IDNum, RefNum, Amount, HospitalPoints, UserID, TransDate)
VALUES (@DoctorID, @IDNum, @RefNum, @Amount, -@Points, '', tsql_getdate());
