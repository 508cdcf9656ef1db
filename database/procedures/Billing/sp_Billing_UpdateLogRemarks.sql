-- @EmployeeID VARCHAR(20)
-- @Remarks VARCHAR(MAX)
-- Replaces the remarks of the employee's open login-log row; the newest, when a crash left an older
-- one open. The text is kept whole, however long the login lasts.
UPDATE Billing.tbBilling_UserLogin
SET Remarks = IFNULL(@Remarks, '')
WHERE logsequence = (SELECT MAX(logsequence) FROM Billing.tbBilling_UserLogin
                     WHERE EmployeeID = @EmployeeID AND LogOutDate IS NULL);
