-- The discharge notice and order of an admission as the HBPS tab shows them: the sheet's status,
-- the notice, order, billed and operation dates, the nurse, fees, diagnosis, procedures and
-- remarks. No row when the admission has no notice.
-- @IDNum VARCHAR(15)
SELECT n.IDNum, n.RecordStatus, n.NoticeDate, n.OrderedDate, n.BilledDate, n.OperationDate, n.BillUpTo,
       n.HourlyRate, n.Nurse AS nurse, n.MedicalFees, n.FinalDiagnosis, n.Procedures, n.Remarks
FROM Station.tbNurseDischargeNotice n
WHERE n.IDNum = @IDNum;
