-- vwBillLineKinds as upgrade 020 states it, the refund voucher of a line first looked up by its
-- number alone (the voucher number is the key): a statement that reads the kind of a line several
-- times (every sum of vwBillStayAmounts) looks the line up in the key's index, and works the stay's
-- own voucher only for a line whose number is a voucher's.
DROP VIEW IF EXISTS vwBillLineKinds;
CREATE VIEW vwBillLineKinds AS
SELECT b.TransID, b.PatientType, b.IDNum, b.HospNum, b.RefNum, b.RevenueID, b.ItemID, b.Description, b.Quantity,
       b.Amount, b.DrCr, b.Lgrp, b.UserID, b.TransDate, b.RoomID, b.AccountNum, b.PackageMarker, b.PackageID,
       CASE WHEN b.RevenueID IN ('RV', '99')
              OR (b.RefNum IN (SELECT VoucherNum FROM tbBillRefundVoucher)
                  AND EXISTS (SELECT 1 FROM tbBillRefundVoucher v WHERE v.VoucherNum = b.RefNum AND v.IDNum = b.IDNum)) THEN 'Refund'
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
