-- The letter of authorization of an admission or visit.
-- @IDNum VARCHAR(15)
SELECT ApprovalNo, LOAReceiver, LOARemarks, LOADateInformed, LOADateReceived, LOAAmount, LOAStatus
  FROM tbBillLOA
 WHERE IDNum = @IDNum;
