-- Whether a typed approval password (Auditor, PackageEdit; both in any letter case) is the stored one:
-- Matches 1 or 0, never the stored value. The key is the typed text in capitals, or for a password
-- kept as a salted hash its stored form derived from the capitals with sp_Billing_ApprovalPasswordSalt's
-- count and salt. An empty stored value or key matches nothing. No row without the passwords' row.
-- @Which VARCHAR(20)
-- @PasswordKey VARCHAR(200)
SELECT CASE WHEN trim(IFNULL(v, '')) = '' OR IFNULL(@PasswordKey, '') = '' THEN 0
            WHEN substr(v, 1, 14) = 'pbkdf2-sha256$' THEN lower(v) = lower(@PasswordKey)
            ELSE upper(v) = upper(@PasswordKey) END AS Matches
  FROM (SELECT CASE @Which WHEN 'Auditor' THEN Auditor WHEN 'PackageEdit' THEN PackageEdit END AS v
          FROM Billing.tbBillPasswords);
