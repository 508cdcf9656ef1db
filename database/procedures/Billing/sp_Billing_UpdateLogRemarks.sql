-- @EmployeeID VARCHAR(20)
-- @Remarks VARCHAR(8000)
-- Replaces the remarks of the employee's open login-log row; the newest, when a crash left an older
-- one open.
UPDATE Billing.tbBilling_UserLogin
SET Remarks = IFNULL(@Remarks, '')
WHERE logsequence = (SELECT MAX(logsequence) FROM Billing.tbBilling_UserLogin
                     WHERE EmployeeID = @EmployeeID AND LogOutDate IS NULL);
