-- The lines a stay is sold: its hospital charges (DrCr 'D', Lgrp 'H') and its doctors' fees with
-- their VAT lines (DrCr 'P', Lgrp 'F'), each net of its adjustments. A refund is not a sale: the
-- refund codes ('RV', '99') and every line a refund voucher of the stay posts (its refund line and
-- its offsetting line) give the patient's money back. What a discount, its VAT exemption, its
-- recorded basis and PhilHealth's actual charges are worked on.
CREATE VIEW vwBillSaleLines AS
SELECT b.TransID, b.PatientType, b.IDNum, b.RefNum, b.RevenueID, b.ItemID, b.Description, b.Quantity, b.Amount,
       b.DrCr, b.Lgrp, b.PackageMarker, b.PackageID
  FROM tbBillDailyBill b
 WHERE ((b.DrCr = 'D' AND b.Lgrp = 'H') OR (b.DrCr = 'P' AND b.Lgrp = 'F'))
   AND b.RevenueID NOT IN ('RV', '99')
   AND NOT EXISTS (SELECT 1 FROM tbBillRefundVoucher v WHERE v.VoucherNum = b.RefNum AND v.IDNum = b.IDNum);

-- What a senior citizen's or PWD's discount save was worked on, per code, item and doctor: the net
-- of the stay's sale lines (vwBillSaleLines) under each, in ten-thousandths, those that net to
-- nothing left out. A basis recorded before (ByLine 0) is compared as it was recorded: its lines
-- counted and summed.
ALTER TABLE tbBillDiscountBasis ADD COLUMN ByLine BIT NOT NULL DEFAULT 0;
CREATE TABLE tbBillDiscountBasisLine (
    BasisID   INTEGER     NOT NULL,
    DrCr      VARCHAR(1)  COLLATE TSQL NOT NULL,
    RevenueID VARCHAR(5)  COLLATE TSQL NOT NULL,
    ItemID    VARCHAR(20) COLLATE TSQL NOT NULL,
    Units     INTEGER     NOT NULL,
    PRIMARY KEY (BasisID, DrCr, RevenueID, ItemID)
);
