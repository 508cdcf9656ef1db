-- @Name VARCHAR(100) = ''
-- @HospNum VARCHAR(15) = ''
-- @IDNum VARCHAR(15) = ''
-- The patient finder's list of all patients: admissions and out-patient visits together, found by
-- number, hospital number or name ("Last, First": prefixes of each), in that order of precedence.
WITH crit AS (
    SELECT TRIM(IFNULL(@IDNum, '')) AS idnum,
           TRIM(IFNULL(@HospNum, '')) AS hospnum,
           TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') > 0 THEN SUBSTR(@Name, 1, INSTR(@Name, ',') - 1) ELSE IFNULL(@Name, '') END) AS last,
           TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') > 0 THEN SUBSTR(@Name, INSTR(@Name, ',') + 1) ELSE '' END) AS first
),
people AS (
    SELECT m.HospNum FROM Patient_Data.tbMaster m, crit
    WHERE crit.idnum = '' AND crit.hospnum <> '' AND m.HospNum = crit.hospnum
    UNION ALL
    SELECT m.HospNum FROM Patient_Data.tbMaster m, crit
    WHERE crit.idnum = '' AND crit.hospnum = '' AND crit.last <> ''
      AND m.LastName >= crit.last AND m.LastName < crit.last || CHAR(65535)
      AND (crit.first = '' OR (m.FirstName >= crit.first AND m.FirstName < crit.first || CHAR(65535)))
),
rows AS (
    SELECT p.IDNum, p.HospNum, p.AdmDate, p.BillingDate, p.DcrDate, p.AccountNum, p.RoomID
    FROM Patient_Data.tbPatient p, crit WHERE crit.idnum <> '' AND p.IDNum = crit.idnum
    UNION ALL
    SELECT o.IDNum, o.HospNum, o.AdmDate, o.BillingDate, o.DcrDate, o.AccountNum, ''
    FROM Patient_Data.tbOutPatient o, crit WHERE crit.idnum <> '' AND o.IDNum = crit.idnum
    UNION ALL
    SELECT p.IDNum, p.HospNum, p.AdmDate, p.BillingDate, p.DcrDate, p.AccountNum, p.RoomID
    FROM people x JOIN Patient_Data.tbPatient p ON p.HospNum = x.HospNum
    UNION ALL
    SELECT o.IDNum, o.HospNum, o.AdmDate, o.BillingDate, o.DcrDate, o.AccountNum, ''
    FROM people x JOIN Patient_Data.tbOutPatient o ON o.HospNum = x.HospNum
)
SELECT r.IDNum AS IDNum, m.LastName AS LastName, m.FirstName AS FirstName, m.MiddleName AS MiddleName,
       IFNULL(strftime('%m/%d/%Y', r.BillingDate), '') AS BillingDate,
       IFNULL(strftime('%m/%d/%Y', r.DcrDate), '') AS dcrDate,
       r.AccountNum AS AccountNum, r.HospNum AS HospNum, r.RoomID AS RoomID
FROM rows r
JOIN Patient_Data.tbMaster m ON m.HospNum = r.HospNum
ORDER BY m.LastName, m.FirstName, r.AdmDate DESC;
