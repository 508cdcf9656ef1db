-- @StartDate DATETIME = NULL
-- @EndDate DATETIME = NULL
-- @PatientType VARCHAR(1) = 'I'
-- The LOA Monitoring Report: per HMO or company, the stays admitted (in-patients, 'I') or visits
-- ('O') of the period charged to it: the bill's own account, every other account its shares name,
-- and every other company that credited it ('HM' lines under an account of none of them). LOA: the
-- letter of authorization recorded for the stay (Billing_LoadLOAInfo; on its own account's row). Each
-- figure is the statements' own, each account's its own: Charges what the stay was sold
-- (vwBillSaleLines: no refund); HMO share what the ledger credited that company ('HM' lines under its
-- account; those that name none the bill's own account's) and what it still owes of its shares
-- (fn_BillHMOShares, worked once per stay of the period that has shares; a share naming no account
-- the bill's own account's); Excess what the patient has left, the stay's balance less what every HMO
-- of it still owes. A stay listed under two or more companies carries the same Charges and Excess on
-- each row: the report's totals count them once per stay.
WITH stays AS (
    SELECT IDNum, HospNum, AdmDate, coalesce(AccountNum, '') AS AccountNum FROM Patient_Data.tbPatient
     WHERE @PatientType = 'I' AND AdmDate >= datetime(date(@StartDate)) AND AdmDate < datetime(date(@EndDate, '+1 day'))
    UNION ALL
    SELECT IDNum, HospNum, AdmDate, coalesce(AccountNum, '') FROM Patient_Data.tbOutPatient
     WHERE @PatientType = 'O' AND AdmDate >= datetime(date(@StartDate)) AND AdmDate < datetime(date(@EndDate, '+1 day'))
), owed AS MATERIALIZED (
    -- The shares of the period's stays that have any, worked once per stay, under their account.
    SELECT S.IDNum, coalesce(nullif(X.AccountNum, ''), S.AccountNum) AS AccountNum,
           CASE WHEN X.OwedUnits % 10000 = 0 THEN X.OwedUnits / 10000 ELSE X.OwedUnits / 10000.0 END AS Owed
      FROM stays S
     CROSS JOIN fn_BillHMOShares(S.IDNum) X
     WHERE EXISTS (SELECT 1 FROM tbBillHMOCharges H WHERE H.IDNum = S.IDNum)
), accounts AS (
    SELECT S.IDNum, S.HospNum, S.AdmDate, S.AccountNum, 1 AS Own FROM stays S WHERE S.AccountNum <> ''
    UNION ALL
    SELECT DISTINCT S.IDNum, S.HospNum, S.AdmDate, V.AccountNum, 0
      FROM stays S
      JOIN owed V ON V.IDNum = S.IDNum
     WHERE V.AccountNum <> '' AND V.AccountNum <> S.AccountNum
    UNION ALL
    SELECT DISTINCT S.IDNum, S.HospNum, S.AdmDate, B.AccountNum, 0
      FROM stays S
      JOIN tbBillDailyBill B ON B.IDNum = S.IDNum AND B.RevenueID = 'HM' AND B.DrCr = 'C' AND B.Lgrp <> 'S'
     WHERE B.AccountNum <> '' AND B.AccountNum <> S.AccountNum
       AND NOT EXISTS (SELECT 1 FROM owed Z WHERE Z.IDNum = S.IDNum AND Z.AccountNum = B.AccountNum)
), shares AS (
    SELECT A.AccountNum, C.Company, A.IDNum, M.LastName || ', ' || M.FirstName || ' ' || M.MiddleName AS PatientName, A.AdmDate,
           CASE WHEN A.Own = 1 THEN ifnull(L.ApprovalNo, '') ELSE '' END AS ApprovalNo,
           CASE WHEN A.Own = 1 THEN ifnull(L.LOAAmount, 0) ELSE 0 END AS LOAAmount,
           ifnull((SELECT tsql_sum(B.Amount) FROM vwBillSaleLines B WHERE B.IDNum = A.IDNum), 0) AS Charges,
           tsql_plus(ifnull((SELECT tsql_sum(B.Amount) FROM tbBillDailyBill B
                              WHERE B.IDNum = A.IDNum AND B.RevenueID = 'HM' AND B.DrCr = 'C' AND B.Lgrp <> 'S'
                                AND (B.AccountNum = A.AccountNum OR (A.Own = 1 AND coalesce(B.AccountNum, '') = ''))), 0),
                     ifnull((SELECT tsql_sum(V.Owed) FROM owed V WHERE V.IDNum = A.IDNum AND V.AccountNum = A.AccountNum), 0)) AS Approved,
           tsql_plus(ifnull((SELECT B.Balance FROM vwBillBalance B WHERE B.IDNum = A.IDNum), 0),
                     -ifnull((SELECT tsql_sum(V.Owed) FROM owed V WHERE V.IDNum = A.IDNum), 0)) AS Excess
      FROM accounts A
      JOIN Build_File.tbCoCompany C ON C.AccountNum = A.AccountNum
      JOIN Patient_Data.tbMaster M ON M.HospNum = A.HospNum
      LEFT JOIN tbBillLOA L ON L.IDNum = A.IDNum
)
SELECT AccountNum, Company, IDNum, PatientName, AdmDate, ApprovalNo, Charges, LOAAmount, Approved, Excess
  FROM shares
 ORDER BY Company, AccountNum, AdmDate, IDNum;
