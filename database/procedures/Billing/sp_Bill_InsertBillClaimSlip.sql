-- Records the bill claim slip of an admission, sent now: one slip per admission, a later save
-- replaces it.
-- @IDNum VARCHAR(15)
-- @BillingClerk VARCHAR(20)
-- @CallReceivedTime VARCHAR(30)
-- @CallReceivedDate VARCHAR(255)
-- @Window VARCHAR(255)
-- @PickUpTime VARCHAR(30)
-- @RoomTime VARCHAR(30)
INSERT OR REPLACE INTO tbBillClaimSlip (IDNum, Status, TransDate, BillingClerk, CallReceivedTime, CallReceivedDate,
                                        Window, PickUpTime, RoomTime)
VALUES (@IDNum, 'S', tsql_getdate(), @BillingClerk, @CallReceivedTime, @CallReceivedDate, @Window, @PickUpTime, @RoomTime);
