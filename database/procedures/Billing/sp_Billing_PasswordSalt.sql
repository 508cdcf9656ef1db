-- How a login user's password key is derived: the salt (hex) and the iteration count of its stored
-- hash, and nothing else. No row for an unknown user.
-- @UserID VARCHAR(20)
SELECT PasswordSalt, HashIterations FROM Billing.tbSecUser WHERE UserID = @UserID;
