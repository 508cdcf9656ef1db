-- Deposits and company remittances by O.R. number ('' lists them all), with what is left of each.
-- Mode 'P' (allocation): those with a remaining amount above 0; mode 'A' (correction): those that
-- were allocated. Company: the paying company, or the payor of a patient's own deposit. What is left
-- is exact money (the deposit less its allocations, to the ten-thousandth).
-- @ORNum VARCHAR(20) = ''
-- @FormType VARCHAR(1) = 'P'
WITH d AS (
    SELECT d.DepositID, d.RefNum, d.HospNum, d.AccountNum, d.CompanyID, d.CheckNum, d.UserID, d.TransDate,
           tsql_plus(d.Amount, -ifnull((SELECT sum(a.Amount) FROM tbBillDepositAllocation a WHERE a.DepositID = d.DepositID), 0)) AS Remaining,
           EXISTS (SELECT 1 FROM tbBillDepositAllocation a WHERE a.DepositID = d.DepositID) AS Allocated
      FROM tbBillDeposit d
     WHERE @ORNum = '' OR d.RefNum = @ORNum
)
SELECT d.RefNum AS ORNum,
       d.AccountNum,
       coalesce(c.Company, nullif(r.Payor, ''),
                m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, '') AS Company,
       d.TransDate,
       d.CheckNum,
       d.Remaining AS Amount,
       d.UserID AS CollectorID,
       d.CompanyID
  FROM d
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = d.CompanyID AND d.CompanyID <> ''
  LEFT JOIN tbBillOfficialReceipt r ON r.ORNumber = d.RefNum
  LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = d.HospNum
 WHERE (@FormType = 'A' AND d.Allocated) OR (@FormType <> 'A' AND d.Remaining > 0)
 ORDER BY d.TransDate, d.RefNum;
