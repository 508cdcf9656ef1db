-- What each ledger line is, stated once for every report, form and rule that reads the ledger:
--   'Sale'       a hospital charge (DrCr 'D', Lgrp 'H') or a doctor's fee with its VAT line (DrCr 'P',
--                Lgrp 'F'), each net of its adjustments;
--   'Refund'     what gives the patient's money back: the refund codes ('RV', '99') and every line a
--                refund voucher of the stay posts (its refund line and its offsetting line);
--   'Discount'   a discount or benefit (a credit of group 'D') and a doctor's share of a discount
--                ('FD', settled on his fee);
--   'VATExempt'  the VAT a discount or the VAT-exempt window exempted (credits 'VT', '95' to '98',
--                '1A', 'VE');
--   'PHIC'       PhilHealth's credit ('PC'); 'HMO' an HMO's or company's credit ('HM');
--   'Deposit'    a deposit applied ('DP'); 'Allocation' a deposit's or remittance's allocation and its
--                correction ('HM801', 'HA801'); 'Payment' every other settlement line (group 'S').
-- Due is what the line adds to the balance (a credit or a settlement takes from it). DiscountType
-- names the kind of discount a 'Discount' line belongs to: its own code, or for a doctor's share the
-- kind of the save it came with (the discount line of its reference, or the kind its basis records).
DROP VIEW IF EXISTS vwBillLineKinds;
CREATE VIEW vwBillLineKinds AS
SELECT b.TransID, b.PatientType, b.IDNum, b.HospNum, b.RefNum, b.RevenueID, b.ItemID, b.Description, b.Quantity,
       b.Amount, b.DrCr, b.Lgrp, b.UserID, b.TransDate, b.RoomID, b.AccountNum, b.PackageMarker, b.PackageID,
       CASE WHEN b.RevenueID IN ('RV', '99')
              OR EXISTS (SELECT 1 FROM tbBillRefundVoucher v WHERE v.VoucherNum = b.RefNum AND v.IDNum = b.IDNum) THEN 'Refund'
            WHEN (b.DrCr = 'D' AND b.Lgrp = 'H') OR (b.DrCr = 'P' AND b.Lgrp = 'F') THEN 'Sale'
            WHEN b.RevenueID = 'FD' THEN 'Discount'
            WHEN b.Lgrp = 'S' THEN CASE WHEN b.RevenueID = 'DP' THEN 'Deposit'
                                        WHEN b.RevenueID IN ('HM801', 'HA801') THEN 'Allocation'
                                        ELSE 'Payment' END
            WHEN b.RevenueID IN ('VT', '95', '96', '97', '98', '1A', 'VE') THEN 'VATExempt'
            WHEN b.RevenueID = 'PC' THEN 'PHIC'
            WHEN b.RevenueID = 'HM' THEN 'HMO'
            ELSE 'Discount' END AS Kind,
       CASE WHEN b.DrCr = 'C' OR b.Lgrp = 'S' THEN -b.Amount ELSE b.Amount END AS Due
  FROM tbBillDailyBill b;

-- The lines a stay is sold (what a discount, its VAT exemption, its recorded basis and PhilHealth's
-- actual charges are worked on): the 'Sale' lines of vwBillLineKinds.
DROP VIEW vwBillSaleLines;
CREATE VIEW vwBillSaleLines AS
SELECT k.TransID, k.PatientType, k.IDNum, k.RefNum, k.RevenueID, k.ItemID, k.Description, k.Quantity, k.Amount,
       k.DrCr, k.Lgrp, k.PackageMarker, k.PackageID
  FROM vwBillLineKinds k
 WHERE k.Kind = 'Sale';

-- The discount lines of a period's discount reports: every 'Discount' line of a discount kind, a
-- doctor's share ('FD') under the kind of the save it came with.
DROP VIEW IF EXISTS vwBillDiscountLines;
CREATE VIEW vwBillDiscountLines AS
SELECT k.TransID, k.PatientType, k.IDNum, k.HospNum, k.RefNum, k.RevenueID, k.ItemID, k.Description, k.Amount,
       k.TransDate,
       CASE WHEN k.RevenueID <> 'FD' THEN k.RevenueID
            ELSE coalesce((SELECT min(d.RevenueID) FROM vwBillLineKinds d
                            WHERE d.IDNum = k.IDNum AND d.RefNum = k.RefNum AND d.Kind = 'Discount' AND d.RevenueID <> 'FD'),
                          (SELECT min(s.DiscountType) FROM tbBillDiscountBasis s
                            WHERE s.IDNum = k.IDNum AND s.RefNum = k.RefNum), '') END AS DiscountType
  FROM vwBillLineKinds k
 WHERE k.Kind = 'Discount';

-- The discount details of every kind, one row per department of a save, whichever table keeps its
-- kind (the senior-citizen kind has its own): what it was worked on, the VAT it exempted and the
-- discount, on the day it was saved.
DROP VIEW IF EXISTS vwBillDiscountDetails;
CREATE VIEW vwBillDiscountDetails AS
SELECT IDNum, DiscountType, RevenueID, RefNum, Gross, VATExempt, Discount, UserID, TransDate FROM tbBillDiscountDetails
UNION ALL
SELECT IDNum, 'CF', RevenueID, RefNum, Gross, VATExempt, Discount, UserID, TransDate FROM tbBillSeniorDiscountDetails;
