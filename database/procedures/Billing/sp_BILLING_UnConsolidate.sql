-- @IDNum VARCHAR(15)
-- @HospNum VARCHAR(15)
-- @UserID VARCHAR(20)
-- Undoes the consolidation of out-patient bills into an admission: the ledger lines that moved in
-- from each visit go back to it, and the visits stand as out-patient bills of their own again. The
-- admission number alone names them (an admission belongs to one patient). A reversal posted on the
-- admission after the consolidation under a moved line's revenue code, item and document goes back
-- with that line only where the admission's own lines of that key cannot carry it (they would go
-- below nothing), and no further than the visit's lines of that key hold: so each bill keeps a
-- charge and its reversal together, and the admission keeps the reductions of its own charges (a
-- doctor's fees all share the empty document). A billed visit takes back its lines as they were
-- billed, no reversal. A closed admission keeps its visits.
SELECT tsql_raiserror('The visits cannot be unconsolidated: the bill of admission ' || @IDNum
                      || ' was already closed (BILLED). Use the RECALL option first.')
 WHERE EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = @IDNum AND PatientType = 'I')
   AND EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient WHERE AdmNum = @IDNum AND @IDNum <> '');
WITH moved AS (
    SELECT l.OPDNum, d.RevenueID, d.ItemID, d.RefNum, sum(d.Amount) AS Total, max(d.TransID) AS LastID
      FROM tbBillConsolidationLine l
      JOIN Patient_Data.tbOutPatient o ON o.IDNum = l.OPDNum
      JOIN tbBillDailyBill d ON d.TransID = l.TransID
     WHERE o.AdmNum = @IDNum AND @IDNum <> '' AND d.IDNum = @IDNum AND o.BillingDate IS NULL
     GROUP BY l.OPDNum, d.RevenueID, d.ItemID, d.RefNum),
own AS (
    SELECT m.*,
           (SELECT coalesce(sum(a.Amount), 0) FROM tbBillDailyBill a
             WHERE a.IDNum = @IDNum AND a.RevenueID = m.RevenueID AND a.ItemID = m.ItemID AND a.RefNum = m.RefNum
               AND NOT EXISTS (SELECT 1 FROM tbBillConsolidationLine k WHERE k.TransID = a.TransID)) AS Own
      FROM moved m),
reversals AS (
    SELECT r.TransID, m.OPDNum, m.Total, m.Own, -r.Amount AS Taken,
           sum(-r.Amount) OVER (PARTITION BY m.OPDNum, m.RevenueID, m.ItemID, m.RefNum ORDER BY r.TransID) AS Running
      FROM own m
      JOIN tbBillDailyBill r ON r.IDNum = @IDNum AND r.RevenueID = m.RevenueID AND r.ItemID = m.ItemID AND r.RefNum = m.RefNum
     WHERE m.Total > 0 AND m.Own < 0 AND r.Amount < 0
       AND r.TransID > (SELECT max(LastID) FROM moved x WHERE x.OPDNum = m.OPDNum)
       AND r.TransDate >= coalesce((SELECT c.TransDate FROM tbBillConsolidation c WHERE c.OPDNum = m.OPDNum), '')
       AND NOT EXISTS (SELECT 1 FROM tbBillConsolidationLine k WHERE k.TransID = r.TransID))
INSERT OR IGNORE INTO tbBillConsolidationLine (TransID, OPDNum)
SELECT TransID, OPDNum FROM reversals
 WHERE round(Running, 4) <= round(Total, 4) AND round(Running - Taken, 4) < round(-Own, 4)
 ORDER BY TransID;
UPDATE tbBillDailyBill
   SET IDNum = (SELECT l.OPDNum FROM tbBillConsolidationLine l WHERE l.TransID = tbBillDailyBill.TransID),
       PatientType = 'O'
 WHERE IDNum = @IDNum AND @IDNum <> ''
   AND TransID IN (SELECT l.TransID
                     FROM tbBillConsolidationLine l JOIN Patient_Data.tbOutPatient o ON o.IDNum = l.OPDNum
                    WHERE o.AdmNum = @IDNum);
DELETE FROM tbBillConsolidationLine
 WHERE OPDNum IN (SELECT IDNum FROM Patient_Data.tbOutPatient WHERE AdmNum = @IDNum AND @IDNum <> '');
DELETE FROM tbBillConsolidation WHERE AdmNum = @IDNum AND @IDNum <> '';
UPDATE Patient_Data.tbOutPatient
   SET AdmNum = NULL
 WHERE AdmNum = @IDNum AND @IDNum <> '';
