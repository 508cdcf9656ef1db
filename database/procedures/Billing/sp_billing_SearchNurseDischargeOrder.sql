-- The discharge notice of an admission or a visit: its date and state, and the order as the
-- out-patient HBPS tab shows it (order, billed and operation dates, the nurse, fees, diagnosis,
-- procedures and remarks). No row when there is none.
-- @IDNum VARCHAR(15)
SELECT n.IDNum, n.NoticeDate, n.Status, n.RecordStatus, n.NurseID,
       n.OrderedDate, n.BilledDate, n.OperationDate, n.BillUpTo, n.Nurse AS nurse,
       n.MedicalFees, n.FinalDiagnosis, n.Procedures, n.Remarks
FROM Station.tbNurseDischargeNotice n
WHERE n.IDNum = @IDNum;
