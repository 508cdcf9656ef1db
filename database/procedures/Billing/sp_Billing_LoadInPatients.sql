-- @Name VARCHAR(100) = ''
-- @HospNum VARCHAR(15) = ''
-- @IDNum VARCHAR(15) = ''
-- @Room VARCHAR(10) = ''
-- The patient finder's in-patient list: the admissions of one admission number, one hospital
-- number, a name ("Last, First, Middle": prefixes of each) or the patients now in a room. One criterion is
-- used, in that order; with none the list is empty. Every column is text; BillingDate is empty while
-- the bill is open.
-- Each criterion is written out in its own branch, on the bound values themselves, so that the engine
-- settles the unused branches once and walks an index in the one that is used. A name is searched in
-- the admissions' own copy of their patient's name (kept by triggers), one index in the list's order.
-- At most one branch answers, and each is sorted on its own: the name branch only within each last
-- and first name, as its index gives them, where a sort of the whole union would sort every row again.
SELECT IDNum, LastName, FirstName, MiddleName, BillingDate, dcrDate, AccountNum, HospNum, RoomID FROM (
    SELECT p.IDNum AS IDNum, m.LastName AS LastName, m.FirstName AS FirstName, m.MiddleName AS MiddleName,
       IFNULL(strftime('%m/%d/%Y', p.BillingDate), '') AS BillingDate,
       IFNULL(strftime('%m/%d/%Y', p.DcrDate), '') AS dcrDate,
       p.AccountNum AS AccountNum, p.HospNum AS HospNum, p.RoomID AS RoomID, p.AdmDate AS SortDate
    FROM Patient_Data.tbPatient p JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
    WHERE TRIM(IFNULL(@IDNum, '')) <> '' AND p.IDNum = TRIM(IFNULL(@IDNum, ''))
    ORDER BY LastName, FirstName, SortDate DESC
)
UNION ALL
SELECT IDNum, LastName, FirstName, MiddleName, BillingDate, dcrDate, AccountNum, HospNum, RoomID FROM (
    SELECT p.IDNum AS IDNum, m.LastName AS LastName, m.FirstName AS FirstName, m.MiddleName AS MiddleName,
       IFNULL(strftime('%m/%d/%Y', p.BillingDate), '') AS BillingDate,
       IFNULL(strftime('%m/%d/%Y', p.DcrDate), '') AS dcrDate,
       p.AccountNum AS AccountNum, p.HospNum AS HospNum, p.RoomID AS RoomID, p.AdmDate AS SortDate
    FROM Patient_Data.tbPatient p JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
    WHERE TRIM(IFNULL(@IDNum, '')) = '' AND TRIM(IFNULL(@HospNum, '')) <> '' AND p.HospNum = TRIM(IFNULL(@HospNum, ''))
    ORDER BY LastName, FirstName, SortDate DESC
)
UNION ALL
SELECT IDNum, LastName, FirstName, MiddleName, BillingDate, dcrDate, AccountNum, HospNum, RoomID FROM (
    SELECT p.IDNum AS IDNum, p.ListLastName AS LastName, p.ListFirstName AS FirstName, p.ListMiddleName AS MiddleName,
       IFNULL(strftime('%m/%d/%Y', p.BillingDate), '') AS BillingDate,
       IFNULL(strftime('%m/%d/%Y', p.DcrDate), '') AS dcrDate,
       p.AccountNum AS AccountNum, p.HospNum AS HospNum, p.RoomID AS RoomID, p.AdmDate AS SortDate
    FROM Patient_Data.tbPatient p
    WHERE TRIM(IFNULL(@IDNum, '')) = '' AND TRIM(IFNULL(@HospNum, '')) = '' AND TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') > 0 THEN SUBSTR(@Name, 1, INSTR(@Name, ',') - 1) ELSE IFNULL(@Name, '') END) <> ''
      AND p.ListLastName >= TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') > 0 THEN SUBSTR(@Name, 1, INSTR(@Name, ',') - 1) ELSE IFNULL(@Name, '') END) AND p.ListLastName < TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') > 0 THEN SUBSTR(@Name, 1, INSTR(@Name, ',') - 1) ELSE IFNULL(@Name, '') END) || CHAR(65535)
      AND (TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') = 0 THEN '' WHEN INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') > 0 THEN SUBSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), 1, INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') - 1) ELSE SUBSTR(@Name, INSTR(@Name, ',') + 1) END) = '' OR (p.ListFirstName >= TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') = 0 THEN '' WHEN INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') > 0 THEN SUBSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), 1, INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') - 1) ELSE SUBSTR(@Name, INSTR(@Name, ',') + 1) END) AND p.ListFirstName < TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') = 0 THEN '' WHEN INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') > 0 THEN SUBSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), 1, INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') - 1) ELSE SUBSTR(@Name, INSTR(@Name, ',') + 1) END) || CHAR(65535)))
      AND (TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') = 0 THEN '' WHEN INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') > 0 THEN SUBSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') + 1) ELSE '' END) = '' OR (p.ListMiddleName >= TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') = 0 THEN '' WHEN INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') > 0 THEN SUBSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') + 1) ELSE '' END) AND p.ListMiddleName < TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') = 0 THEN '' WHEN INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') > 0 THEN SUBSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), INSTR(SUBSTR(@Name, INSTR(@Name, ',') + 1), ',') + 1) ELSE '' END) || CHAR(65535)))
    ORDER BY LastName, FirstName, SortDate DESC
)
UNION ALL
SELECT IDNum, LastName, FirstName, MiddleName, BillingDate, dcrDate, AccountNum, HospNum, RoomID FROM (
    SELECT p.IDNum AS IDNum, m.LastName AS LastName, m.FirstName AS FirstName, m.MiddleName AS MiddleName,
       IFNULL(strftime('%m/%d/%Y', p.BillingDate), '') AS BillingDate,
       IFNULL(strftime('%m/%d/%Y', p.DcrDate), '') AS dcrDate,
       p.AccountNum AS AccountNum, p.HospNum AS HospNum, p.RoomID AS RoomID, p.AdmDate AS SortDate
    FROM Patient_Data.tbPatient p JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
    WHERE TRIM(IFNULL(@IDNum, '')) = '' AND TRIM(IFNULL(@HospNum, '')) = '' AND TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') > 0 THEN SUBSTR(@Name, 1, INSTR(@Name, ',') - 1) ELSE IFNULL(@Name, '') END) = '' AND IFNULL(@Room, '') <> ''
      AND p.RoomID = @Room AND p.DcrDate IS NULL
    ORDER BY LastName, FirstName, SortDate DESC
);
