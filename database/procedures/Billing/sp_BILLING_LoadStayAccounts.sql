-- What each account of an admission's or visit's split owes, one row per slot (0, 1, 2, 4, 5:
-- companies 1 to 5; 3: the primary account), each with its hospital-bill and professional-fee
-- parts. A company owes its stored amount plus its adjustment, the professional part as stored and
-- the rest as hospital bill; the primary account owes what is left of the ledger's parts
-- (vwBillStayLines). A stay that is not split owes everything on its own account. Given an
-- account, only the first slot of that account (the primary account first). Given @Partition 1, the
-- rows of the printed partition of a split stay: the primary account first, then each company slot
-- that holds an account, in the order of RowNo with their labels (Row); none for a stay not split.
-- Due: what the account owes as the bill stands. The primary account's is its Amount, unless it holds
-- HMO shares on the stay (vwBillHMOShares): then what it still owes of them, within its Amount; the
-- rest of its Amount is the patient's (and another HMO's) part: Others, Due less Amount.
-- A caller that has read the ledger's parts already gives both (@Hospital, @Professional: the Due
-- of each part) and the ledger is not read again.
-- @IDNum VARCHAR(15)
-- @AccountNum VARCHAR(15) = NULL
-- @Partition BIT = 0
-- @Hospital MONEY = NULL
-- @Professional MONEY = NULL
WITH m AS (SELECT * FROM tbParsMultipleCompanyMaster WHERE IDNum = @IDNum),
     a AS (SELECT * FROM tbParsMultipleAdjustment WHERE IDNum = @IDNum LIMIT 1),
     parts AS (SELECT CASE WHEN @Hospital IS NULL OR @Professional IS NULL
                           THEN coalesce(tsql_sum(CASE WHEN Part = 'H' THEN Due END), 0) ELSE @Hospital END AS Hospital,
                      CASE WHEN @Hospital IS NULL OR @Professional IS NULL
                           THEN coalesce(tsql_sum(CASE WHEN Part = 'F' THEN Due END), 0) ELSE @Professional END AS Professional
                 FROM vwBillStayLines WHERE IDNum = @IDNum AND (@Hospital IS NULL OR @Professional IS NULL)),
     companies (Slot, Account, Amount, ProfFee) AS (
         SELECT 0, m.Account1, tsql_plus(coalesce(m.Account1Amount, 0), coalesce((SELECT Amount1 FROM a), 0)), coalesce(m.ProfFee1, 0) FROM m
         UNION ALL SELECT 1, m.Account2, tsql_plus(coalesce(m.Account2Amount, 0), coalesce((SELECT Amount2 FROM a), 0)), coalesce(m.ProfFee2, 0) FROM m
         UNION ALL SELECT 2, m.Account3, tsql_plus(coalesce(m.Account3Amount, 0), coalesce((SELECT Amount3 FROM a), 0)), coalesce(m.ProfFee3, 0) FROM m
         UNION ALL SELECT 4, m.Account4, tsql_plus(coalesce(m.Account4Amount, 0), coalesce((SELECT Amount4 FROM a), 0)), coalesce(m.ProfFee4, 0) FROM m
         UNION ALL SELECT 5, m.Account5, tsql_plus(coalesce(m.Account5Amount, 0), coalesce((SELECT Amount5 FROM a), 0)), coalesce(m.ProfFee5, 0) FROM m),
     slots (Slot, Account, HospitalBill, ProfFee, Amount) AS (
         SELECT Slot, coalesce(Account, ''), tsql_plus(Amount, -ProfFee), ProfFee, Amount FROM companies
         UNION ALL
         SELECT 3,
                coalesce((SELECT PrimaryAccount FROM m), (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                         (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), ''),
                tsql_plus(p.Hospital, -coalesce((SELECT tsql_sum(tsql_plus(Amount, -ProfFee)) FROM companies), 0)),
                tsql_plus(p.Professional, -coalesce((SELECT tsql_sum(ProfFee) FROM companies), 0)),
                tsql_plus(tsql_plus(p.Hospital, p.Professional), -coalesce((SELECT tsql_sum(Amount) FROM companies), 0))
           FROM parts p),
     held (Lines, Owed) AS (
         SELECT count(*), coalesce(tsql_sum(V.Owed), 0)
           FROM vwBillHMOShares V
           JOIN slots P ON P.Slot = 3 AND trim(P.Account) <> ''
          WHERE V.IDNum = @IDNum
            AND trim(CASE WHEN V.Slot = 1
                          THEN coalesce(nullif(V.AccountNum, ''), (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                                        (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum))
                          ELSE V.AccountNum END) = trim(P.Account))
SELECT @IDNum AS IDNum, s.Slot, s.Account,
       CASE WHEN trim(s.Account) = '' THEN CASE WHEN s.Slot = 3 THEN 'PERSONAL' ELSE '' END
            ELSE coalesce(c.Company, 'PERSONAL') END AS Company,
       s.HospitalBill, s.ProfFee, s.Amount, s.Due, tsql_plus(s.Due, -s.Amount) AS Others,
       CASE s.Slot WHEN 3 THEN 0 WHEN 0 THEN 1 WHEN 1 THEN 2 WHEN 2 THEN 3 ELSE s.Slot END AS RowNo,
       CASE s.Slot WHEN 3 THEN 'Primary' WHEN 0 THEN '1.' WHEN 1 THEN '2.' WHEN 2 THEN '3.' ELSE s.Slot || '.' END AS Row
  FROM (SELECT s.*,
               CASE WHEN s.Slot <> 3 OR h.Lines = 0 THEN s.Amount
                    WHEN h.Owed <= 0 OR s.Amount <= 0 THEN 0
                    WHEN h.Owed > s.Amount THEN s.Amount ELSE h.Owed END AS Due
          FROM slots s CROSS JOIN held h) s
  LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = s.Account
 WHERE (@AccountNum IS NULL
        OR s.Slot = (SELECT Slot FROM slots WHERE trim(Account) = trim(@AccountNum)
                      ORDER BY Slot <> 3, Slot LIMIT 1))
   AND (coalesce(@Partition, 0) = 0 OR (EXISTS (SELECT 1 FROM m) AND (s.Slot = 3 OR trim(s.Account) <> '')))
 ORDER BY CASE WHEN coalesce(@Partition, 0) = 0 THEN s.Slot ELSE RowNo END;
