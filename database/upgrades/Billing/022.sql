-- A refund is never a hospital charge: the stay's lines take the kind of each line from
-- vwBillLineKinds, and what a refund voucher posts (its refund line and its offsetting line) is money
-- given back, a payment with its sign turned (Amount negated, Due as the ledger has it), so the
-- statements print it with the payments and the balance stays the ledger's.
DROP VIEW vwBillStayLines;

-- A stay's amounts from its ledger. Every line of tbBillDailyBill with the part of the bill it belongs
-- to and its kind:
--   Part 'F' (professional): a doctor's fee line, a payment on one (DrCr 'P', Lgrp 'S'), a credit
--   given to a doctor who has a fee line on the stay; DoctorID is then the doctor. Part 'H' (hospital):
--   every other line, DoctorID ''.
--   Kind: 'Gross' a charge or its adjustment; 'Discount' a discount, VAT or other credit, and a
--   doctor's share of a discount ('FD'); 'PHIC' a PhilHealth credit ('PC'); 'HMO' an HMO or company
--   credit ('HM'); 'Payment' a payment, an applied deposit, or a refund given back (what a refund
--   voucher posts, vwBillLineKinds: never a charge; Amount negated).
--   Due: what the line adds to the balance (a credit or settlement line reduces it, a refund adds).
CREATE VIEW vwBillStayLines AS
SELECT TransID, PatientType, IDNum, RefNum, RevenueID, ItemID, Description, Quantity,
       CASE WHEN LineKind = 'Refund' THEN -Amount ELSE Amount END AS Amount, DrCr, Lgrp,
       TransDate, PackageMarker, PackageID, Part,
       CASE WHEN Part = 'F' THEN ItemID ELSE '' END AS DoctorID,
       CASE WHEN LineKind = 'Refund' THEN 'Payment'
            WHEN RevenueID = 'FD' THEN 'Discount'
            WHEN Lgrp = 'S' THEN 'Payment'
            WHEN DrCr <> 'C' THEN 'Gross'
            WHEN RevenueID = 'PC' THEN 'PHIC'
            WHEN RevenueID = 'HM' THEN 'HMO'
            ELSE 'Discount' END AS Kind,
       Due
  FROM (SELECT L.TransID, L.PatientType, L.IDNum, L.RefNum, L.RevenueID, L.ItemID, L.Description, L.Quantity,
               L.Amount, L.DrCr, L.Lgrp, L.TransDate, L.PackageMarker, L.PackageID, L.Kind AS LineKind, L.Due,
               CASE WHEN L.Lgrp = 'F' OR (L.Lgrp = 'S' AND L.DrCr = 'P')
                      OR (L.DrCr = 'C' AND L.ItemID <> ''
                          AND EXISTS (SELECT 1 FROM tbBillDailyBill F
                                       WHERE F.IDNum = L.IDNum AND F.Lgrp = 'F' AND F.ItemID = L.ItemID))
                    THEN 'F' ELSE 'H' END AS Part
          FROM vwBillLineKinds L);
