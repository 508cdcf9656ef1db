-- Refuses a rights save unless its editor (his employee code) is an active login user who may edit
-- User Settings.
-- @EditorCode VARCHAR(20)
SELECT tsql_raiserror('You are not authorized to edit USER SETTINGS.')
 WHERE NOT EXISTS (SELECT 1 FROM Billing.tbSecUser
                    WHERE EmployeeCode = @EditorCode AND Active = 1 AND CheckUserSettings = 1);
SELECT 1 AS Allowed;
