-- The doctor-fee items of a bill charged to one account: Code (the item), Description (the
-- doctor), Amount and the item's whole fee. A partition account of the stored split lists what was
-- placed under it; any other account (the primary) lists each item less all that was placed under
-- the partitions. An item's fee is its fee lines, VAT included, less the credits on them.
-- @IDNum VARCHAR(15)
-- @AccountNum VARCHAR(15)
WITH master AS (SELECT * FROM tbParsMultipleCompanyMaster WHERE IDNum = @IDNum),
     partition AS (SELECT 1 AS Hit FROM master
                    WHERE @AccountNum <> '' AND @AccountNum IN (ifnull(Account1, ''), ifnull(Account2, ''), ifnull(Account3, ''),
                                                                ifnull(Account4, ''), ifnull(Account5, ''))),
     items AS (SELECT ItemID, sum(CASE WHEN DrCr = 'C' THEN -Amount ELSE Amount END) AS Fee
                 FROM tbBillDailyBill
                WHERE IDNum = @IDNum AND Lgrp = 'F' AND ItemID <> ''
                GROUP BY ItemID),
     placed AS (SELECT ItemID, sum(Amount) AS Placed, sum(CASE WHEN AccountNum = @AccountNum THEN Amount ELSE 0 END) AS Mine
                  FROM tbParsMultipleCompanyProfFee
                 WHERE IDNum = @IDNum
                 GROUP BY ItemID),
     lines AS (SELECT i.ItemID,
                      CASE WHEN EXISTS (SELECT 1 FROM partition) THEN ifnull(p.Mine, 0) ELSE i.Fee - ifnull(p.Placed, 0) END AS Amount,
                      i.Fee
                 FROM items i LEFT JOIN placed p ON p.ItemID = i.ItemID)
SELECT l.ItemID AS Code,
       ifnull(rtrim(d.LastName || ', ' || d.FirstName || ' ' || d.MiddleName), l.ItemID) AS Description,
       l.Amount AS Amount, l.Fee AS ItemFee
  FROM lines l LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = l.ItemID
 WHERE l.Amount > 0
 ORDER BY l.ItemID;
