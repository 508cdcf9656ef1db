-- Spends a doctor's loyalty points on a stay (a negative number gives them back). Points the doctor
-- does not hold at this moment are refused.
-- @DoctorID VARCHAR(15)
-- @IDNum VARCHAR(15)
-- @PatientType VARCHAR(1)
-- @RefNum VARCHAR(20)
-- @Reserved VARCHAR(20) = ''
-- @Points MONEY
-- @Amount MONEY = 0
SELECT tsql_raiserror('Points to apply must be less than or equal to the redeemable points.')
 WHERE @Points > 0 AND (SELECT COALESCE(SUM(HospitalPoints), 0) FROM DoctorsLoyaltyTrans WHERE DoctorID = @DoctorID) < @Points;
INSERT INTO DoctorsLoyaltyTrans (DoctorID, IDNum, RefNum, Amount, HospitalPoints, UserID, TransDate)
VALUES (@DoctorID, @IDNum, @RefNum, @Amount, -@Points, '', tsql_getdate());
