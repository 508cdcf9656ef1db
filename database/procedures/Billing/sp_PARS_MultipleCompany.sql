-- Stores the split of a bill over the primary account and up to five company accounts, replacing
-- the admission's earlier split. The doctor-fee items placed under the earlier split's accounts are
-- dropped: the callers place them again under the new split. An account is in one slot of a split at
-- most: a partition account that is already another partition's, the primary account or the stay's
-- own account on file is refused, so that what is placed under an account is that account's share.
-- The companies take no more than is owed on each part of the bill (vwBillStayLines): their
-- hospital-bill parts within the hospital part, their professional-fee parts within the doctors'
-- fees, and no share below zero; the primary account carries the rest, never a credit the patient
-- did not pay.
-- @IDNum VARCHAR(15)
-- @PrimaryAccount VARCHAR(15)
-- @Account1 VARCHAR(15)
-- @Account2 VARCHAR(15)
-- @Account3 VARCHAR(15)
-- @Account4 VARCHAR(15)
-- @Account5 VARCHAR(15)
-- @PrimaryAmount MONEY
-- @Account1Amount MONEY
-- @Account2Amount MONEY
-- @Account3Amount MONEY
-- @Account4Amount MONEY
-- @Account5Amount MONEY
-- @UserID VARCHAR(20)
-- @HospBillPrimary MONEY
-- @HospBill1 MONEY
-- @HospBill2 MONEY
-- @HospBill3 MONEY
-- @HospBill4 MONEY
-- @HospBill5 MONEY
-- @ProfFeePrimary MONEY
-- @ProfFee1 MONEY
-- @ProfFee2 MONEY
-- @ProfFee3 MONEY
-- @ProfFee4 MONEY
-- @ProfFee5 MONEY
WITH slots (Slot, Account) AS (
         VALUES (1, upper(trim(coalesce(@Account1, '')))), (2, upper(trim(coalesce(@Account2, '')))),
                (3, upper(trim(coalesce(@Account3, '')))), (4, upper(trim(coalesce(@Account4, '')))),
                (5, upper(trim(coalesce(@Account5, ''))))),
     names (Slot, Name) AS (VALUES (1, '1st'), (2, '2nd'), (3, '3rd'), (4, '4th'), (5, '5th')),
     primaries (Account) AS (
         SELECT upper(trim(coalesce(@PrimaryAccount, '')))
         UNION SELECT upper(trim(AccountNum)) FROM Patient_Data.tbPatient WHERE IDNum = @IDNum
         UNION SELECT upper(trim(AccountNum)) FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum),
     clashes (Message) AS (
         SELECT 'The account ' || b.Account || ' is already in the ' || n.Name || ' Partition.'
           FROM slots a JOIN slots b ON b.Account = a.Account AND b.Slot > a.Slot JOIN names n ON n.Slot = a.Slot
          WHERE a.Account <> ''
         UNION ALL
         SELECT 'The account ' || s.Account || ' is the primary account of the patient.'
           FROM slots s JOIN primaries p ON p.Account = s.Account
          WHERE s.Account <> '')
SELECT tsql_raiserror((SELECT Message FROM clashes LIMIT 1)) WHERE EXISTS (SELECT 1 FROM clashes);
WITH shares (Total, HospBill, ProfFee) AS (
         VALUES (coalesce(@Account1Amount, 0), coalesce(@HospBill1, 0), coalesce(@ProfFee1, 0)),
                (coalesce(@Account2Amount, 0), coalesce(@HospBill2, 0), coalesce(@ProfFee2, 0)),
                (coalesce(@Account3Amount, 0), coalesce(@HospBill3, 0), coalesce(@ProfFee3, 0)),
                (coalesce(@Account4Amount, 0), coalesce(@HospBill4, 0), coalesce(@ProfFee4, 0)),
                (coalesce(@Account5Amount, 0), coalesce(@HospBill5, 0), coalesce(@ProfFee5, 0))),
     taken AS (SELECT round(tsql_sum(HospBill), 4) AS Hospital, round(tsql_sum(ProfFee), 4) AS Professional,
                      round(tsql_sum(tsql_plus(Total, -ProfFee)), 4) AS HospitalOfTotals,
                      min(min(HospBill, ProfFee), min(Total, tsql_plus(Total, -ProfFee))) AS Lowest
                 FROM shares),
     owed AS (SELECT round(coalesce(tsql_sum(CASE WHEN Part = 'H' THEN Due END), 0), 4) AS Hospital,
                     round(coalesce(tsql_sum(CASE WHEN Part = 'F' THEN Due END), 0), 4) AS Professional
                FROM vwBillStayLines WHERE IDNum = @IDNum)
SELECT tsql_raiserror(CASE WHEN t.Lowest < 0 THEN 'A company''s share of the bill cannot be below zero.'
                           WHEN max(t.Hospital, t.HospitalOfTotals) > o.Hospital
                           THEN 'The companies'' shares of the hospital bill are more than what is owed on it ('
                                || printf('%,d', CAST(o.Hospital AS INTEGER)) || substr(printf('%.2f', o.Hospital), -3) || ').'
                           ELSE 'The companies'' shares of the professional fees are more than what is owed on them ('
                                || printf('%,d', CAST(o.Professional AS INTEGER)) || substr(printf('%.2f', o.Professional), -3) || ').' END)
  FROM taken t, owed o
 WHERE t.Lowest < 0 OR t.Hospital > o.Hospital OR t.HospitalOfTotals > o.Hospital OR t.Professional > o.Professional;
DELETE FROM Billing.tbParsMultipleCompanyProfFee WHERE IDNum = @IDNum;
INSERT OR REPLACE INTO Billing.tbParsMultipleCompanyMaster (IDNum, PrimaryAccount, PrimaryAccountAmount,
       HospBillPrimary, ProfFeePrimary,
       Account1, Account1Amount, HospBill1, ProfFee1, Account2, Account2Amount, HospBill2, ProfFee2,
       Account3, Account3Amount, HospBill3, ProfFee3, Account4, Account4Amount, HospBill4, ProfFee4,
       Account5, Account5Amount, HospBill5, ProfFee5, UserID, TransDate)
VALUES (@IDNum, @PrimaryAccount, @PrimaryAmount, @HospBillPrimary, @ProfFeePrimary,
        @Account1, @Account1Amount, @HospBill1, @ProfFee1, @Account2, @Account2Amount, @HospBill2, @ProfFee2,
        @Account3, @Account3Amount, @HospBill3, @ProfFee3, @Account4, @Account4Amount, @HospBill4, @ProfFee4,
        @Account5, @Account5Amount, @HospBill5, @ProfFee5, @UserID, tsql_getdate());
