-- In-patient screen: adjustments of a bill's split over the company accounts, and the operating
-- room's approval slips (scheduled operations) of an admission.
CREATE TABLE tbParsMultipleAdjustment (
    IDNum         VARCHAR(15) COLLATE TSQL NOT NULL PRIMARY KEY,
    PrimaryAmount MONEY,
    Amount1 MONEY, Amount2 MONEY, Amount3 MONEY, Amount4 MONEY, Amount5 MONEY,
    UserID        VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT '',
    TransDate     DATETIME
);

CREATE TABLE tbBillORApprovalSlip (
    TransNum         VARCHAR(15)  COLLATE TSQL NOT NULL PRIMARY KEY,
    IDNum            VARCHAR(15)  COLLATE TSQL NOT NULL,
    ScheduleDate     DATETIME,
    ProcedureID      VARCHAR(20)  COLLATE TSQL NOT NULL DEFAULT '',
    ProcDesc         VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '',
    Surgeon          VARCHAR(15)  COLLATE TSQL NOT NULL DEFAULT '',   -- doctor code
    Anesthesiologist VARCHAR(15)  COLLATE TSQL NOT NULL DEFAULT '',   -- doctor code
    Remarks          VARCHAR(200) COLLATE TSQL NOT NULL DEFAULT '',
    RequestedBy      VARCHAR(60)  COLLATE TSQL NOT NULL DEFAULT '',
    TransDate        DATETIME
);
CREATE INDEX ixORApprovalSlipIDNum ON tbBillORApprovalSlip (IDNum);
