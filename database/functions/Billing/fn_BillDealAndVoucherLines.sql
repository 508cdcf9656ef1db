-- @IDNum VARCHAR(15)
-- RETURNS TABLE (RevenueID VARCHAR(5) COLLATE TSQL, ItemID VARCHAR(20) COLLATE TSQL, DrCr VARCHAR(1) COLLATE TSQL, Lgrp VARCHAR(1) COLLATE TSQL, PackageMarker VARCHAR(2) COLLATE TSQL, Units INTEGER, Dealt INTEGER, Voucher INTEGER)
-- The few lines of a stay that its package deal counts (tbPackage_Transaction: the line's code, item
-- and document number) or that a refund voucher of the stay gives back (its number), each once, in
-- ten-thousandths: Dealt and Voucher say which. A reader that groups the stay's lines by their columns
-- alone (fn_ShareRooms, fn_PHICActualCharges) moves these to their kind. They are found from the
-- deal's rows and the vouchers, not by looking up every line: the document number is not used as the
-- index there, since many lines may share one.
WITH dealt AS MATERIALIZED (
    SELECT DISTINCT RevenueID, ItemID, RefNum FROM Billing.tbPackage_Transaction WHERE IDNum = ?1 AND RevenueID <> ''
), vouchers AS MATERIALIZED (
    SELECT DISTINCT VoucherNum FROM Billing.tbBillRefundVoucher WHERE IDNum = ?1
)
SELECT b.RevenueID, b.ItemID, b.DrCr, b.Lgrp, b.PackageMarker, CAST(round(b.Amount * 10000) AS INTEGER) AS Units,
       (b.RevenueID, b.ItemID, b.RefNum) IN (SELECT RevenueID, ItemID, RefNum FROM dealt) AS Dealt,
       b.RefNum IN (SELECT VoucherNum FROM vouchers) AS Voucher
  FROM Billing.tbBillDailyBill b
 WHERE b.TransID IN (SELECT x.TransID FROM dealt d JOIN Billing.tbBillDailyBill x
                               ON x.IDNum = ?1 AND x.RevenueID = d.RevenueID AND x.ItemID = d.ItemID AND +x.RefNum = d.RefNum
                     UNION
                     SELECT x.TransID FROM vouchers v JOIN Billing.tbBillDailyBill x ON x.RefNum = v.VoucherNum AND x.IDNum = ?1)
