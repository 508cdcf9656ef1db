-- Whether a typed hospital password (OPDPassword, ReceivablePassword; both in their exact letter case)
-- is the stored one: Matches 1 or 0, never the stored value. The key is the typed text, or for a
-- password kept as a salted hash its stored form derived with sp_Billing_HospitalPasswordSalt's count
-- and salt. An empty stored value or key matches nothing. No row without the hospital's settings.
-- @Which VARCHAR(20)
-- @PasswordKey VARCHAR(200)
SELECT CASE WHEN trim(IFNULL(v, '')) = '' OR IFNULL(@PasswordKey, '') = '' THEN 0
            WHEN substr(v, 1, 14) = 'pbkdf2-sha256$' THEN lower(v) = lower(@PasswordKey)
            ELSE v = @PasswordKey END AS Matches
  FROM (SELECT CASE @Which WHEN 'OPDPassword' THEN OPDPassword WHEN 'ReceivablePassword' THEN ReceivablePassword END AS v
          FROM Patient_Data.tbHospitalInfo);
