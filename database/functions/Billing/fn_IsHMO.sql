-- @IDNum VARCHAR(15)
-- "Y" when the out-patient visit is charged to an HMO company, "N" when it is not; no visit gives NULL.
SELECT CASE WHEN c.IsHMO = 1 THEN 'Y' ELSE 'N' END
  FROM Patient_Data.tbOutPatient o
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = o.AccountNum
 WHERE o.IDNum = ?1
