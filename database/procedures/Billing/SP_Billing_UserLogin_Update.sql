-- @EmployeeID VARCHAR(20)
-- Closes the employee's open login-log row (the newest, when a crash left an older one open).
UPDATE Billing.tbBilling_UserLogin
SET LogOutDate = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')
WHERE logsequence = (SELECT MAX(logsequence) FROM Billing.tbBilling_UserLogin
                     WHERE EmployeeID = @EmployeeID AND LogOutDate IS NULL);
