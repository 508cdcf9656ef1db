-- The bills of one doctor whose description begins with the text; the third column is the bill's
-- identifier. Doctor codes are numbers: '7' finds the bills of doctor '007'.
-- @DoctorID VARCHAR(15)
-- @SearchText VARCHAR(100) = ''
SELECT Description, Amount, DoctorBillID
  FROM tbCoDoctorBill
 WHERE DoctorID <> '' AND DoctorID NOT GLOB '*[^0-9]*'
   AND CAST(DoctorID AS INTEGER) = CAST(@DoctorID AS INTEGER)
   AND IFNULL(Description, '') LIKE @SearchText || '%'
 ORDER BY Description, DoctorBillID;
