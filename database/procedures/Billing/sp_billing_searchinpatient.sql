-- An in-patient admission by number. Mode 10 answers its remark; other modes answer nothing here.
-- @IDNum VARCHAR(15)
-- @HospNum VARCHAR(15) = ''
-- @Mode INT = 10
SELECT IDNum, HospNum, Remarks FROM Patient_Data.tbPatient WHERE IDNum = @IDNum AND @Mode = 10;
