-- A refused login in the login log: a line of its own, closed when it is written, so that no open
-- session takes its remarks.
-- @EmployeeID VARCHAR(20)
-- @Remarks VARCHAR(8000)
INSERT INTO Billing.tbBilling_UserLogin (logsequence, EmployeeID, LoginDate, LogOutDate, Remarks)
SELECT IFNULL(MAX(logsequence), 0) + 1, IFNULL(@EmployeeID, ''), tsql_getdate(), tsql_getdate(), IFNULL(@Remarks, '')
  FROM Billing.tbBilling_UserLogin;
