-- The HMO's share of a bill, the one reading every HMO statement, the second-HMO statement, the LOA
-- report and the share windows' totals take.
--
-- vwBillHMOShareLines: the stored shares in force, one row per stored line and account (Slot 1 the
-- primary account, 2 the second HMO; Detailed the window kind). In force are the shares of the window kind saved last (the
-- item window's, Detailed 1, or the group windows'): a bill keeps one set of shares. Charges are what
-- the ledger holds of the line (its revenue code, or its item when the share names one: charges
-- and their adjustments); a share never exceeds them, and the second HMO's never exceeds what the
-- primary leaves. Credited: what the ledger already credited to that account ('HM' credit lines; the
-- lines of the second HMO's account are its own, every other one the primary's). Amounts in
-- ten-thousandths of a peso (exact).
CREATE VIEW vwBillHMOShareLines AS
SELECT H.IDNum, H.Detailed, k.Slot,
       CASE k.Slot WHEN 1 THEN H.PrimaryAccount ELSE H.SecondaryAccount END AS AccountNum,
       H.LineID, H.RevenueID, H.ItemID, H.Part, H.ChargeUnits,
       CASE k.Slot WHEN 1 THEN H.PrimaryShare
                   ELSE max(0, min(CAST(round(H.SecondaryAmount * 10000) AS INTEGER), H.ChargeUnits - H.PrimaryShare)) END AS ShareUnits,
       (SELECT coalesce(sum(CAST(round(L.Amount * 10000) AS INTEGER)), 0)
          FROM tbBillDailyBill L
         WHERE L.IDNum = H.IDNum AND L.RevenueID = 'HM' AND L.DrCr = 'C' AND L.Lgrp <> 'S'
           AND CASE k.Slot
                    WHEN 1 THEN NOT EXISTS (SELECT 1 FROM tbBillHMOCharges Z
                                             WHERE Z.IDNum = L.IDNum AND Z.SecondaryAccount <> ''
                                               AND Z.SecondaryAccount = L.AccountNum AND Z.SecondaryAccount <> H.PrimaryAccount)
                    ELSE H.SecondaryAccount <> '' AND L.AccountNum = H.SecondaryAccount END) AS CreditedUnits
  FROM (SELECT C.*, max(0, min(CAST(round(C.PrimaryAmount * 10000) AS INTEGER), C.ChargeUnits)) AS PrimaryShare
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
                                      WHERE X.IDNum = S.IDNum ORDER BY X.LineID DESC LIMIT 1)) C) H
  JOIN (SELECT 1 AS Slot UNION ALL SELECT 2) k
    ON (k.Slot = 1 AND H.PrimaryAmount > 0) OR (k.Slot = 2 AND H.SecondaryAmount > 0);

-- vwBillHMOShareDue: what each account still owes on each of its lines: its credits are set against
-- its shares line by line in the order they were saved, so that a share the ledger already credited
-- is never counted twice.
CREATE VIEW vwBillHMOShareDue AS
SELECT S.*,
       max(0, min(S.ShareUnits,
                  (SELECT sum(Y.ShareUnits) FROM vwBillHMOShareLines Y
                    WHERE Y.IDNum = S.IDNum AND Y.Slot = S.Slot AND Y.LineID <= S.LineID) - S.CreditedUnits)) AS DueUnits
  FROM vwBillHMOShareLines S;

-- vwBillHMOShares: per share line and account, its charges, the share, what the account was credited
-- in all (the same on each of its lines) and what it still owes on the line (Owed). What the HMOs
-- owe together never exceeds what the bill still owes (the ledger's balance): the primary's lines
-- first, in the order saved. The Owed of an account, with what is left of the bill to the patient
-- (the Excess), makes up the ledger's balance.
CREATE VIEW vwBillHMOShares AS
SELECT IDNum, Detailed, Slot, AccountNum, LineID, RevenueID, ItemID, Part,
       CASE WHEN ChargeUnits % 10000 = 0 THEN ChargeUnits / 10000 ELSE ChargeUnits / 10000.0 END AS Charges,
       CASE WHEN ShareUnits % 10000 = 0 THEN ShareUnits / 10000 ELSE ShareUnits / 10000.0 END AS Share,
       CASE WHEN CreditedUnits % 10000 = 0 THEN CreditedUnits / 10000 ELSE CreditedUnits / 10000.0 END AS Credited,
       CASE WHEN OwedUnits % 10000 = 0 THEN OwedUnits / 10000 ELSE OwedUnits / 10000.0 END AS Owed
  FROM (SELECT D.*,
               max(0, min(D.DueUnits,
                          coalesce((SELECT sum(B.ChargeUnits - B.CreditUnits) FROM tbBillBalance B WHERE B.IDNum = D.IDNum), 0)
                          - coalesce((SELECT sum(Y.DueUnits) FROM vwBillHMOShareDue Y
                                       WHERE Y.IDNum = D.IDNum
                                         AND (Y.Slot < D.Slot OR (Y.Slot = D.Slot AND Y.LineID < D.LineID))), 0))) AS OwedUnits
          FROM vwBillHMOShareDue D);
