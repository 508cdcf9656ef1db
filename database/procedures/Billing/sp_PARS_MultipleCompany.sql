-- Stores the split of a bill over the primary account and up to five company accounts, replacing
-- the admission's earlier split. The doctor-fee items placed under the earlier split's accounts are
-- dropped: the callers place them again under the new split. An account is in one slot of a split at
-- most: a partition account that is already another partition's, the primary account or the stay's
-- own account on file is refused, so that what is placed under an account is that account's share.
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
