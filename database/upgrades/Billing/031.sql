-- What a closed bill's statements read of the revenue codes (the department's name, its PhilHealth
-- benefit category, whether its charges bear VAT) as the codes stood when the bill closed: kept for
-- each code of the stay's lines in the close's transaction (database/guards/closed-bill-records.sql)
-- and read through fn_StayRevenueCodes, so a code changed for the open bills leaves a closed bill's
-- statements as they printed. A recall lets it go. The stays closed before this upgrade keep theirs
-- from the codes as they stand (closed-revenue-codes.attached.sql).
CREATE TABLE IF NOT EXISTS tbBillClosedRevenueCode (
    IDNum        VARCHAR(15) COLLATE TSQL NOT NULL,
    RevenueID    VARCHAR(5)  COLLATE TSQL NOT NULL,
    Revenue      VARCHAR(60) COLLATE TSQL NOT NULL,
    MedicareType VARCHAR(1)  COLLATE TSQL NOT NULL DEFAULT '',
    IsVATable    BIT         NOT NULL DEFAULT 1,
    PRIMARY KEY (IDNum, RevenueID)
);
INSERT OR IGNORE INTO tbBillUpgradeStep (Step) VALUES ('closed-revenue-codes.attached');
