-- The admissions and out-patient visits under one paying account (an empty account: the self-pay
-- stays), found by one of a last-name prefix, a hospital number or an admission number (none: all of
-- them). In mode 'A' only the stays that took an allocation from the deposit of the O.R. number.
-- The name branches are led by the last-name index (unary + keeps the account off it: the self-pay
-- key matches most stays).
-- Columns by position: hospital #, name, room, company, account, admission #, admission date, discharge date.
-- @AccountNum VARCHAR(15) = ''
-- @LastName VARCHAR(50) = ''
-- @HospNum VARCHAR(15) = ''
-- @IDNum VARCHAR(15) = ''
-- @FormType VARCHAR(1) = 'P'
-- @ORNum VARCHAR(20) = ''
WITH stays AS (
    SELECT p.HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName, p.RoomID AS RoomID,
           p.AccountNum, p.IDNum, p.AdmDate, p.DcrDate, m.LastName, m.FirstName
      FROM Patient_Data.tbPatient p JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
     WHERE p.AccountNum = @AccountNum AND @IDNum <> '' AND p.IDNum = @IDNum
    UNION ALL
    SELECT p.HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName, p.RoomID AS RoomID,
           p.AccountNum, p.IDNum, p.AdmDate, p.DcrDate, m.LastName, m.FirstName
      FROM Patient_Data.tbPatient p JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
     WHERE p.AccountNum = @AccountNum AND @IDNum = '' AND @HospNum <> '' AND p.HospNum = @HospNum
    UNION ALL
    SELECT p.HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName, p.RoomID AS RoomID,
           p.AccountNum, p.IDNum, p.AdmDate, p.DcrDate, m.LastName, m.FirstName
      FROM Patient_Data.tbPatient p JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
     WHERE +p.AccountNum = @AccountNum AND @IDNum = '' AND @HospNum = '' AND @LastName <> ''
       AND m.LastName >= @LastName AND m.LastName < @LastName || char(65535)
    UNION ALL
    SELECT p.HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName, p.RoomID AS RoomID,
           p.AccountNum, p.IDNum, p.AdmDate, p.DcrDate, m.LastName, m.FirstName
      FROM Patient_Data.tbPatient p JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
     WHERE p.AccountNum = @AccountNum AND @IDNum = '' AND @HospNum = '' AND @LastName = ''
    UNION ALL
    SELECT o.HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName, 'OPD' AS RoomID,
           o.AccountNum, o.IDNum, o.AdmDate, o.DcrDate, m.LastName, m.FirstName
      FROM Patient_Data.tbOutPatient o JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum
     WHERE o.AccountNum = @AccountNum AND @IDNum <> '' AND o.IDNum = @IDNum
    UNION ALL
    SELECT o.HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName, 'OPD' AS RoomID,
           o.AccountNum, o.IDNum, o.AdmDate, o.DcrDate, m.LastName, m.FirstName
      FROM Patient_Data.tbOutPatient o JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum
     WHERE o.AccountNum = @AccountNum AND @IDNum = '' AND @HospNum <> '' AND o.HospNum = @HospNum
    UNION ALL
    SELECT o.HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName, 'OPD' AS RoomID,
           o.AccountNum, o.IDNum, o.AdmDate, o.DcrDate, m.LastName, m.FirstName
      FROM Patient_Data.tbOutPatient o JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum
     WHERE +o.AccountNum = @AccountNum AND @IDNum = '' AND @HospNum = '' AND @LastName <> ''
       AND m.LastName >= @LastName AND m.LastName < @LastName || char(65535)
    UNION ALL
    SELECT o.HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName, 'OPD' AS RoomID,
           o.AccountNum, o.IDNum, o.AdmDate, o.DcrDate, m.LastName, m.FirstName
      FROM Patient_Data.tbOutPatient o JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum
     WHERE o.AccountNum = @AccountNum AND @IDNum = '' AND @HospNum = '' AND @LastName = ''
)
SELECT s.HospNum, s.PatientName, s.RoomID, ifnull(c.Company, '') AS Company, s.AccountNum, s.IDNum,
       ifnull(strftime('%m/%d/%Y', s.AdmDate), '') AS AdmDate, ifnull(strftime('%m/%d/%Y', s.DcrDate), '') AS DcrDate
  FROM stays s
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = s.AccountNum
 WHERE @FormType <> 'A'
    OR s.IDNum IN (SELECT a.IDNum FROM tbBillDepositAllocation a JOIN tbBillDeposit d ON d.DepositID = a.DepositID
                    WHERE d.RefNum = @ORNum)
 ORDER BY s.LastName, s.FirstName, s.AdmDate DESC;
