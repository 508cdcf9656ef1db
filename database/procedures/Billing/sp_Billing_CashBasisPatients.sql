-- @Kind VARCHAR(1) = '1'
-- @RevenueID VARCHAR(5) = ''
-- @StationID VARCHAR(5) = ''
-- In-patients still in the hospital whom some department serves on cash only: the whole stay on cash
-- basis (tbPatient.cashbasis) or a department's OK flag taken off. Kind '1' lists them all; kind '2'
-- those of one department (@RevenueID) or of one nurse station (@StationID), whichever is given.
-- CashDepartments names the departments that serve the stay on cash only.
WITH stays AS (
    SELECT p.IDNum, p.HospNum, p.AdmDate, p.RoomID, p.AccountNum, p.cashbasis,
           TRIM(CASE WHEN p.cashbasis = 1 THEN 'ALL DEPARTMENTS' ELSE
                    CASE WHEN p.Okeyph = 0 THEN 'PH ' ELSE '' END || CASE WHEN p.okeyct = 0 THEN 'CT ' ELSE '' END ||
                    CASE WHEN p.okeyhs = 0 THEN 'HS ' ELSE '' END || CASE WHEN p.okeylab = 0 THEN 'LB ' ELSE '' END ||
                    CASE WHEN p.okeynu = 0 THEN 'NU ' ELSE '' END || CASE WHEN p.okeypt = 0 THEN 'PT ' ELSE '' END ||
                    CASE WHEN p.okeycs = 0 THEN 'CS ' ELSE '' END || CASE WHEN p.okeyultra = 0 THEN 'US ' ELSE '' END ||
                    CASE WHEN p.okeyxray = 0 THEN 'XR ' ELSE '' END || CASE WHEN p.okeyau = 0 THEN 'AU ' ELSE '' END ||
                    CASE WHEN p.okeyrts = 0 THEN 'RT ' ELSE '' END END) AS CashDepartments,
           CASE UPPER(IFNULL(@RevenueID, ''))
               WHEN 'PH' THEN p.Okeyph WHEN 'CT' THEN p.okeyct WHEN 'HS' THEN p.okeyhs WHEN 'LB' THEN p.okeylab
               WHEN 'NU' THEN p.okeynu WHEN 'PT' THEN p.okeypt WHEN 'CS' THEN p.okeycs WHEN 'US' THEN p.okeyultra
               WHEN 'XR' THEN p.okeyxray WHEN 'AU' THEN p.okeyau WHEN 'RT' THEN p.okeyrts ELSE 1 END AS DepartmentOK
      FROM Patient_Data.tbPatient p
     WHERE p.DcrDate IS NULL
)
SELECT s.IDNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName, s.RoomID,
       IFNULL(st.Station, '') AS Station, s.AdmDate, IFNULL(c.Company, 'PERSONAL') AS Account,
       s.CashDepartments, IFNULL(b.Balance, 0) AS Balance
  FROM stays s
  JOIN Patient_Data.tbMaster m ON m.HospNum = s.HospNum
  LEFT JOIN Build_File.tbCoRoom r ON r.RoomID = s.RoomID
  LEFT JOIN Build_File.tbCoStation st ON st.StationID = r.StationID
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = s.AccountNum AND s.AccountNum <> ''
  LEFT JOIN Billing.vwBillBalance b ON b.IDNum = s.IDNum
 WHERE s.CashDepartments <> ''
   AND (IFNULL(@Kind, '1') <> '2'
        OR (IFNULL(@RevenueID, '') <> '' AND (s.cashbasis = 1 OR s.DepartmentOK = 0))
        OR (IFNULL(@RevenueID, '') = '' AND IFNULL(@StationID, '') <> '' AND r.StationID = @StationID))
 ORDER BY Station, PatientName;
