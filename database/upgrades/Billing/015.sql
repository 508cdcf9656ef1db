-- An old hospital's ledger gave a deleted line's number to a later line (before upgrade 009), so a
-- consolidation record may still name a number that is now another line: undoing the consolidation
-- would move that line into the visit. Such records are dropped once every database is open
-- together (consolidation-records.attached.sql reads the patient file), in one transaction with the removal of its
-- row. What an upgrade step did is kept in tbBillUpgradeLog, and `billing-db upgrade` prints it.
CREATE TABLE tbBillUpgradeLog (
    LogID     INTEGER PRIMARY KEY AUTOINCREMENT,
    Step      VARCHAR(40)  COLLATE TSQL NOT NULL,
    Note      VARCHAR(400) COLLATE TSQL NOT NULL,
    TransDate DATETIME     NOT NULL
);
INSERT INTO tbBillUpgradeStep (Step) VALUES ('consolidation-records.attached');
