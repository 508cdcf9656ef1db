-- A ledger line with the rules its readers share, stated here once:
--   HospitalSale  a hospital charge (DrCr 'D', Lgrp 'H');
--   DoctorSale    a doctor's fee or its VAT line (DrCr 'P', Lgrp 'F');
--   Sale          either of the two;
--   Settles       a credit or a settlement line (DrCr 'C', or Lgrp 'S'): it takes from the balance;
--   Due           what the line adds to the balance;
--   VatExemptCode a code of the VAT a discount exempts ('VT', '95' to '98', '1A'; its credits).
-- A plain view: the engine puts each expression in its reader's statement, as it was written there.
-- A reader tests a flag in its WHERE; a flag tested in a CASE costs the engine more than the test
-- written out, so vwBillLineKinds, which every save's kept balance reads line by line, writes out
-- its kind's tests (the sale, the VAT codes with 'VE') and reads Due from here; vwBillSaleLines
-- carries HospitalSale, vwBillVoucherLines Due.
-- Made again whole; runs again without harm.
DROP VIEW IF EXISTS vwBillLines;
CREATE VIEW vwBillLines AS
SELECT b.*,
       b.DrCr = 'D' AND b.Lgrp = 'H' AS HospitalSale,
       b.DrCr = 'P' AND b.Lgrp = 'F' AS DoctorSale,
       (b.DrCr = 'D' AND b.Lgrp = 'H') OR (b.DrCr = 'P' AND b.Lgrp = 'F') AS Sale,
       b.DrCr = 'C' OR b.Lgrp = 'S' AS Settles,
       CASE WHEN b.DrCr = 'C' OR b.Lgrp = 'S' THEN -b.Amount ELSE b.Amount END AS Due,
       b.RevenueID IN ('VT', '95', '96', '97', '98', '1A') AS VatExemptCode
  FROM tbBillDailyBill b;

-- TakesBack: the voucher's offsetting line (a refund code's line is its refund line). A voucher of a
-- type the table does not name posted no offsetting line.
DROP VIEW IF EXISTS vwBillVoucherLines;
CREATE VIEW vwBillVoucherLines AS
SELECT b.TransID, b.IDNum, b.PatientType, b.RevenueID, b.Amount, b.DrCr, b.Lgrp, b.Due,
       v.VoucherNum, v.IDNum AS VoucherIDNum, v.RefundType,
       coalesce(b.RevenueID = t.OffsetCode, 0) AND b.RevenueID NOT IN (SELECT RefundCode FROM tbBillRefundVoucherType) AS TakesBack
  FROM tbBillRefundVoucher v
  LEFT JOIN tbBillRefundVoucherType t ON t.RefundType = v.RefundType
  JOIN vwBillLines b ON b.RefNum = v.VoucherNum
 WHERE b.DrCr = 'D'
   AND (b.RevenueID = t.OffsetCode OR b.RevenueID IN (SELECT RefundCode FROM tbBillRefundVoucherType))
   AND (b.IDNum = v.IDNum
        OR EXISTS (SELECT 1 FROM tbBillConsolidationLine c WHERE c.TransID = b.TransID AND c.OPDNum = v.IDNum));

DROP VIEW IF EXISTS vwBillLineKinds;
CREATE VIEW vwBillLineKinds AS
SELECT b.TransID, b.PatientType, b.IDNum, b.HospNum, b.RefNum, b.RevenueID, b.ItemID, b.Description, b.Quantity,
       b.Amount, b.DrCr, b.Lgrp, b.UserID, b.TransDate, b.RoomID, b.AccountNum, b.PackageMarker, b.PackageID,
       b.RequestDocID,
       CASE WHEN b.RevenueID IN (SELECT RefundCode FROM tbBillRefundVoucherType)
              OR (b.DrCr = 'D' AND b.RefNum IN (SELECT VoucherNum FROM tbBillRefundVoucher)
                  AND EXISTS (SELECT 1 FROM vwBillVoucherLines w WHERE w.TransID = b.TransID AND w.TakesBack)) THEN 'Refund'
            WHEN (b.DrCr = 'D' AND b.Lgrp = 'H') OR (b.DrCr = 'P' AND b.Lgrp = 'F') THEN 'Sale'
            WHEN b.RevenueID = 'FD' THEN 'Discount'
            WHEN b.Lgrp = 'S' THEN CASE WHEN b.RevenueID = 'DP' THEN 'Deposit'
                                        WHEN b.RevenueID IN ('HM801', 'HA801') THEN 'Allocation'
                                        ELSE 'Payment' END
            WHEN b.RevenueID IN ('VT', '95', '96', '97', '98', '1A', 'VE') THEN 'VATExempt'
            WHEN b.RevenueID = 'PC' THEN 'PHIC'
            WHEN b.RevenueID = 'HM' THEN 'HMO'
            ELSE 'Discount' END AS Kind,
       b.Due, b.HospitalSale
  FROM vwBillLines b;

DROP VIEW IF EXISTS vwBillSaleLines;
CREATE VIEW vwBillSaleLines AS
SELECT k.TransID, k.PatientType, k.IDNum, k.RefNum, k.RevenueID, k.ItemID, k.Description, k.Quantity, k.Amount,
       k.DrCr, k.Lgrp, k.PackageMarker, k.PackageID, k.HospitalSale
  FROM vwBillLineKinds k
 WHERE k.Kind = 'Sale';

-- Credits and payments of the statement (the ledger's lines that are not charges), by patient type.
DROP VIEW IF EXISTS BillingOthersSOA;
CREATE VIEW BillingOthersSOA AS
    SELECT TransID, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, Lgrp,
           UserID, TransDate, AccountNum
      FROM vwBillLines
     WHERE PatientType = 'I' AND Settles;
DROP VIEW IF EXISTS OPBillingOthersSOA;
CREATE VIEW OPBillingOthersSOA AS
    SELECT TransID, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, Lgrp,
           UserID, TransDate, AccountNum
      FROM vwBillLines
     WHERE PatientType = 'O' AND Settles;

-- The saves of each discount kind on a stay, and whether anything of each still stands: its
-- discount line, its doctors' shares ('FD') or its VAT credits, less their reversals (as 016).
DROP VIEW IF EXISTS vwBillDiscountSaves;
CREATE VIEW vwBillDiscountSaves AS
SELECT s.IDNum, s.DiscountType, s.RefNum,
       CASE WHEN EXISTS (SELECT 1 FROM vwBillLines l
                          WHERE l.IDNum = s.IDNum AND l.RefNum = s.RefNum
                            AND ((l.RevenueID = s.DiscountType AND l.DrCr = 'C') OR (l.RevenueID = 'FD' AND l.DrCr = 'P')
                                 OR (l.VatExemptCode AND l.DrCr = 'C'))
                          GROUP BY l.RevenueID, l.ItemID, l.DrCr
                         HAVING SUM(l.Amount) <> 0) THEN 1 ELSE 0 END AS Standing
  FROM (SELECT IDNum, RevenueID AS DiscountType, RefNum FROM tbBillDailyBill WHERE DrCr = 'C' AND Quantity > 0 AND Amount >= 0
        UNION ALL
        SELECT IDNum, DiscountType, RefNum FROM tbBillDiscountBasis WHERE RefNum <> '') s;
