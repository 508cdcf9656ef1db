-- @StartDate DATETIME
-- @EndDate DATETIME
-- @Cutoff INT = 0
-- The stays discharged in a period, with their bills (each column a kind of line, vwBillLineKinds). With @Cutoff 1 the period follows the
-- hospital's clearance cut-off time: from that time on the day before the start to that time on the
-- end date; otherwise from the start of the first day to the end of the last.
WITH bounds AS (
    SELECT CASE WHEN @Cutoff = 1 AND h.CutOffClearanceTime IS NOT NULL
                THEN datetime(date(@StartDate, '-1 day') || ' ' || time(h.CutOffClearanceTime))
                ELSE datetime(date(@StartDate)) END AS fromTime,
           CASE WHEN @Cutoff = 1 AND h.CutOffClearanceTime IS NOT NULL
                THEN datetime(date(@EndDate) || ' ' || time(h.CutOffClearanceTime))
                ELSE datetime(date(@EndDate, '+1 day')) END AS toTime
      FROM (SELECT 1) one LEFT JOIN Patient_Data.tbHospitalInfo h ON 1 = 1
)
SELECT p.IDNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName, p.RoomID,
       IFNULL(c.Company, 'PERSONAL') AS Account, p.AdmDate, p.DcrDate,
       SUM(CASE WHEN l.Kind = 'Sale' AND l.Lgrp = 'H' THEN l.Amount ELSE 0 END) AS HospitalBill,
       SUM(CASE WHEN l.Kind = 'Sale' AND l.Lgrp = 'F' THEN l.Amount ELSE 0 END) AS ProfessionalFee,
       SUM(CASE WHEN l.Kind IN ('Discount', 'VATExempt', 'PHIC', 'HMO') THEN l.Amount ELSE 0 END) AS Deductions,
       SUM(CASE WHEN l.Kind IN ('Payment', 'Deposit', 'Allocation', 'Refund') THEN -l.Due ELSE 0 END) AS Payments,
       SUM(CASE WHEN l.Due IS NULL THEN 0 ELSE l.Due END) AS Balance
  FROM bounds, Patient_Data.tbPatient p
  JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = p.AccountNum AND p.AccountNum <> ''
  LEFT JOIN Billing.vwBillLineKinds l ON l.IDNum = p.IDNum
 WHERE p.DcrDate >= bounds.fromTime AND p.DcrDate < bounds.toTime
 GROUP BY p.IDNum, m.LastName, m.FirstName, m.MiddleName, p.RoomID, c.Company, p.AdmDate, p.DcrDate
 ORDER BY p.DcrDate, p.IDNum;
