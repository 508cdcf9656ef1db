-- The person responsible for an out-patient visit's account and the account the bill is under.
-- @IDNum VARCHAR(15)
SELECT o.GuarantorName, o.GuarantorAddress, o.GuarantorTelNum, o.GuarantorEmployer, o.EmployerAddress,
       o.AccountNum, ifnull(c.Company, '') AS Company
  FROM Patient_Data.tbOutPatient o
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = o.AccountNum
 WHERE o.IDNum = @IDNum;
