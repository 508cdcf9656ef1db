-- @IDNum VARCHAR(15)
-- @Rooms BIT = 0
-- RETURNS TABLE (Detailed INTEGER, Slot INTEGER, AccountNum VARCHAR(15) COLLATE TSQL, LineID INTEGER, RevenueID VARCHAR(5) COLLATE TSQL, ItemID VARCHAR(20) COLLATE TSQL, Part VARCHAR(1), ChargeUnits INTEGER, ShareUnits INTEGER, CreditedUnits INTEGER, DueUnits INTEGER, OwedUnits INTEGER, DiscountUnits INTEGER, PHICUnits INTEGER, DebitUnits INTEGER, EstimateUnits INTEGER)
-- One stay's HMO/Comp shares in force (the window kind saved last), one row per stored line and
-- account (Slot 1 the primary, 2 the second HMO), in ten-thousandths; vwBillHMOShareLines,
-- vwBillHMOShareDue and vwBillHMOShares read it per stay. A share never exceeds what the ledger holds
-- of its line (its revenue code, or its item when the share names one), the second HMO's never what
-- the primary leaves; a department's shares together (a doctor's fee per doctor) are held within what
-- it leaves for them (fn_ShareRooms, read once), its lines in the order saved, the primary's share of
-- a line before the second HMO's. CreditedUnits: what the ledger already credited to the account ('HM'
-- credit lines and remittances allocated to the stay under its own company's account: the primary's
-- those under the account its shares name, or the bill's when they name none; the second HMO's those
-- under its account).
-- A credit that names no account is the bill's account's (the stay's as it stands), set against no
-- other account's shares. DueUnits: what the account still owes on the line, its credits set against
-- its own shares (its slot and account) line by line in the order saved. OwedUnits: the same, what
-- the account owes whatever another payer paid: the patient's payments go against the patient's part.
-- With @Rooms 1 it also gives the rule it read, so that a reader of both works the rule once: one row
-- per department of fn_ShareRooms, Slot 0, its doctor in ItemID, with DiscountUnits and PHICUnits
-- and a hospital department's DebitUnits and EstimateUnits (NULL on the share lines).
WITH rooms AS MATERIALIZED (
    SELECT RevenueID, DoctorID, DiscountUnits, PHICUnits, RoomUnits, GrossUnits, DebitUnits, EstimateUnits FROM fn_ShareRooms(?1)
), saved AS MATERIALIZED (
    -- Read once. A line's charges are its department's or its doctor's under the code, as the rule
    -- read them (GrossUnits); only an item's own are looked up.
    SELECT S.*,
           CASE WHEN S.Part = 'H' AND S.ItemID <> ''
                THEN (SELECT coalesce(sum(CAST(round(L.Amount * 10000) AS INTEGER)), 0)
                        FROM tbBillDailyBill L
                       WHERE L.IDNum = ?1 AND L.RevenueID = S.RevenueID AND L.ItemID = S.ItemID AND L.DrCr <> 'C' AND L.Lgrp <> 'S')
                ELSE coalesce((SELECT r.GrossUnits FROM rooms r WHERE r.RevenueID = S.RevenueID AND r.DoctorID = S.ItemID), 0) END
               AS ChargeUnits
      FROM (SELECT S.LineID, S.Detailed, S.RevenueID, S.ItemID, S.PrimaryAccount, S.SecondaryAccount, S.PrimaryAmount, S.SecondaryAmount,
                   CASE WHEN S.ItemID <> '' AND EXISTS (SELECT 1 FROM rooms r WHERE r.DoctorID = S.ItemID) THEN 'F' ELSE 'H' END AS Part
              FROM tbBillHMOCharges S
             WHERE S.IDNum = ?1
               AND S.Detailed = (SELECT X.Detailed FROM tbBillHMOCharges X WHERE X.IDNum = ?1 ORDER BY X.LineID DESC LIMIT 1)) S
), claimed AS (
    SELECT A.*, max(0, min(CAST(round(A.PrimaryAmount * 10000) AS INTEGER), A.ChargeUnits)) AS PrimaryClaim,
           max(0, min(CAST(round(A.SecondaryAmount * 10000) AS INTEGER),
                      A.ChargeUnits - max(0, min(CAST(round(A.PrimaryAmount * 10000) AS INTEGER), A.ChargeUnits)))) AS SecondaryClaim,
           coalesce((SELECT r.RoomUnits FROM rooms r
                      WHERE r.RevenueID = A.RevenueID AND r.DoctorID = CASE A.Part WHEN 'F' THEN A.ItemID ELSE '' END), 0) AS RoomUnits
      FROM saved A
), available AS (
    -- What the department's earlier lines left of its room (a hospital department's lines all
    -- together, a doctor's his own).
    SELECT C.*,
           max(0, min(C.PrimaryClaim + C.SecondaryClaim,
                      C.RoomUnits - CASE WHEN C.Part = 'F' THEN C.DoctorBefore ELSE C.DepartmentBefore END)) AS Avail
      FROM (SELECT B.*,
                   coalesce(sum(B.PrimaryClaim + B.SecondaryClaim)
                                OVER (PARTITION BY B.RevenueID COLLATE TSQL ORDER BY B.LineID
                                      ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS DepartmentBefore,
                   coalesce(sum(B.PrimaryClaim + B.SecondaryClaim)
                                OVER (PARTITION BY B.RevenueID COLLATE TSQL, B.ItemID COLLATE TSQL ORDER BY B.LineID
                                      ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS DoctorBefore
              FROM claimed B) C
), slots AS (
    SELECT H.*, k.Slot, CASE k.Slot WHEN 1 THEN H.PrimaryAccount ELSE H.SecondaryAccount END COLLATE TSQL AS AccountNum
      FROM available H
      JOIN (SELECT 1 AS Slot UNION ALL SELECT 2) k
        ON (k.Slot = 1 AND H.PrimaryAmount > 0) OR (k.Slot = 2 AND H.SecondaryAmount > 0)
), credited AS MATERIALIZED (
    -- What the ledger credited each account the shares name, per slot, worked once per account: its
    -- 'HM' credits and its remittances allocated to the stay ('HM801', a correction 'HA801' less;
    -- one naming no account is the patient's deposit).
    SELECT A.Slot, A.AccountNum,
           (SELECT coalesce(sum(CAST(round(L.Amount * 10000) AS INTEGER)), 0)
              FROM tbBillDailyBill L
             WHERE L.IDNum = ?1 AND L.RevenueID IN ('HM', 'HM801', 'HA801')
               AND CASE L.RevenueID WHEN 'HM' THEN L.DrCr = 'C' AND L.Lgrp <> 'S' ELSE L.Lgrp = 'S' AND coalesce(L.AccountNum, '') <> '' END
               AND CASE A.Slot
                        WHEN 1 THEN NOT EXISTS (SELECT 1 FROM tbBillHMOCharges Z
                                                 WHERE Z.IDNum = L.IDNum AND Z.SecondaryAccount <> ''
                                                   AND Z.SecondaryAccount = L.AccountNum AND Z.SecondaryAccount <> A.AccountNum)
                                    AND (coalesce(nullif(A.AccountNum, ''), fn_StayAccount(?1), '') = ''
                                         OR coalesce(nullif(L.AccountNum, ''), fn_StayAccount(?1), '')
                                            = coalesce(nullif(A.AccountNum, ''), fn_StayAccount(?1), ''))
                        ELSE A.AccountNum <> '' AND L.AccountNum = A.AccountNum END) AS Units
      FROM (SELECT DISTINCT Slot, AccountNum FROM slots) A
), shares AS (
    SELECT H.Detailed, H.Slot, H.AccountNum, H.LineID, H.RevenueID, H.ItemID, H.Part, H.ChargeUnits,
           CASE H.Slot WHEN 1 THEN min(H.PrimaryClaim, H.Avail) ELSE max(0, min(H.SecondaryClaim, H.Avail - min(H.PrimaryClaim, H.Avail))) END
               AS ShareUnits,
           C.Units AS CreditedUnits
      FROM slots H
      JOIN credited C ON C.Slot = H.Slot AND C.AccountNum = H.AccountNum
), due AS (
    SELECT S.*, max(0, min(S.ShareUnits, sum(S.ShareUnits) OVER (PARTITION BY S.Slot, S.AccountNum ORDER BY S.LineID ROWS UNBOUNDED PRECEDING)
                                         - S.CreditedUnits)) AS DueUnits
      FROM shares S
)
SELECT D.Detailed, D.Slot, D.AccountNum, D.LineID, D.RevenueID, D.ItemID, D.Part, D.ChargeUnits, D.ShareUnits, D.CreditedUnits, D.DueUnits,
       D.DueUnits AS OwedUnits,
       NULL AS DiscountUnits, NULL AS PHICUnits, NULL AS DebitUnits, NULL AS EstimateUnits
  FROM due D
UNION ALL
SELECT NULL, 0, NULL, NULL, R.RevenueID, R.DoctorID, NULL, NULL, NULL, NULL, NULL, NULL, R.DiscountUnits, R.PHICUnits, R.DebitUnits, R.EstimateUnits
  FROM rooms R
 WHERE ?2 = 1
