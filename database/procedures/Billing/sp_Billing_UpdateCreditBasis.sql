-- Puts an admission on cash basis (1) or takes it off (0): the flag the in-patient account tab
-- shows and saves.
-- @IDNum VARCHAR(15)
-- @CashBasis BIT
UPDATE Patient_Data.tbPatient SET cashbasis = @CashBasis WHERE IDNum = @IDNum;
