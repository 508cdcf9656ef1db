-- Consolidations made before the moved lines were recorded (upgrade 004) left the visit's ledger
-- lines on the visit while the patient file marks it consolidated. Moving them reads the patient
-- file, which an upgrade of this file alone cannot: the step is left here and runs once every
-- database is open together (006.attached.sql), in one transaction with the removal of its row.
CREATE TABLE tbBillUpgradeStep (
    Step VARCHAR(40) COLLATE TSQL NOT NULL PRIMARY KEY
);
INSERT INTO tbBillUpgradeStep (Step) VALUES ('006.attached');
