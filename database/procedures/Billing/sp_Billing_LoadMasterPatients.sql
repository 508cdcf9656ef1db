-- @Name VARCHAR(100) = ''
-- @HospNum VARCHAR(15) = ''
-- @IDNum VARCHAR(15) = ''
-- The patient finder's list of all patients: admissions and out-patient visits together, found by
-- number, hospital number or name ("Last, First, Middle": prefixes of each), in that order of precedence.
-- Each criterion is written out in its own branch, on the bound values themselves, so that the engine
-- settles the unused branches once and walks an index in the one that is used. An admission is found
-- by name in its own copy of its patient's name (kept by triggers), and so is a visit.
-- The branches are merged in the list's order as they are read: each is sorted on its own (the name
-- branches only within each last and first name, as their indexes give them), so no sort ever holds
-- every row found and the first rows come before the last are read.
-- SortDate, the admission's or visit's date, is returned after the list's columns: the compound's
-- ORDER BY needs it among them, and a select around the compound to leave it out would copy every
-- value again.
SELECT p.IDNum AS IDNum, m.LastName AS LastName, m.FirstName AS FirstName, m.MiddleName AS MiddleName,
   IFNULL(strftime('%m/%d/%Y', p.BillingDate), '') AS BillingDate,
   IFNULL(strftime('%m/%d/%Y', p.DcrDate), '') AS dcrDate,
   p.AccountNum AS AccountNum, p.HospNum AS HospNum, p.RoomID AS RoomID, p.AdmDate AS SortDate
FROM Patient_Data.tbPatient p JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
WHERE TRIM(IFNULL(@IDNum, '')) <> '' AND p.IDNum = TRIM(IFNULL(@IDNum, ''))
UNION ALL
SELECT p.IDNum AS IDNum, m.LastName AS LastName, m.FirstName AS FirstName, m.MiddleName AS MiddleName,
   IFNULL(strftime('%m/%d/%Y', p.BillingDate), '') AS BillingDate,
   IFNULL(strftime('%m/%d/%Y', p.DcrDate), '') AS dcrDate,
   p.AccountNum AS AccountNum, p.HospNum AS HospNum, p.RoomID AS RoomID, p.AdmDate AS SortDate
FROM Patient_Data.tbPatient p JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
WHERE TRIM(IFNULL(@IDNum, '')) = '' AND TRIM(IFNULL(@HospNum, '')) <> '' AND p.HospNum = TRIM(IFNULL(@HospNum, ''))
UNION ALL
SELECT p.IDNum AS IDNum, p.ListLastName AS LastName, p.ListFirstName AS FirstName, p.ListMiddleName AS MiddleName,
   IFNULL(strftime('%m/%d/%Y', p.BillingDate), '') AS BillingDate,
   IFNULL(strftime('%m/%d/%Y', p.DcrDate), '') AS dcrDate,
   p.AccountNum AS AccountNum, p.HospNum AS HospNum, p.RoomID AS RoomID, p.AdmDate AS SortDate
FROM Patient_Data.tbPatient p
WHERE TRIM(IFNULL(@IDNum, '')) = '' AND TRIM(IFNULL(@HospNum, '')) = '' AND TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') > 0 THEN SUBSTR(@Name, 1, INSTR(@Name, ',') - 1) ELSE IFNULL(@Name, '') END) <> ''
  AND p.ListLastName >= TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') > 0 THEN SUBSTR(@Name, 1, INSTR(@Name, ',') - 1) ELSE IFNULL(@Name, '') END) AND p.ListLastName < TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') > 0 THEN SUBSTR(@Name, 1, INSTR(@Name, ',') - 1) ELSE IFNULL(@Name, '') END) || CHAR(65535)
  AND (TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') = 0 THEN '' WHEN INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') > 0 THEN SUBSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), 1, INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') - 1) ELSE SUBSTR(@Name, INSTR(@Name, ',') + 1) END) = '' OR (p.ListFirstName >= TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') = 0 THEN '' WHEN INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') > 0 THEN SUBSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), 1, INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') - 1) ELSE SUBSTR(@Name, INSTR(@Name, ',') + 1) END) AND p.ListFirstName < TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') = 0 THEN '' WHEN INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') > 0 THEN SUBSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), 1, INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') - 1) ELSE SUBSTR(@Name, INSTR(@Name, ',') + 1) END) || CHAR(65535)))
  AND (TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') = 0 THEN '' WHEN INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') > 0 THEN SUBSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') + 1) ELSE '' END) = '' OR (p.ListMiddleName >= TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') = 0 THEN '' WHEN INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') > 0 THEN SUBSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') + 1) ELSE '' END) AND p.ListMiddleName < TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') = 0 THEN '' WHEN INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') > 0 THEN SUBSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') + 1) ELSE '' END) || CHAR(65535)))
UNION ALL
SELECT o.IDNum AS IDNum, m.LastName AS LastName, m.FirstName AS FirstName, m.MiddleName AS MiddleName,
   IFNULL(strftime('%m/%d/%Y', o.BillingDate), '') AS BillingDate,
   IFNULL(strftime('%m/%d/%Y', o.DcrDate), '') AS dcrDate,
   o.AccountNum AS AccountNum, o.HospNum AS HospNum, '' AS RoomID, o.AdmDate AS SortDate
FROM Patient_Data.tbOutPatient o JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum
WHERE TRIM(IFNULL(@IDNum, '')) <> '' AND o.IDNum = TRIM(IFNULL(@IDNum, ''))
UNION ALL
SELECT o.IDNum AS IDNum, m.LastName AS LastName, m.FirstName AS FirstName, m.MiddleName AS MiddleName,
   IFNULL(strftime('%m/%d/%Y', o.BillingDate), '') AS BillingDate,
   IFNULL(strftime('%m/%d/%Y', o.DcrDate), '') AS dcrDate,
   o.AccountNum AS AccountNum, o.HospNum AS HospNum, '' AS RoomID, o.AdmDate AS SortDate
FROM Patient_Data.tbOutPatient o JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum
WHERE TRIM(IFNULL(@IDNum, '')) = '' AND TRIM(IFNULL(@HospNum, '')) <> '' AND o.HospNum = TRIM(IFNULL(@HospNum, ''))
UNION ALL
SELECT o.IDNum AS IDNum, o.ListLastName AS LastName, o.ListFirstName AS FirstName, o.ListMiddleName AS MiddleName,
   IFNULL(strftime('%m/%d/%Y', o.BillingDate), '') AS BillingDate,
   IFNULL(strftime('%m/%d/%Y', o.DcrDate), '') AS dcrDate,
   o.AccountNum AS AccountNum, o.HospNum AS HospNum, '' AS RoomID, o.AdmDate AS SortDate
FROM Patient_Data.tbOutPatient o
WHERE TRIM(IFNULL(@IDNum, '')) = '' AND TRIM(IFNULL(@HospNum, '')) = '' AND TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') > 0 THEN SUBSTR(@Name, 1, INSTR(@Name, ',') - 1) ELSE IFNULL(@Name, '') END) <> ''
  AND o.ListLastName >= TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') > 0 THEN SUBSTR(@Name, 1, INSTR(@Name, ',') - 1) ELSE IFNULL(@Name, '') END) AND o.ListLastName < TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') > 0 THEN SUBSTR(@Name, 1, INSTR(@Name, ',') - 1) ELSE IFNULL(@Name, '') END) || CHAR(65535)
  AND (TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') = 0 THEN '' WHEN INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') > 0 THEN SUBSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), 1, INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') - 1) ELSE SUBSTR(@Name, INSTR(@Name, ',') + 1) END) = '' OR (o.ListFirstName >= TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') = 0 THEN '' WHEN INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') > 0 THEN SUBSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), 1, INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') - 1) ELSE SUBSTR(@Name, INSTR(@Name, ',') + 1) END) AND o.ListFirstName < TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') = 0 THEN '' WHEN INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') > 0 THEN SUBSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), 1, INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') - 1) ELSE SUBSTR(@Name, INSTR(@Name, ',') + 1) END) || CHAR(65535)))
  AND (TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') = 0 THEN '' WHEN INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') > 0 THEN SUBSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') + 1) ELSE '' END) = '' OR (o.ListMiddleName >= TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') = 0 THEN '' WHEN INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') > 0 THEN SUBSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') + 1) ELSE '' END) AND o.ListMiddleName < TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') = 0 THEN '' WHEN INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') > 0 THEN SUBSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') + 1) ELSE '' END) || CHAR(65535)))
ORDER BY LastName, FirstName, SortDate DESC;
