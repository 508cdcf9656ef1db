-- A consolidation record stands for a line that was the visit's: a line now on the visit or on the
-- admission the visit is consolidated into, of the visit's patient, posted no later than the
-- consolidation. Any other record (a line deleted before upgrade 009, a number given to a later
-- line of the admission after the visit's line was deleted, a line of another stay or patient) is
-- dropped, and how many is said.
CREATE TEMP TABLE StaleConsolidationLine AS
SELECT l.TransID
  FROM Billing.tbBillConsolidationLine l
  LEFT JOIN Billing.tbBillDailyBill d ON d.TransID = l.TransID
  LEFT JOIN Patient_Data.tbOutPatient o ON o.IDNum = l.OPDNum
  LEFT JOIN Billing.tbBillConsolidation c ON c.OPDNum = l.OPDNum
 WHERE d.TransID IS NULL
    OR o.IDNum IS NULL
    OR NOT (d.IDNum = o.IDNum OR (coalesce(o.AdmNum, '') <> '' AND d.IDNum = o.AdmNum))
    OR (d.HospNum <> '' AND d.HospNum <> o.HospNum)
    OR d.TransDate > c.TransDate;
DELETE FROM Billing.tbBillConsolidationLine WHERE TransID IN (SELECT TransID FROM temp.StaleConsolidationLine);
INSERT INTO Billing.tbBillUpgradeLog (Step, Note, TransDate)
SELECT 'consolidation-records.attached',
       'Dropped ' || count(*) || ' consolidation record' || CASE count(*) WHEN 1 THEN '' ELSE 's' END
       || ' naming a line that was not the visit''s.',
       tsql_getdate()
  FROM temp.StaleConsolidationLine;
DROP TABLE temp.StaleConsolidationLine;
SELECT Note FROM Billing.tbBillUpgradeLog WHERE LogID = last_insert_rowid();
