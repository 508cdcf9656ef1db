-- Removes the shares the group windows stored for an admission.
-- @IDNum VARCHAR(15)
DELETE FROM Billing.tbBillHMOCharges WHERE IDNum = @IDNum AND Detailed = 0;
