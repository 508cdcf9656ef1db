-- The statement footer of an admission: its ten lines, and the name and id of the user who last
-- saved each. No row when the admission has no footer.
-- @IDNum VARCHAR(15)
SELECT F.Footer1, IFNULL(U1.EmployeeName, '') AS UserName1, F.UserID1, F.Footer2, IFNULL(U2.EmployeeName, '') AS UserName2, F.UserID2, F.Footer3, IFNULL(U3.EmployeeName, '') AS UserName3, F.UserID3, F.Footer4, IFNULL(U4.EmployeeName, '') AS UserName4, F.UserID4, F.Footer5, IFNULL(U5.EmployeeName, '') AS UserName5, F.UserID5, F.Footer6, IFNULL(U6.EmployeeName, '') AS UserName6, F.UserID6, F.Footer7, IFNULL(U7.EmployeeName, '') AS UserName7, F.UserID7, F.Footer8, IFNULL(U8.EmployeeName, '') AS UserName8, F.UserID8, F.Footer9, IFNULL(U9.EmployeeName, '') AS UserName9, F.UserID9, F.Footer10, IFNULL(U10.EmployeeName, '') AS UserName10, F.UserID10
  FROM tbBillFooter F
  LEFT JOIN tbSecUser U1 ON U1.EmployeeCode = F.UserID1
  LEFT JOIN tbSecUser U2 ON U2.EmployeeCode = F.UserID2
  LEFT JOIN tbSecUser U3 ON U3.EmployeeCode = F.UserID3
  LEFT JOIN tbSecUser U4 ON U4.EmployeeCode = F.UserID4
  LEFT JOIN tbSecUser U5 ON U5.EmployeeCode = F.UserID5
  LEFT JOIN tbSecUser U6 ON U6.EmployeeCode = F.UserID6
  LEFT JOIN tbSecUser U7 ON U7.EmployeeCode = F.UserID7
  LEFT JOIN tbSecUser U8 ON U8.EmployeeCode = F.UserID8
  LEFT JOIN tbSecUser U9 ON U9.EmployeeCode = F.UserID9
  LEFT JOIN tbSecUser U10 ON U10.EmployeeCode = F.UserID10
 WHERE F.IDNum = @IDNum;
