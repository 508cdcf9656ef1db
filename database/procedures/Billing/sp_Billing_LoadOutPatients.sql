-- @Name VARCHAR(100) = ''
-- @HospNum VARCHAR(15) = ''
-- @IDNum VARCHAR(15) = ''
-- The patient finder's out-patient list: the visits of one visit number, one hospital number or a
-- name ("Last, First": prefixes of each). One criterion is used, in that order; with none the list
-- is empty. Every column is text; BillingDate is empty while the bill is open.
WITH crit AS (
    SELECT TRIM(IFNULL(@IDNum, '')) AS idnum,
           TRIM(IFNULL(@HospNum, '')) AS hospnum,
           TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') > 0 THEN SUBSTR(@Name, 1, INSTR(@Name, ',') - 1) ELSE IFNULL(@Name, '') END) AS last,
           TRIM(CASE WHEN INSTR(IFNULL(@Name, ''), ',') > 0 THEN SUBSTR(@Name, INSTR(@Name, ',') + 1) ELSE '' END) AS first
),
hits AS (
    SELECT o.IDNum FROM Patient_Data.tbOutPatient o, crit
    WHERE crit.idnum <> '' AND o.IDNum = crit.idnum
    UNION ALL
    SELECT o.IDNum FROM Patient_Data.tbOutPatient o, crit
    WHERE crit.idnum = '' AND crit.hospnum <> '' AND o.HospNum = crit.hospnum
    UNION ALL
    SELECT o.IDNum FROM crit, Patient_Data.tbMaster m JOIN Patient_Data.tbOutPatient o ON o.HospNum = m.HospNum
    WHERE crit.idnum = '' AND crit.hospnum = '' AND crit.last <> ''
      AND m.LastName >= crit.last AND m.LastName < crit.last || CHAR(65535)
      AND (crit.first = '' OR (m.FirstName >= crit.first AND m.FirstName < crit.first || CHAR(65535)))
)
SELECT o.IDNum AS IDNum, m.LastName AS LastName, m.FirstName AS FirstName, m.MiddleName AS MiddleName,
       IFNULL(strftime('%m/%d/%Y', o.BillingDate), '') AS BillingDate,
       IFNULL(strftime('%m/%d/%Y', o.DcrDate), '') AS dcrDate,
       o.AccountNum AS AccountNum, o.HospNum AS HospNum, '' AS RoomID
FROM hits h
JOIN Patient_Data.tbOutPatient o ON o.IDNum = h.IDNum
JOIN Patient_Data.tbMaster m ON m.HospNum = o.HospNum
ORDER BY m.LastName, m.FirstName, o.AdmDate DESC;
