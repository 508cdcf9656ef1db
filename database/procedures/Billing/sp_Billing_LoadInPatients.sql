-- @Name VARCHAR(100) = ''
-- @HospNum VARCHAR(15) = ''
-- @IDNum VARCHAR(15) = ''
-- @Room VARCHAR(10) = ''
-- The patient finder's in-patient list: the admissions of one admission number, one hospital
-- number, a name ("Last, First": prefixes of each) or the patients now in a room. One criterion is
-- used, in that order; with none the list is empty. Every column is text; BillingDate is empty while
-- the bill is open.
WITH crit AS (
    SELECT TRIM(IFNULL(@IDNum, '')) AS idnum,
           TRIM(IFNULL(@HospNum, '')) AS hospnum,
           TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') > 0 THEN SUBSTR(@Name, 1, INSTR(@Name, ',') - 1) ELSE IFNULL(@Name, '') END) AS last,
           TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') > 0 THEN SUBSTR(@Name, INSTR(@Name, ',') + 1) ELSE '' END) AS first,
           IFNULL(@Room, '') AS room
),
hits AS (
    SELECT p.IDNum FROM Patient_Data.tbPatient p, crit
    WHERE crit.idnum <> '' AND p.IDNum = crit.idnum
    UNION ALL
    SELECT p.IDNum FROM Patient_Data.tbPatient p, crit
    WHERE crit.idnum = '' AND crit.hospnum <> '' AND p.HospNum = crit.hospnum
    UNION ALL
    SELECT p.IDNum FROM crit, Patient_Data.tbMaster m JOIN Patient_Data.tbPatient p ON p.HospNum = m.HospNum
    WHERE crit.idnum = '' AND crit.hospnum = '' AND crit.last <> ''
      AND m.LastName >= crit.last AND m.LastName < crit.last || CHAR(65535)
      AND (crit.first = '' OR (m.FirstName >= crit.first AND m.FirstName < crit.first || CHAR(65535)))
    UNION ALL
    SELECT p.IDNum FROM Patient_Data.tbPatient p, crit
    WHERE crit.idnum = '' AND crit.hospnum = '' AND crit.last = '' AND crit.room <> ''
      AND p.RoomID = crit.room AND p.DcrDate IS NULL
)
SELECT p.IDNum AS IDNum, m.LastName AS LastName, m.FirstName AS FirstName, m.MiddleName AS MiddleName,
       IFNULL(strftime('%m/%d/%Y', p.BillingDate), '') AS BillingDate,
       IFNULL(strftime('%m/%d/%Y', p.DcrDate), '') AS dcrDate,
       p.AccountNum AS AccountNum, p.HospNum AS HospNum, p.RoomID AS RoomID
FROM hits h
JOIN Patient_Data.tbPatient p ON p.IDNum = h.IDNum
JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
ORDER BY m.LastName, m.FirstName, p.AdmDate DESC;
