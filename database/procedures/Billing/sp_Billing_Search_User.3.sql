-- The login log of a period for every user: the row's number first, the user
-- second, then the user's name, login, logout and remarks. The end date's day is counted whole, to its
-- last millisecond.
-- @Mode VARCHAR(1)
-- @Key VARCHAR(20)
-- @StartDate DATETIME
-- @EndDate DATETIME
SELECT L.logsequence, L.EmployeeID AS [User ID], IFNULL(U.EmployeeName, '') AS Name, L.LoginDate AS [Login], L.LogOutDate AS [Logout],
       L.Remarks
  FROM tbBilling_UserLogin L
  LEFT JOIN tbSecUser U ON U.EmployeeCode = L.EmployeeID
 WHERE L.LoginDate >= @StartDate AND L.LoginDate < datetime(date(@EndDate), '+1 day')
 ORDER BY L.LoginDate, L.logsequence;
