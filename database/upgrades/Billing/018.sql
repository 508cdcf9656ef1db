-- An HMO's credit is its own company's: the 'HM' credit lines set against the primary account's
-- shares are those under its account (the one the shares name, or the bill's when they name none)
-- and those that name no account (every one but the second HMO's while neither names an account);
-- the second HMO's are those under the second HMO's account, as before. A credit under any other company (one the bill was under before its account changed) is
-- that company's, set against no other's shares: the statements and the LOA report show it as that
-- company's, on a row of its own.
DROP VIEW vwBillHMOShareLines;
CREATE VIEW vwBillHMOShareLines AS
SELECT H.IDNum, H.Detailed, k.Slot,
       CASE k.Slot WHEN 1 THEN H.PrimaryAccount ELSE H.SecondaryAccount END AS AccountNum,
       H.LineID, H.RevenueID, H.ItemID, H.Part, H.ChargeUnits,
       CASE k.Slot WHEN 1 THEN min(H.PrimaryClaim, H.Avail) ELSE max(0, min(H.SecondaryClaim, H.Avail - min(H.PrimaryClaim, H.Avail))) END
           AS ShareUnits,
       (SELECT coalesce(sum(CAST(round(L.Amount * 10000) AS INTEGER)), 0)
          FROM tbBillDailyBill L
         WHERE L.IDNum = H.IDNum AND L.RevenueID = 'HM' AND L.DrCr = 'C' AND L.Lgrp <> 'S'
           AND CASE k.Slot
                    WHEN 1 THEN NOT EXISTS (SELECT 1 FROM tbBillHMOCharges Z
                                             WHERE Z.IDNum = L.IDNum AND Z.SecondaryAccount <> ''
                                               AND Z.SecondaryAccount = L.AccountNum AND Z.SecondaryAccount <> H.PrimaryAccount)
                                AND (coalesce(L.AccountNum, '') = ''
                                     OR L.AccountNum = coalesce(nullif(H.PrimaryAccount, ''), fn_StayAccount(H.IDNum), L.AccountNum))
                    ELSE H.SecondaryAccount <> '' AND L.AccountNum = H.SecondaryAccount END) AS CreditedUnits
  FROM (SELECT C.*,
               max(0, min(C.PrimaryClaim + C.SecondaryClaim,
                          CAST(round(fn_ShareRoom(C.IDNum, C.RevenueID, CASE WHEN C.Part = 'F' THEN C.ItemID ELSE '' END) * 10000) AS INTEGER)
                          - coalesce((SELECT sum(max(0, min(E.P, E.Ch)) + max(0, min(E.S, E.Ch - max(0, min(E.P, E.Ch)))))
                                        FROM (SELECT CAST(round(X.PrimaryAmount * 10000) AS INTEGER) AS P,
                                                     CAST(round(X.SecondaryAmount * 10000) AS INTEGER) AS S,
                                                     (SELECT coalesce(sum(CAST(round(L.Amount * 10000) AS INTEGER)), 0)
                                                        FROM tbBillDailyBill L
                                                       WHERE L.IDNum = X.IDNum AND L.RevenueID = X.RevenueID
                                                         AND (X.ItemID = '' OR L.ItemID = X.ItemID)
                                                         AND L.DrCr <> 'C' AND L.Lgrp <> 'S') AS Ch
                                                FROM tbBillHMOCharges X
                                               WHERE X.IDNum = C.IDNum AND X.RevenueID = C.RevenueID AND X.Detailed = C.Detailed
                                                 AND X.LineID < C.LineID AND (C.Part = 'H' OR X.ItemID = C.ItemID)) E), 0))) AS Avail
          FROM (SELECT B.*, max(0, min(CAST(round(B.PrimaryAmount * 10000) AS INTEGER), B.ChargeUnits)) AS PrimaryClaim,
                       max(0, min(CAST(round(B.SecondaryAmount * 10000) AS INTEGER),
                                  B.ChargeUnits - max(0, min(CAST(round(B.PrimaryAmount * 10000) AS INTEGER), B.ChargeUnits)))) AS SecondaryClaim
                  FROM (SELECT S.*,
                               CASE WHEN S.ItemID <> '' AND EXISTS (SELECT 1 FROM tbBillDailyBill F
                                                                     WHERE F.IDNum = S.IDNum AND F.Lgrp = 'F' AND F.ItemID = S.ItemID)
                                    THEN 'F' ELSE 'H' END AS Part,
                               (SELECT coalesce(sum(CAST(round(L.Amount * 10000) AS INTEGER)), 0)
                                  FROM tbBillDailyBill L
                                 WHERE L.IDNum = S.IDNum AND L.RevenueID = S.RevenueID AND (S.ItemID = '' OR L.ItemID = S.ItemID)
                                   AND L.DrCr <> 'C' AND L.Lgrp <> 'S') AS ChargeUnits
                          FROM tbBillHMOCharges S
                         WHERE S.Detailed = (SELECT X.Detailed FROM tbBillHMOCharges X
                                              WHERE X.IDNum = S.IDNum ORDER BY X.LineID DESC LIMIT 1)) B) C) H
  JOIN (SELECT 1 AS Slot UNION ALL SELECT 2) k
    ON (k.Slot = 1 AND H.PrimaryAmount > 0) OR (k.Slot = 2 AND H.SecondaryAmount > 0);
