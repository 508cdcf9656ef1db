-- @LogSequence VARCHAR(20)
-- @EmployeeID VARCHAR(20)
-- @Remarks VARCHAR(8000)
-- @LoginDate DATETIME
-- @Extra VARCHAR(50) = ''
-- Opens a login-log row. An empty sequence number (the first login ever) is 1.
INSERT INTO Billing.tbBilling_UserLogin (logsequence, EmployeeID, LoginDate, LogOutDate, Remarks)
VALUES (CASE WHEN IFNULL(@LogSequence, '') = '' THEN 1 ELSE CAST(@LogSequence AS INTEGER) END,
        @EmployeeID, @LoginDate, NULL, IFNULL(@Remarks, ''));
