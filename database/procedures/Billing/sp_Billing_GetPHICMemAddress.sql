-- The address of the PhilHealth member on the admission's claim form; no row without a claim form.
-- @IDNum VARCHAR(15)
SELECT MemAddress FROM Medicare.tbMedForm1 WHERE IDNum = @IDNum;
