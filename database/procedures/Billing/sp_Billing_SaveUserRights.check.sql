-- Refuses a rights save unless its editor (the login signed in: his user ID and employee code as at
-- his login) is an active login user who may edit User Settings.
-- @EditorUserID VARCHAR(20)
-- @EditorCode VARCHAR(20)
SELECT tsql_raiserror('You are not authorized to edit USER SETTINGS.')
 WHERE NOT EXISTS (SELECT 1 FROM Billing.tbSecUser
                    WHERE UserID = @EditorUserID AND EmployeeCode = @EditorCode AND Active = 1 AND CheckUserSettings = 1);
SELECT 1 AS Allowed;
