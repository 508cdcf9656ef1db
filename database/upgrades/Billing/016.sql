-- The saves of each discount kind on a stay, and whether anything of each still stands. A save is
-- known by its reference ('D' + control number): the reference of a discount line of the kind, or
-- the one a senior citizen's or PWD's save recorded with what it was worked on (tbBillDiscountBasis),
-- so that a discount of doctors' fees alone, whose save posts no discount line, is a save too. A
-- save stands while any of its lines stands, less their reversals: its discount line, its doctors'
-- shares ('FD') or its VAT credits. The stale check, PhilHealth's actual charges and the next save's
-- reversal of what it replaces read it. A save known both ways is listed twice (one stay's rows are
-- read through its index that way).
CREATE VIEW vwBillDiscountSaves AS
SELECT s.IDNum, s.DiscountType, s.RefNum,
       CASE WHEN EXISTS (SELECT 1 FROM tbBillDailyBill l
                          WHERE l.IDNum = s.IDNum AND l.RefNum = s.RefNum
                            AND ((l.RevenueID = s.DiscountType AND l.DrCr = 'C') OR (l.RevenueID = 'FD' AND l.DrCr = 'P')
                                 OR (l.RevenueID IN ('VT', '95', '96', '97', '98', '1A') AND l.DrCr = 'C'))
                          GROUP BY l.RevenueID, l.ItemID, l.DrCr
                         HAVING SUM(l.Amount) <> 0) THEN 1 ELSE 0 END AS Standing
  FROM (SELECT IDNum, RevenueID AS DiscountType, RefNum FROM tbBillDailyBill WHERE DrCr = 'C' AND Quantity > 0 AND Amount >= 0
        UNION ALL
        SELECT IDNum, DiscountType, RefNum FROM tbBillDiscountBasis WHERE RefNum <> '') s;

-- The HMO/Comp shares follow the law's order: a department's shares are held within what its
-- discount (with the VAT exempted with it) and PhilHealth, estimated or credited, leave of its
-- charges (fn_ShareRoom), every account's together, its lines in the order they were saved, the
-- primary account's share of a line before the second HMO's. Each line still stays within what the
-- ledger holds of it.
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

-- A department's shares are held within what its discount and PhilHealth leave of its charges: the
-- rule reads the code tables and the PhilHealth estimate, so each connection makes it when it opens
-- (guards/hmo-shares.sql), as it makes the ledger's; it takes the place of the rule within the charges.
DROP TRIGGER trBillHMOShareWithinChargesAdded;
DROP TRIGGER trBillHMOShareWithinChargesChanged;
