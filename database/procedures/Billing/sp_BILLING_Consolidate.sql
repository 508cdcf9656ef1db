-- Moves the bill of an out-patient visit into the bill of the same patient's admission: the
-- visit's ledger lines become the admission's (each one recorded, so that undoing the consolidation
-- moves exactly those back), the visit is marked as consolidated and the move is recorded with the
-- amount carried over. A visit goes into one admission once; an admission takes one visit. A
-- closed admission takes none; a billed visit moves as it was billed.
-- @AdmNum VARCHAR(15)
-- @OPDNum VARCHAR(15)
-- @HospNum VARCHAR(15)
-- @Amount MONEY
-- @UserID VARCHAR(20)
SELECT tsql_raiserror('The visit cannot be consolidated: ''' || @AdmNum || ''' is not an admission number.')
 WHERE @AdmNum = '' OR @AdmNum GLOB '*[^0-9]*';
SELECT tsql_raiserror('The visit cannot be consolidated: admission ' || @AdmNum || ' is not on file.')
 WHERE NOT EXISTS (SELECT 1 FROM Patient_Data.tbPatient WHERE IDNum = @AdmNum);
SELECT tsql_raiserror('The visit cannot be consolidated: the bill of admission ' || @AdmNum
                      || ' was already closed (BILLED). Use the RECALL option first.')
 WHERE EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = @AdmNum AND PatientType = 'I');
SELECT tsql_raiserror('The visit cannot be consolidated: visit ' || @OPDNum || ' is not on file.')
 WHERE NOT EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient WHERE IDNum = @OPDNum);
SELECT tsql_raiserror('The visit cannot be consolidated: visit ' || @OPDNum || ' and admission ' || @AdmNum
                      || ' are not both of patient ' || @HospNum || '.')
 WHERE NOT EXISTS (SELECT 1 FROM Patient_Data.tbPatient p JOIN Patient_Data.tbOutPatient o ON o.HospNum = p.HospNum
                    WHERE p.IDNum = @AdmNum AND o.IDNum = @OPDNum AND p.HospNum = @HospNum);
SELECT tsql_raiserror('The visit cannot be consolidated: visit ' || @OPDNum || ' was already consolidated into admission '
                      || AdmNum || '.')
  FROM Patient_Data.tbOutPatient
 WHERE IDNum = @OPDNum AND coalesce(AdmNum, '') <> '';
SELECT tsql_raiserror('The visit cannot be consolidated: admission ' || @AdmNum || ' has already been consolidated.')
 WHERE EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient WHERE AdmNum = @AdmNum);
DELETE FROM tbBillConsolidationLine WHERE OPDNum = @OPDNum;
INSERT INTO tbBillConsolidationLine (TransID, OPDNum)
SELECT TransID, @OPDNum FROM tbBillDailyBill WHERE IDNum = @OPDNum;
-- The visit is marked first: the ledger's guard moves a line only into the admission its visit is
-- consolidated into.
UPDATE Patient_Data.tbOutPatient SET AdmNum = @AdmNum WHERE IDNum = @OPDNum;
UPDATE tbBillDailyBill SET IDNum = @AdmNum, PatientType = 'I' WHERE IDNum = @OPDNum;
INSERT OR REPLACE INTO tbBillConsolidation (OPDNum, AdmNum, HospNum, Amount, UserID, TransDate)
VALUES (@OPDNum, @AdmNum, @HospNum, @Amount, @UserID, tsql_getdate());
