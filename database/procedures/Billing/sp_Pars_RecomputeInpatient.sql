-- Brings the stored split of an admission in line with the ledger: each partition's
-- professional-fee part is what was placed under its account and its total the hospital-bill part
-- plus that; the primary account keeps the rest of what is still owed on each part.
-- @IDNum VARCHAR(15)
UPDATE tbParsMultipleCompanyMaster
   SET ProfFee1 = (SELECT ifnull(sum(Amount), 0) FROM tbParsMultipleCompanyProfFee f WHERE f.IDNum = @IDNum AND f.AccountNum = ifnull(Account1, '')),
       ProfFee2 = (SELECT ifnull(sum(Amount), 0) FROM tbParsMultipleCompanyProfFee f WHERE f.IDNum = @IDNum AND f.AccountNum = ifnull(Account2, '')),
       ProfFee3 = (SELECT ifnull(sum(Amount), 0) FROM tbParsMultipleCompanyProfFee f WHERE f.IDNum = @IDNum AND f.AccountNum = ifnull(Account3, '')),
       ProfFee4 = (SELECT ifnull(sum(Amount), 0) FROM tbParsMultipleCompanyProfFee f WHERE f.IDNum = @IDNum AND f.AccountNum = ifnull(Account4, '')),
       ProfFee5 = (SELECT ifnull(sum(Amount), 0) FROM tbParsMultipleCompanyProfFee f WHERE f.IDNum = @IDNum AND f.AccountNum = ifnull(Account5, ''))
 WHERE IDNum = @IDNum;
UPDATE tbParsMultipleCompanyMaster
   SET Account1Amount = ifnull(HospBill1, 0) + ProfFee1, Account2Amount = ifnull(HospBill2, 0) + ProfFee2,
       Account3Amount = ifnull(HospBill3, 0) + ProfFee3, Account4Amount = ifnull(HospBill4, 0) + ProfFee4,
       Account5Amount = ifnull(HospBill5, 0) + ProfFee5
 WHERE IDNum = @IDNum;
WITH lines AS (SELECT ItemID, DrCr, Lgrp, Due FROM vwBillLines WHERE IDNum = @IDNum),
     doctors AS (SELECT DISTINCT ItemID FROM lines WHERE Lgrp = 'F' AND ItemID <> ''),
     owed AS (SELECT ifnull(sum(CASE WHEN (Lgrp = 'F' OR (Lgrp = 'S' AND DrCr = 'P') OR (DrCr = 'C' AND ItemID IN (SELECT ItemID FROM doctors)))
                                     THEN 0 ELSE Due END), 0) AS Hospital,
                     ifnull(sum(CASE WHEN NOT (Lgrp = 'F' OR (Lgrp = 'S' AND DrCr = 'P') OR (DrCr = 'C' AND ItemID IN (SELECT ItemID FROM doctors)))
                                     THEN 0 ELSE Due END), 0) AS Professional
                FROM lines)
UPDATE tbParsMultipleCompanyMaster
   SET HospBillPrimary = (SELECT Hospital FROM owed) - ifnull(HospBill1, 0) - ifnull(HospBill2, 0) - ifnull(HospBill3, 0)
                         - ifnull(HospBill4, 0) - ifnull(HospBill5, 0),
       ProfFeePrimary = (SELECT Professional FROM owed) - ProfFee1 - ProfFee2 - ProfFee3 - ProfFee4 - ProfFee5
 WHERE IDNum = @IDNum;
UPDATE tbParsMultipleCompanyMaster SET PrimaryAccountAmount = HospBillPrimary + ProfFeePrimary WHERE IDNum = @IDNum;
