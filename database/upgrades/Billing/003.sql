-- In-patient account confirmation: whether the auditor confirmed a charge line (NULL: never ticked
-- nor cleared); ConfirmedBy and ConfirmDate say who changed it last and when.
ALTER TABLE tbBillDailyBill ADD COLUMN Confirmed BIT;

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
