-- The admissions and out-patient visits under one paying account (an empty account: the self-pay
-- stays), found by one of a last-name prefix, a hospital number or an admission number (none: all of
-- them). In mode 'A' only the stays that took an allocation from the deposit of the O.R. number.
-- Columns by position: hospital #, name, room, company, account, admission #, admission date, discharge date;
-- then the list's order (last name, first name, the stay's date), which the window does not show.
-- Each search is written out in its own branch on the bound values, so that the engine settles the
-- unused branches once; the branches are merged in the list's order as they are read. The name
-- branches, the empty box's too, walk the stays' own copies of their patient's name through the
-- finder's name indexes, which hold that order (unary + keeps the account off them: the self-pay key
-- matches most stays), so that no sort holds every stay and the first rows come before the last.
-- @AccountNum VARCHAR(15) = ''
-- @LastName VARCHAR(50) = ''
-- @HospNum VARCHAR(15) = ''
-- @IDNum VARCHAR(15) = ''
-- @FormType VARCHAR(1) = 'P'
-- @ORNum VARCHAR(20) = ''
SELECT p.HospNum AS HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName, p.RoomID AS RoomID, ifnull(c.Company, '') AS Company,
       p.AccountNum AS AccountNum, p.IDNum AS IDNum, ifnull(strftime('%m/%d/%Y', p.AdmDate), '') AS AdmDate,
       ifnull(strftime('%m/%d/%Y', p.DcrDate), '') AS DcrDate, m.LastName AS ListLastName, m.FirstName AS ListFirstName,
       p.AdmDate AS ListDate
  FROM Patient_Data.tbPatient p JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = p.AccountNum
 WHERE p.AccountNum = @AccountNum AND @IDNum <> '' AND p.IDNum = @IDNum
   AND (@FormType <> 'A' OR p.IDNum IN (SELECT a.IDNum FROM tbBillDepositAllocation a JOIN tbBillDeposit d ON d.DepositID = a.DepositID
                                         WHERE d.RefNum = @ORNum))
UNION ALL
SELECT p.HospNum AS HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName, p.RoomID AS RoomID, ifnull(c.Company, '') AS Company,
       p.AccountNum AS AccountNum, p.IDNum AS IDNum, ifnull(strftime('%m/%d/%Y', p.AdmDate), '') AS AdmDate,
       ifnull(strftime('%m/%d/%Y', p.DcrDate), '') AS DcrDate, m.LastName AS ListLastName, m.FirstName AS ListFirstName,
       p.AdmDate AS ListDate
  FROM Patient_Data.tbPatient p JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = p.AccountNum
 WHERE p.AccountNum = @AccountNum AND @IDNum = '' AND @HospNum <> '' AND p.HospNum = @HospNum
   AND (@FormType <> 'A' OR p.IDNum IN (SELECT a.IDNum FROM tbBillDepositAllocation a JOIN tbBillDeposit d ON d.DepositID = a.DepositID
                                         WHERE d.RefNum = @ORNum))
UNION ALL
SELECT p.HospNum AS HospNum, p.ListLastName || ', ' || p.ListFirstName || ' ' || p.ListMiddleName AS PatientName, p.RoomID AS RoomID, ifnull(c.Company, '') AS Company,
       p.AccountNum AS AccountNum, p.IDNum AS IDNum, ifnull(strftime('%m/%d/%Y', p.AdmDate), '') AS AdmDate,
       ifnull(strftime('%m/%d/%Y', p.DcrDate), '') AS DcrDate, p.ListLastName AS ListLastName, p.ListFirstName AS ListFirstName,
       p.AdmDate AS ListDate
  FROM Patient_Data.tbPatient p
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = p.AccountNum
 WHERE +p.AccountNum = @AccountNum AND @IDNum = '' AND @HospNum = '' AND @LastName <> ''
   AND p.ListLastName >= @LastName AND p.ListLastName < @LastName || char(65535)
   AND (@FormType <> 'A' OR p.IDNum IN (SELECT a.IDNum FROM tbBillDepositAllocation a JOIN tbBillDeposit d ON d.DepositID = a.DepositID
                                         WHERE d.RefNum = @ORNum))
UNION ALL
SELECT p.HospNum AS HospNum, p.ListLastName || ', ' || p.ListFirstName || ' ' || p.ListMiddleName AS PatientName, p.RoomID AS RoomID, ifnull(c.Company, '') AS Company,
       p.AccountNum AS AccountNum, p.IDNum AS IDNum, ifnull(strftime('%m/%d/%Y', p.AdmDate), '') AS AdmDate,
       ifnull(strftime('%m/%d/%Y', p.DcrDate), '') AS DcrDate, p.ListLastName AS ListLastName, p.ListFirstName AS ListFirstName,
       p.AdmDate AS ListDate
  FROM Patient_Data.tbPatient p
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = p.AccountNum
 WHERE +p.AccountNum = @AccountNum AND @IDNum = '' AND @HospNum = '' AND @LastName = ''
   AND p.ListLastName IS NOT NULL
   AND (@FormType <> 'A' OR p.IDNum IN (SELECT a.IDNum FROM tbBillDepositAllocation a JOIN tbBillDeposit d ON d.DepositID = a.DepositID
                                         WHERE d.RefNum = @ORNum))
UNION ALL
SELECT o.HospNum AS HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName, 'OPD' AS RoomID, ifnull(c.Company, '') AS Company,
       o.AccountNum AS AccountNum, o.IDNum AS IDNum, ifnull(strftime('%m/%d/%Y', o.AdmDate), '') AS AdmDate,
       ifnull(strftime('%m/%d/%Y', o.DcrDate), '') AS DcrDate, m.LastName AS ListLastName, m.FirstName AS ListFirstName,
       o.AdmDate AS ListDate
  FROM Patient_Data.tbOutPatient o JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = o.AccountNum
 WHERE o.AccountNum = @AccountNum AND @IDNum <> '' AND o.IDNum = @IDNum
   AND (@FormType <> 'A' OR o.IDNum IN (SELECT a.IDNum FROM tbBillDepositAllocation a JOIN tbBillDeposit d ON d.DepositID = a.DepositID
                                         WHERE d.RefNum = @ORNum))
UNION ALL
SELECT o.HospNum AS HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName, 'OPD' AS RoomID, ifnull(c.Company, '') AS Company,
       o.AccountNum AS AccountNum, o.IDNum AS IDNum, ifnull(strftime('%m/%d/%Y', o.AdmDate), '') AS AdmDate,
       ifnull(strftime('%m/%d/%Y', o.DcrDate), '') AS DcrDate, m.LastName AS ListLastName, m.FirstName AS ListFirstName,
       o.AdmDate AS ListDate
  FROM Patient_Data.tbOutPatient o JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = o.AccountNum
 WHERE o.AccountNum = @AccountNum AND @IDNum = '' AND @HospNum <> '' AND o.HospNum = @HospNum
   AND (@FormType <> 'A' OR o.IDNum IN (SELECT a.IDNum FROM tbBillDepositAllocation a JOIN tbBillDeposit d ON d.DepositID = a.DepositID
                                         WHERE d.RefNum = @ORNum))
UNION ALL
SELECT o.HospNum AS HospNum, o.ListLastName || ', ' || o.ListFirstName || ' ' || o.ListMiddleName AS PatientName, 'OPD' AS RoomID, ifnull(c.Company, '') AS Company,
       o.AccountNum AS AccountNum, o.IDNum AS IDNum, ifnull(strftime('%m/%d/%Y', o.AdmDate), '') AS AdmDate,
       ifnull(strftime('%m/%d/%Y', o.DcrDate), '') AS DcrDate, o.ListLastName AS ListLastName, o.ListFirstName AS ListFirstName,
       o.AdmDate AS ListDate
  FROM Patient_Data.tbOutPatient o
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = o.AccountNum
 WHERE +o.AccountNum = @AccountNum AND @IDNum = '' AND @HospNum = '' AND @LastName <> ''
   AND o.ListLastName >= @LastName AND o.ListLastName < @LastName || char(65535)
   AND (@FormType <> 'A' OR o.IDNum IN (SELECT a.IDNum FROM tbBillDepositAllocation a JOIN tbBillDeposit d ON d.DepositID = a.DepositID
                                         WHERE d.RefNum = @ORNum))
UNION ALL
SELECT o.HospNum AS HospNum, o.ListLastName || ', ' || o.ListFirstName || ' ' || o.ListMiddleName AS PatientName, 'OPD' AS RoomID, ifnull(c.Company, '') AS Company,
       o.AccountNum AS AccountNum, o.IDNum AS IDNum, ifnull(strftime('%m/%d/%Y', o.AdmDate), '') AS AdmDate,
       ifnull(strftime('%m/%d/%Y', o.DcrDate), '') AS DcrDate, o.ListLastName AS ListLastName, o.ListFirstName AS ListFirstName,
       o.AdmDate AS ListDate
  FROM Patient_Data.tbOutPatient o
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = o.AccountNum
 WHERE +o.AccountNum = @AccountNum AND @IDNum = '' AND @HospNum = '' AND @LastName = ''
   AND o.ListLastName IS NOT NULL
   AND (@FormType <> 'A' OR o.IDNum IN (SELECT a.IDNum FROM tbBillDepositAllocation a JOIN tbBillDeposit d ON d.DepositID = a.DepositID
                                         WHERE d.RefNum = @ORNum))
 ORDER BY ListLastName, ListFirstName, ListDate DESC;
