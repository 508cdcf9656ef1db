-- How a typed hospital password (OPDPassword, ReceivablePassword) becomes the key
-- sp_Billing_HospitalPasswordMatches compares: for one kept as a salted hash, the iteration count and
-- the salt (hex); for one kept in the suite's own form or not at all, 0 and ''. Never the stored value.
-- No row without the hospital's settings.
-- @Which VARCHAR(20)
SELECT CASE WHEN s IS NULL THEN 0 ELSE IFNULL(CAST(substr(s, 1, instr(s, '$') - 1) AS INTEGER), 0) END AS HashIterations,
       CASE WHEN s IS NULL OR instr(s, '$') = 0 THEN ''
            ELSE substr(substr(s, instr(s, '$') + 1), 1, instr(substr(s, instr(s, '$') + 1), '$') - 1) END AS PasswordSalt
  FROM (SELECT CASE WHEN substr(v, 1, 14) = 'pbkdf2-sha256$' THEN substr(v, 15) END AS s
          FROM (SELECT CASE @Which WHEN 'OPDPassword' THEN OPDPassword WHEN 'ReceivablePassword' THEN ReceivablePassword END AS v
                  FROM Patient_Data.tbHospitalInfo));
