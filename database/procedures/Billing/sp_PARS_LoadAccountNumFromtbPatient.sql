-- The account an admission's bill is under, with the company's name (empty for a personal account).
-- @IDNum VARCHAR(15)
SELECT p.AccountNum, ifnull(c.Company, '') AS Company
  FROM Patient_Data.tbPatient p
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = p.AccountNum
 WHERE p.IDNum = @IDNum;
