-- The discharge notice of an admission: its date and state. No row when there is none.
-- @IDNum VARCHAR(15)
SELECT n.IDNum, n.NoticeDate, n.Status, n.RecordStatus, n.NurseID
FROM Station.tbNurseDischargeNotice n
WHERE n.IDNum = @IDNum;
