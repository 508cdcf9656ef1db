-- The HMO's share of a bill worked once per stay: what each department leaves for the shares
-- (fn_ShareRooms) is read once for the stay, and each running figure (a department's earlier
-- lines, an account's earlier shares, the HMOs' earlier dues) is a running sum over the stay's
-- share lines in the order saved, so that reading one stay's shares costs its lines once and a
-- report's cost follows the stays it lists. What the views give does not change.
DROP VIEW vwBillHMOShares;
DROP VIEW vwBillHMOShareDue;
DROP VIEW vwBillHMOShareLines;

-- vwBillHMOShareLines: the stored shares in force (the window kind saved last), one row per stored
-- line and account (Slot 1 the primary, 2 the second HMO). A share never exceeds what the ledger
-- holds of its line (its revenue code, or its item when the share names one), the second HMO's
-- never what the primary leaves; a department's shares together (a doctor's fee per doctor) are
-- held within what it leaves for them (fn_ShareRooms), its lines in the order saved, the primary's
-- share of a line before the second HMO's. CreditedUnits: what the ledger already credited to the
-- account ('HM' credit lines under its own company's account; see upgrade 018). Ten-thousandths.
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
                          coalesce(C.RoomUnits, 0) - CASE WHEN C.Part = 'F' THEN C.DoctorBefore ELSE C.DepartmentBefore END)) AS Avail
          FROM (SELECT B.*,
                       coalesce(sum(B.PrimaryClaim + B.SecondaryClaim)
                                    OVER (PARTITION BY B.IDNum, B.Detailed, B.RevenueID ORDER BY B.LineID
                                          ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS DepartmentBefore,
                       coalesce(sum(B.PrimaryClaim + B.SecondaryClaim)
                                    OVER (PARTITION BY B.IDNum, B.Detailed, B.RevenueID, B.ItemID ORDER BY B.LineID
                                          ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS DoctorBefore
                  FROM (SELECT A.*, max(0, min(CAST(round(A.PrimaryAmount * 10000) AS INTEGER), A.ChargeUnits)) AS PrimaryClaim,
                               max(0, min(CAST(round(A.SecondaryAmount * 10000) AS INTEGER),
                                          A.ChargeUnits - max(0, min(CAST(round(A.PrimaryAmount * 10000) AS INTEGER), A.ChargeUnits))))
                                   AS SecondaryClaim
                          FROM (SELECT U.LineID, U.IDNum, U.RevenueID, U.ItemID, U.PrimaryAccount, U.SecondaryAccount,
                                       U.PrimaryAmount, U.SecondaryAmount, U.Detailed, U.Part, U.ChargeUnits, U.RoomUnits
                                  FROM (SELECT R.*,
                                               max(R.Room) OVER (PARTITION BY R.IDNum, R.RevenueID COLLATE TSQL, R.DoctorID COLLATE TSQL)
                                                   AS RoomUnits
                                          FROM (-- The stored shares in force, each with its department ...
                                                SELECT Q.LineID, Q.IDNum, Q.RevenueID, Q.ItemID, Q.PrimaryAccount, Q.SecondaryAccount,
                                                       Q.PrimaryAmount, Q.SecondaryAmount, Q.Detailed, Q.Part,
                                                       CASE Q.Part WHEN 'F' THEN Q.ItemID ELSE '' END AS DoctorID,
                                                       (SELECT coalesce(sum(CAST(round(L.Amount * 10000) AS INTEGER)), 0)
                                                          FROM tbBillDailyBill L
                                                         WHERE L.IDNum = Q.IDNum AND L.RevenueID = Q.RevenueID
                                                           AND (Q.ItemID = '' OR L.ItemID = Q.ItemID)
                                                           AND L.DrCr <> 'C' AND L.Lgrp <> 'S') AS ChargeUnits,
                                                       NULL AS Room
                                                  FROM (SELECT S.LineID, S.IDNum, S.RevenueID, S.ItemID, S.PrimaryAccount, S.SecondaryAccount,
                                                               S.PrimaryAmount, S.SecondaryAmount, S.Detailed,
                                                               CASE WHEN S.ItemID <> '' AND EXISTS (SELECT 1 FROM tbBillDailyBill F
                                                                                                     WHERE F.IDNum = S.IDNum AND F.Lgrp = 'F'
                                                                                                       AND F.ItemID = S.ItemID)
                                                                    THEN 'F' ELSE 'H' END AS Part
                                                          FROM tbBillHMOCharges S
                                                         WHERE S.Detailed = (SELECT X.Detailed FROM tbBillHMOCharges X
                                                                              WHERE X.IDNum = S.IDNum ORDER BY X.LineID DESC LIMIT 1)) Q
                                                UNION ALL
                                                -- ... and what each department of the stay leaves for them, read once per stay.
                                                SELECT NULL, s.IDNum, r.RevenueID, NULL, NULL, NULL, NULL, NULL, NULL, NULL, r.DoctorID,
                                                       NULL, r.RoomUnits
                                                  FROM (SELECT IDNum FROM tbBillHMOCharges GROUP BY IDNum) s
                                                 CROSS JOIN fn_ShareRooms(s.IDNum) r) R) U
                                 WHERE U.LineID IS NOT NULL) A) B) C) H
  JOIN (SELECT 1 AS Slot UNION ALL SELECT 2) k
    ON (k.Slot = 1 AND H.PrimaryAmount > 0) OR (k.Slot = 2 AND H.SecondaryAmount > 0);

-- vwBillHMOShareDue: what each account still owes on each of its lines: its credits set against its
-- shares line by line in the order saved, so that a share the ledger already credited is never
-- counted twice.
CREATE VIEW vwBillHMOShareDue AS
SELECT S.IDNum, S.Detailed, S.Slot, S.AccountNum, S.LineID, S.RevenueID, S.ItemID, S.Part, S.ChargeUnits, S.ShareUnits,
       S.CreditedUnits, max(0, min(S.ShareUnits, S.Running - S.CreditedUnits)) AS DueUnits
  FROM (SELECT L.*, sum(L.ShareUnits) OVER (PARTITION BY L.IDNum, L.Slot ORDER BY L.LineID ROWS UNBOUNDED PRECEDING) AS Running
          FROM vwBillHMOShareLines L) S;

-- vwBillHMOShares: per share line and account, its charges, the share, what the account was credited
-- in all and what it still owes on the line (Owed). What the HMOs owe together never exceeds what
-- the bill still owes (the ledger's balance): the primary's lines first, in the order saved.
CREATE VIEW vwBillHMOShares AS
SELECT IDNum, Detailed, Slot, AccountNum, LineID, RevenueID, ItemID, Part,
       CASE WHEN ChargeUnits % 10000 = 0 THEN ChargeUnits / 10000 ELSE ChargeUnits / 10000.0 END AS Charges,
       CASE WHEN ShareUnits % 10000 = 0 THEN ShareUnits / 10000 ELSE ShareUnits / 10000.0 END AS Share,
       CASE WHEN CreditedUnits % 10000 = 0 THEN CreditedUnits / 10000 ELSE CreditedUnits / 10000.0 END AS Credited,
       CASE WHEN OwedUnits % 10000 = 0 THEN OwedUnits / 10000 ELSE OwedUnits / 10000.0 END AS Owed
  FROM (SELECT D.*,
               max(0, min(D.DueUnits,
                          coalesce((SELECT sum(B.ChargeUnits - B.CreditUnits) FROM tbBillBalance B WHERE B.IDNum = D.IDNum), 0)
                          - D.DueBefore)) AS OwedUnits
          FROM (SELECT Y.*,
                       coalesce(sum(Y.DueUnits) OVER (PARTITION BY Y.IDNum ORDER BY Y.Slot, Y.LineID
                                                      ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS DueBefore
                  FROM vwBillHMOShareDue Y) D);
