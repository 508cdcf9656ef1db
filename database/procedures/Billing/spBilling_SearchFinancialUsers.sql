-- The active login users whose employee code or login id starts with the text, or one of whose
-- name words does; the selector names the module's users and admits every active user here.
-- @Selector VARCHAR(5)
-- @Text VARCHAR(100)
SELECT EmployeeCode AS EmployeeID, EmployeeName AS employeename
  FROM tbSecUser
 WHERE Active = 1 AND TRIM(@Text) <> ''
   AND (EmployeeCode LIKE TRIM(@Text) || '%' OR UserID LIKE TRIM(@Text) || '%'
        OR EmployeeName LIKE TRIM(@Text) || '%' OR EmployeeName LIKE '% ' || TRIM(@Text) || '%')
 ORDER BY EmployeeCode;
