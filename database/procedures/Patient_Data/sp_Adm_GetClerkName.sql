-- @EmployeeCode VARCHAR(20)
-- The name of the clerk with this employee code; no row for an unknown code.
SELECT EmployeeCode, EmployeeName AS employeename
  FROM Billing.tbSecUser
 WHERE EmployeeCode = @EmployeeCode
 LIMIT 1;
