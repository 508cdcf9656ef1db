-- notices: the specification of a special procedure or material charged, one per admission or
-- visit, reference, revenue code and request number (empty when the charge has none).
CREATE TABLE tbBillSpecialProcedure (
    IDNum         VARCHAR(15)  COLLATE TSQL NOT NULL,
    RefNum        VARCHAR(20)  COLLATE TSQL NOT NULL,
    RevenueID     VARCHAR(5)   COLLATE TSQL NOT NULL,
    RequestNum    VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '',
    Specification VARCHAR(100) COLLATE TSQL NOT NULL DEFAULT '',
    Amount        MONEY        NOT NULL DEFAULT 0,
    TransDate     DATETIME     NOT NULL,
    PRIMARY KEY (IDNum, RefNum, RevenueID, RequestNum)
);

-- refund vouchers: the voucher's refund type letter, doctor, withholding tax, recipient and the
-- recipient's relationship to the patient (Amount is the refunded amount).
ALTER TABLE tbBillRefundVoucher ADD COLUMN RefundType VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbBillRefundVoucher ADD COLUMN DoctorCode VARCHAR(15) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbBillRefundVoucher ADD COLUMN WithHoldingTax MONEY NOT NULL DEFAULT 0;
ALTER TABLE tbBillRefundVoucher ADD COLUMN Recipient VARCHAR(30) COLLATE TSQL NOT NULL DEFAULT '';
ALTER TABLE tbBillRefundVoucher ADD COLUMN Relationship VARCHAR(30) COLLATE TSQL NOT NULL DEFAULT '';
