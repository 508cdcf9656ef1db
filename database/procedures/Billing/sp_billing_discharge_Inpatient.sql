-- Closes an admission's bill: the billing date (the server's time) and the billing clerk, when it is
-- still open.
-- @IDNum VARCHAR(15)
-- @EmployeeCode VARCHAR(20)
UPDATE Patient_Data.tbPatient SET BillingDate = tsql_getdate(), BillingClerk = @EmployeeCode
 WHERE IDNum = @IDNum AND BillingDate IS NULL;
