-- @Name VARCHAR(100) = ''
-- @HospNum VARCHAR(15) = ''
-- @IDNum VARCHAR(15) = ''
-- The patient finder's out-patient list: the visits of one visit number, one hospital number or a
-- name ("Last, First, Middle": prefixes of each). One criterion is used, in that order; with none the list
-- is empty. Every column is text; BillingDate is empty while the bill is open.
-- Each criterion is written out in its own branch, on the bound values themselves, so that the engine
-- settles the unused branches once and walks an index in the one that is used. A visit is found by
-- name in its own copy of its patient's name (kept by triggers). The branches are
-- merged in the list's order as they are read, each sorted on its own (the name branch only within
-- each last and first name, as its index gives them): no sort holds every row found.
-- SortDate, the visit's date, is returned after the list's columns: the compound's ORDER BY needs
-- it among them, and a select around the compound to leave it out would copy every value again.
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
