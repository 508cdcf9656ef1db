-- @IDNum VARCHAR(15)
-- One admission's discharge notice with its 25 departmental clearance dates; no row without one.
SELECT n.IDNum, IFNULL(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, '') AS PatientName,
       n.XRClearDate, n.USClearDate, n.CTClearDate, n.PAClearDate, n.PTClearDate, n.LBClearDate, n.CSClearDate,
       n.DTClearDate, n.NUClearDate, n.CancerClearDate, n.ORClearDate, n.HSClearDate, n.NICClearDate, n.DRClearDate,
       n.AUClearDate, n.DIClearDate, n.PHClearDate, n.ICClearDate, n.ERClearDate, n.ELClearDate, n.MMClearDate,
       n.EYClearDate, n.RTClearDate, n.CCUClearDate, n.LRClearDate
  FROM Station.tbNurseDischargeNotice n
  LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = n.HospNum
 WHERE n.IDNum = @IDNum;
