-- vwBillLineKinds carries the doctor who requested a line, so a report of the doctors' requests reads
-- a line's kind and its doctor from the ledger's day index alone, never the table row beside it.
-- Made again whole; runs again without harm.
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
       CASE WHEN b.DrCr = 'C' OR b.Lgrp = 'S' THEN -b.Amount ELSE b.Amount END AS Due
  FROM tbBillDailyBill b;
