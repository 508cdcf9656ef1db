-- @IDNum VARCHAR(15)
-- @HospNum VARCHAR(15)
-- @UserID VARCHAR(20)
-- Undoes the consolidation of out-patient bills into an admission: the ledger lines that moved in
-- from each visit go back to it, and the visits stand as out-patient bills of their own again. The
-- admission number alone names them (an admission belongs to one patient).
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
