-- A refund voucher's number is used once: a voucher removed (one without lines: a voucher with
-- lines is not removed) leaves its number here, and no voucher is stored under it again
-- (database/guards/refunds-and-promises.sql). The numbers of the series that refund lines of the
-- ledger still carry without a voucher are of vouchers removed before this upgrade.
CREATE TABLE IF NOT EXISTS tbBillRefundVoucherRemoved (
    VoucherNum VARCHAR(20) COLLATE TSQL NOT NULL PRIMARY KEY
);
INSERT INTO tbBillRefundVoucherRemoved (VoucherNum)
SELECT DISTINCT d.RefNum
  FROM tbBillDailyBill d
 WHERE d.RevenueID IN ('RV', '99') AND length(d.RefNum) >= 9 AND d.RefNum GLOB '*B'
   AND substr(d.RefNum, 1, length(d.RefNum) - 1) NOT GLOB '*[^0-9]*'
   AND NOT EXISTS (SELECT 1 FROM tbBillRefundVoucher v WHERE v.VoucherNum = d.RefNum)
   AND NOT EXISTS (SELECT 1 FROM tbBillRefundVoucherRemoved r WHERE r.VoucherNum = d.RefNum);
CREATE TRIGGER IF NOT EXISTS trBillRefundVoucherNumberKept AFTER DELETE ON tbBillRefundVoucher
WHEN NOT EXISTS (SELECT 1 FROM tbBillRefundVoucherRemoved r WHERE r.VoucherNum = OLD.VoucherNum)
BEGIN
    INSERT INTO tbBillRefundVoucherRemoved (VoucherNum) VALUES (OLD.VoucherNum);
END;
CREATE TRIGGER IF NOT EXISTS trBillRefundVoucherRemovedKept BEFORE UPDATE ON tbBillRefundVoucherRemoved
BEGIN
    SELECT RAISE(ABORT, 'A removed refund voucher''s number is kept: a voucher number is used once.');
END;
CREATE TRIGGER IF NOT EXISTS trBillRefundVoucherRemovedStays BEFORE DELETE ON tbBillRefundVoucherRemoved
BEGIN
    SELECT RAISE(ABORT, 'A removed refund voucher''s number is kept: a voucher number is used once.');
END;

-- An allocation names the deposit it was taken from, and once its settlement line stands in the
-- ledger (a line of its stay under the deposit's O.R. number) the two are one fact: of such an
-- allocation who made it and when may be corrected; its deposit, stay and amount stay as allocated,
-- and it is not removed while the line stands.
CREATE TRIGGER IF NOT EXISTS trBillAllocationNamesItsDeposit BEFORE INSERT ON tbBillDepositAllocation
WHEN NOT EXISTS (SELECT 1 FROM tbBillDeposit d WHERE d.DepositID = NEW.DepositID)
BEGIN
    SELECT RAISE(ABORT, 'The allocation names no deposit on file: an allocation is taken from a deposit.');
END;
CREATE TRIGGER IF NOT EXISTS trBillAllocationKeepsItsDeposit BEFORE UPDATE OF DepositID, IDNum, Amount ON tbBillDepositAllocation
WHEN NEW.DepositID IS NOT OLD.DepositID OR NEW.IDNum IS NOT OLD.IDNum COLLATE BINARY OR NEW.Amount IS NOT OLD.Amount
BEGIN
    SELECT RAISE(ABORT, 'The allocation''s line stands in the ledger: its deposit, stay and amount stay as allocated.')
     WHERE EXISTS (SELECT 1 FROM tbBillDeposit d JOIN tbBillDailyBill b ON b.IDNum = OLD.IDNum AND +b.RefNum = d.RefNum
                    WHERE d.DepositID = OLD.DepositID AND b.Lgrp = 'S');
    SELECT RAISE(ABORT, 'The allocation names no deposit on file: an allocation is taken from a deposit.')
     WHERE NOT EXISTS (SELECT 1 FROM tbBillDeposit d WHERE d.DepositID = NEW.DepositID);
END;
CREATE TRIGGER IF NOT EXISTS trBillAllocationStays BEFORE DELETE ON tbBillDepositAllocation
WHEN EXISTS (SELECT 1 FROM tbBillDeposit d JOIN tbBillDailyBill b ON b.IDNum = OLD.IDNum AND +b.RefNum = d.RefNum
              WHERE d.DepositID = OLD.DepositID AND b.Lgrp = 'S')
BEGIN
    SELECT RAISE(ABORT, 'The allocation''s line stands in the ledger: it is not removed.');
END;

-- A certificate is saved again under its number for the stay and of the kind it was issued for:
-- another stay takes a certificate of its own.
CREATE TRIGGER IF NOT EXISTS trBillCertificateKeepsItsStay BEFORE UPDATE OF IDNum, ReportType ON tbBillProcCert
WHEN NEW.IDNum IS NOT OLD.IDNum COLLATE BINARY OR NEW.ReportType IS NOT OLD.ReportType
BEGIN
    SELECT RAISE(ABORT, 'The certificate was issued for another stay or of another kind: save a new certificate.');
END;

-- Every counter of the engine starts above every number still named: a deposit removed before its
-- allocations were held (upgrade 030) may still be named by an allocation, and the next deposit
-- must not take its number. Each counted table with the records that name its rows.
INSERT INTO sqlite_sequence (name, seq)
SELECT t.name, 0
  FROM (SELECT 'tbBillDailyBill' AS name UNION ALL SELECT 'tbBillDeposit' UNION ALL SELECT 'tbBillDepositAllocation'
        UNION ALL SELECT 'tbBillDiscountBasis' UNION ALL SELECT 'tbBillUpgradeLog') t
 WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence s WHERE s.name = t.name);
UPDATE sqlite_sequence
   SET seq = max(seq, coalesce((SELECT max(TransID) FROM tbBillDailyBill), 0),
                 coalesce((SELECT max(TransID) FROM tbBillConsolidationLine), 0))
 WHERE name = 'tbBillDailyBill';
UPDATE sqlite_sequence
   SET seq = max(seq, coalesce((SELECT max(DepositID) FROM tbBillDeposit), 0),
                 coalesce((SELECT max(DepositID) FROM tbBillDepositAllocation), 0))
 WHERE name = 'tbBillDeposit';
UPDATE sqlite_sequence
   SET seq = max(seq, coalesce((SELECT max(AllocationID) FROM tbBillDepositAllocation), 0))
 WHERE name = 'tbBillDepositAllocation';
UPDATE sqlite_sequence
   SET seq = max(seq, coalesce((SELECT max(BasisID) FROM tbBillDiscountBasis), 0),
                 coalesce((SELECT max(BasisID) FROM tbBillDiscountBasisLine), 0),
                 coalesce((SELECT max(BasisID) FROM tbBillDiscountBasisAccount), 0))
 WHERE name = 'tbBillDiscountBasis';
UPDATE sqlite_sequence
   SET seq = max(seq, coalesce((SELECT max(LogID) FROM tbBillUpgradeLog), 0))
 WHERE name = 'tbBillUpgradeLog';
-- So the refund voucher series: past every voucher number stored or removed.
UPDATE tbBillRefundVoucherNumber
   SET LastRVNum = (SELECT max(CAST(substr(n, 1, length(n) - 1) AS INTEGER))
                      FROM (SELECT VoucherNum AS n FROM tbBillRefundVoucher UNION ALL SELECT VoucherNum FROM tbBillRefundVoucherRemoved)
                     WHERE length(n) >= 9 AND n GLOB '*B' AND substr(n, 1, length(n) - 1) NOT GLOB '*[^0-9]*')
 WHERE coalesce(LastRVNum, 0) < (SELECT max(CAST(substr(n, 1, length(n) - 1) AS INTEGER))
                                   FROM (SELECT VoucherNum AS n FROM tbBillRefundVoucher UNION ALL SELECT VoucherNum FROM tbBillRefundVoucherRemoved)
                                  WHERE length(n) >= 9 AND n GLOB '*B' AND substr(n, 1, length(n) - 1) NOT GLOB '*[^0-9]*');
