-- Spends a doctor's loyalty points on a stay (a negative number gives them back). Points the doctor
-- does not hold at this moment are refused; so are points given back beyond what the stay redeemed
-- from the doctor and has not been given back yet.
-- @DoctorID VARCHAR(15)
-- @IDNum VARCHAR(15)
-- @PatientType VARCHAR(1)
-- @RefNum VARCHAR(20)
-- @Reserved VARCHAR(20) = ''
-- @Points MONEY
-- @Amount MONEY = 0
SELECT tsql_raiserror('Points to apply must be less than or equal to the redeemable points.')
 WHERE @Points > 0 AND (SELECT COALESCE(SUM(HospitalPoints), 0) FROM DoctorsLoyaltyTrans WHERE DoctorID = @DoctorID) < @Points;
SELECT tsql_raiserror('Points to give back must be less than or equal to the points redeemed on this bill ('
                      || printf('%.2f', round(coalesce(-(SELECT SUM(HospitalPoints) FROM DoctorsLoyaltyTrans
                                                          WHERE DoctorID = @DoctorID AND IDNum = @IDNum), 0), 2)) || ').')
 WHERE @Points < 0
   AND round(-@Points, 4) > round(coalesce(-(SELECT SUM(HospitalPoints) FROM DoctorsLoyaltyTrans
                                              WHERE DoctorID = @DoctorID AND IDNum = @IDNum AND @IDNum <> ''), 0), 4);
INSERT INTO DoctorsLoyaltyTrans (DoctorID, IDNum, RefNum, Amount, HospitalPoints, UserID, TransDate)
VALUES (@DoctorID, @IDNum, @RefNum, @Amount, -@Points, '', tsql_getdate());
