-- @IDNum VARCHAR(15)
-- RETURNS TABLE (RevenueID VARCHAR(5) COLLATE TSQL, ItemID VARCHAR(20) COLLATE TSQL, DrCr VARCHAR(1) COLLATE TSQL, Lgrp VARCHAR(1) COLLATE TSQL, PackageMarker VARCHAR(2) COLLATE TSQL, Units INTEGER, Dealt INTEGER, Voucher INTEGER)
-- The few lines of a stay that its package deal counts (tbPackage_Transaction: the line's code, item
-- and document number) or that a refund voucher posted (under its number, its refund line and its
-- type's offsetting line: a voucher of the stay, or of a visit consolidated into it whose lines its
-- consolidation records bring here), each once, in ten-thousandths: Dealt and Voucher say which. A
-- reader that groups the stay's lines by their columns alone (fn_ShareRooms, fn_PHICActualCharges)
-- moves these to their kind. They are found from the deal's rows and the vouchers, not by looking up
-- every line: the document number is not used as the index there, since many lines may share one.
SELECT b.RevenueID, b.ItemID, b.DrCr, b.Lgrp, b.PackageMarker, CAST(round(b.Amount * 10000) AS INTEGER) AS Units,
       EXISTS (SELECT 1 FROM Billing.tbPackage_Transaction t
                WHERE t.IDNum = ?1 AND t.RevenueID <> '' AND t.RevenueID = b.RevenueID AND t.ItemID = b.ItemID AND t.RefNum = b.RefNum) AS Dealt,
       EXISTS (SELECT 1 FROM Billing.vwBillVoucherLines w WHERE w.VoucherNum = b.RefNum AND w.TransID = b.TransID) AS Voucher
  FROM Billing.tbBillDailyBill b
 WHERE b.TransID IN (SELECT x.TransID
                       FROM Billing.tbPackage_Transaction t
                       JOIN Billing.tbBillDailyBill x ON x.IDNum = ?1 AND x.RevenueID = t.RevenueID AND x.ItemID = t.ItemID AND +x.RefNum = t.RefNum
                      WHERE t.IDNum = ?1 AND t.RevenueID <> ''
                     UNION ALL
                     SELECT w.TransID FROM Billing.vwBillVoucherLines w WHERE w.VoucherIDNum = ?1 AND w.IDNum = ?1
                     UNION ALL
                     SELECT w.TransID
                       FROM Patient_Data.tbOutPatient o
                       JOIN Billing.vwBillVoucherLines w ON w.VoucherIDNum = o.IDNum AND w.IDNum = ?1
                      WHERE o.AdmNum = ?1)
