-- Whether a key derived from a typed password (hex of the salted hash) is the user's stored hash:
-- Matches 1 or 0, never the hash. An unknown user or an empty key matches nothing.
-- @UserID VARCHAR(20)
-- @PasswordKey VARCHAR(128)
SELECT CASE WHEN EXISTS (SELECT 1 FROM Billing.tbSecUser
                          WHERE UserID = @UserID AND IFNULL(@PasswordKey, '') <> ''
                            AND lower(PasswordHash) = lower(@PasswordKey))
            THEN 1 ELSE 0 END AS Matches;
