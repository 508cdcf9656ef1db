-- Records the letter of authorization of an admission or visit, replacing the one kept before.
-- @IDNum VARCHAR(15)
-- @ApprovalNo VARCHAR(30)
-- @LOAAmount MONEY
-- @LOADateInformed DATETIME
-- @LOAReceiver VARCHAR(60)
-- @LOADateReceived DATETIME
-- @LOAStatus VARCHAR(10)
-- @LOARemarks VARCHAR(500)
-- @UserID VARCHAR(20)
INSERT OR REPLACE INTO tbBillLOA (IDNum, ApprovalNo, LOAAmount, LOADateInformed, LOAReceiver, LOADateReceived, LOAStatus,
                                  LOARemarks, UserID, TransDate)
VALUES (trim(@IDNum), @ApprovalNo, @LOAAmount, @LOADateInformed, @LOAReceiver, @LOADateReceived, @LOAStatus, @LOARemarks,
        @UserID, tsql_getdate());
