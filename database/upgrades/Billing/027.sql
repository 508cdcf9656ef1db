-- vwBillLineKinds as upgrade 024 states it, a refund voucher's lines being those it posts: its
-- refund line (the refund codes) and its offsetting line (its type's code, a charge line). Another
-- line of the stay under the voucher's number (a charge slip, an O.R. of that number) keeps its
-- own kind.
DROP VIEW IF EXISTS vwBillLineKinds;
CREATE VIEW vwBillLineKinds AS
SELECT b.TransID, b.PatientType, b.IDNum, b.HospNum, b.RefNum, b.RevenueID, b.ItemID, b.Description, b.Quantity,
       b.Amount, b.DrCr, b.Lgrp, b.UserID, b.TransDate, b.RoomID, b.AccountNum, b.PackageMarker, b.PackageID,
       CASE WHEN b.RevenueID IN ('RV', '99')
              OR (b.DrCr = 'D' AND b.RevenueID IN ('SP', 'CA', 'MT', 'DX') AND b.RefNum IN (SELECT VoucherNum FROM tbBillRefundVoucher)
                  AND EXISTS (SELECT 1 FROM tbBillRefundVoucher v
                               WHERE v.VoucherNum = b.RefNum AND v.IDNum = b.IDNum
                                 AND b.RevenueID = CASE v.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT'
                                                                     WHEN 'G' THEN 'DX' END)) THEN 'Refund'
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
