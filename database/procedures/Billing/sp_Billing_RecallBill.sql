-- Reopens a stay's closed bill: its billing date and clerk cleared. Rows affected: 1 when it
-- reopened it.
-- @IDNum VARCHAR(15)
UPDATE Patient_Data.tbPatient SET BillingDate = NULL, BillingClerk = ''
 WHERE IDNum = @IDNum AND BillingDate IS NOT NULL;
UPDATE Patient_Data.tbOutPatient SET BillingDate = NULL, BillingClerk = ''
 WHERE IDNum = @IDNum AND BillingDate IS NOT NULL;
