-- Closes a stay's bill (an admission's or a visit's): the billing date (the server's time) and the
-- billing clerk, when it is still open. Rows affected: 1 when it closed it.
-- @IDNum VARCHAR(15)
-- @EmployeeCode VARCHAR(20)
UPDATE Patient_Data.tbPatient SET BillingDate = tsql_getdate(), BillingClerk = @EmployeeCode
 WHERE IDNum = @IDNum AND BillingDate IS NULL;
UPDATE Patient_Data.tbOutPatient SET BillingDate = tsql_getdate(), BillingClerk = @EmployeeCode
 WHERE IDNum = @IDNum AND BillingDate IS NULL;
