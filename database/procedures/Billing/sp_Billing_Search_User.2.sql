-- One row of the login log, by its number, with the user's name.
-- @Mode VARCHAR(1)
-- @Key VARCHAR(20)
-- @StartDate VARCHAR(30) = ''
-- @EndDate VARCHAR(30) = ''
SELECT L.EmployeeID, IFNULL(U.EmployeeName, '') AS Name, L.LoginDate, L.LogOutDate AS LogoutDate, L.Remarks
  FROM tbBilling_UserLogin L
  LEFT JOIN tbSecUser U ON U.EmployeeCode = L.EmployeeID
 WHERE CAST(L.logsequence AS TEXT) = @Key;
