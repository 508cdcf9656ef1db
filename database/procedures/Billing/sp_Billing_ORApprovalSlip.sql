-- The operating room's approval slips of an admission, oldest schedule first, with the doctors'
-- names.
-- @IDNum VARCHAR(15)
SELECT a.TransNum, a.ScheduleDate, a.ProcedureID, a.ProcDesc,
       CASE WHEN s.DoctorID IS NULL THEN a.Surgeon
            ELSE s.LastName || ', ' || s.FirstName || CASE WHEN s.MiddleName = '' THEN '' ELSE ' ' || s.MiddleName END END AS Surgeon,
       CASE WHEN n.DoctorID IS NULL THEN a.Anesthesiologist
            ELSE n.LastName || ', ' || n.FirstName || CASE WHEN n.MiddleName = '' THEN '' ELSE ' ' || n.MiddleName END END AS Anesthesiologist,
       a.Remarks, a.RequestedBy
FROM tbBillORApprovalSlip a
LEFT JOIN Build_File.tbCoDoctor s ON s.DoctorID = a.Surgeon
LEFT JOIN Build_File.tbCoDoctor n ON n.DoctorID = a.Anesthesiologist
WHERE a.IDNum = @IDNum
ORDER BY a.ScheduleDate, a.TransNum;
