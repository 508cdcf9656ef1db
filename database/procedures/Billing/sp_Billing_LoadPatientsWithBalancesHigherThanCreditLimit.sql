-- In-patients not yet discharged whose balance is above the credit line set on their admission
-- (an admission without a credit line, 0, has no limit to pass). AskCashBasis is the admission's
-- cash-basis flag; BillingDate is empty while the bill is open.
SELECT IFNULL(p.BillingDate, '') AS BillingDate,
       p.IDNum AS IDNum,
       p.cashbasis AS AskCashBasis,
       m.LastName AS LastName,
       m.FirstName AS FirstName,
       m.MiddleName AS MiddleName,
       b.Balance AS TotalBill,
       p.CreditLine AS CreditLimit
FROM Patient_Data.tbPatient p
JOIN vwBillBalance b ON b.IDNum = p.IDNum AND b.PatientType = 'I'
LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum
WHERE p.DcrDate IS NULL
  AND p.CreditLine > 0
  AND b.Balance > p.CreditLine
ORDER BY m.LastName, m.FirstName, p.IDNum;
