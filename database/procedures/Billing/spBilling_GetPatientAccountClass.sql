-- @IDNum VARCHAR(15)
-- @DiscountType VARCHAR(5)
-- The account of an admission or out-patient visit, its business class, and whether it is an
-- employee account for the discount kind: a rate of that kind names the account. No row for an
-- unknown number.
WITH account AS (
    SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum
    UNION ALL
    SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum
)
SELECT a.AccountNum,
       c.Class,
       CASE WHEN a.AccountNum <> '' AND EXISTS (SELECT 1 FROM Build_File.tbCoDiscountRates r
                                                 WHERE r.DiscountType = @DiscountType AND r.AccountNum = a.AccountNum)
            THEN 1 ELSE 0 END AS EmployeeAccount
  FROM account a
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = a.AccountNum;
