-- What a closed bill's statements print besides its ledger lines: the split over the company
-- accounts and the fees placed under them, the companies' adjustments, the HMO and company shares,
-- the PhilHealth estimate, the discount details and what each senior citizen's or PWD's discount was
-- worked on, the package records, the package and the paying account, its footer, and what its
-- statements read of its discharge notice. A closed bill (an admission or visit whose billing date is set:
-- vwBillClosedStay, closed-stay.sql) takes no change of them,
-- from any writer, until it is recalled: created, like the ledger's rule (ledger.sql), by every
-- connection of the embedded engine when it opens.
-- database/server/closed-bill-records.sql is the same rule for the server.

-- The split over the company accounts.
CREATE TEMP TRIGGER closed_bill_insert_tbParsMultipleCompanyMaster BEFORE INSERT ON Billing.tbParsMultipleCompanyMaster
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_update_tbParsMultipleCompanyMaster BEFORE UPDATE ON Billing.tbParsMultipleCompanyMaster
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
  OR EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_delete_tbParsMultipleCompanyMaster BEFORE DELETE ON Billing.tbParsMultipleCompanyMaster
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;

-- The doctors' fees placed under a company account.
CREATE TEMP TRIGGER closed_bill_insert_tbParsMultipleCompanyProfFee BEFORE INSERT ON Billing.tbParsMultipleCompanyProfFee
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_update_tbParsMultipleCompanyProfFee BEFORE UPDATE ON Billing.tbParsMultipleCompanyProfFee
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
  OR EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_delete_tbParsMultipleCompanyProfFee BEFORE DELETE ON Billing.tbParsMultipleCompanyProfFee
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;

-- The adjustments of the companies' shares.
CREATE TEMP TRIGGER closed_bill_insert_tbParsMultipleAdjustment BEFORE INSERT ON Billing.tbParsMultipleAdjustment
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_update_tbParsMultipleAdjustment BEFORE UPDATE ON Billing.tbParsMultipleAdjustment
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
  OR EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_delete_tbParsMultipleAdjustment BEFORE DELETE ON Billing.tbParsMultipleAdjustment
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;

-- The HMO and company shares.
CREATE TEMP TRIGGER closed_bill_insert_tbBillHMOCharges BEFORE INSERT ON Billing.tbBillHMOCharges
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_update_tbBillHMOCharges BEFORE UPDATE ON Billing.tbBillHMOCharges
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
  OR EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_delete_tbBillHMOCharges BEFORE DELETE ON Billing.tbBillHMOCharges
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;

-- The PhilHealth estimate.
CREATE TEMP TRIGGER closed_bill_insert_tbMedPHICEstimate BEFORE INSERT ON Medicare.tbMedPHICEstimate
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_update_tbMedPHICEstimate BEFORE UPDATE ON Medicare.tbMedPHICEstimate
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
  OR EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_delete_tbMedPHICEstimate BEFORE DELETE ON Medicare.tbMedPHICEstimate
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;

-- The discount details.
CREATE TEMP TRIGGER closed_bill_insert_tbBillDiscountDetails BEFORE INSERT ON Billing.tbBillDiscountDetails
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_update_tbBillDiscountDetails BEFORE UPDATE ON Billing.tbBillDiscountDetails
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
  OR EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_delete_tbBillDiscountDetails BEFORE DELETE ON Billing.tbBillDiscountDetails
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;

-- The senior citizen's discount details.
CREATE TEMP TRIGGER closed_bill_insert_tbBillSeniorDiscountDetails BEFORE INSERT ON Billing.tbBillSeniorDiscountDetails
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
  -- The senior-citizen form fills what a closed bill lacks from what it records already: a
  -- senior-citizen discount detail copied once per department, or, with none, the ledger's total of
  -- the senior-citizen discount lines.
  AND NOT EXISTS (SELECT 1
                   WHERE NOT EXISTS (SELECT 1 FROM Billing.tbBillSeniorDiscountDetails s WHERE s.IDNum = NEW.IDNum AND s.RevenueID = NEW.RevenueID)
                   AND (EXISTS (SELECT 1 FROM Billing.tbBillDiscountDetails d
                                 WHERE d.IDNum = NEW.IDNum AND d.DiscountType = 'CF' AND d.RevenueID = NEW.RevenueID
                                   AND d.Gross IS NEW.Gross AND d.VATExempt IS NEW.VATExempt AND d.Discount IS NEW.Discount)
                        OR (NEW.RevenueID = 'CF' AND NEW.Gross = 0 AND NEW.VATExempt = 0
                            AND NOT EXISTS (SELECT 1 FROM Billing.tbBillSeniorDiscountDetails s WHERE s.IDNum = NEW.IDNum)
                            AND NOT EXISTS (SELECT 1 FROM Billing.tbBillDiscountDetails d WHERE d.IDNum = NEW.IDNum AND d.DiscountType = 'CF')
                            AND round(NEW.Discount, 4) = (SELECT round(sum(b.Amount), 4) FROM Billing.tbBillDailyBill b
                                                           WHERE b.IDNum = NEW.IDNum AND b.RevenueID = 'CF' AND b.DrCr = 'C'))))
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_update_tbBillSeniorDiscountDetails BEFORE UPDATE ON Billing.tbBillSeniorDiscountDetails
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
  OR EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_delete_tbBillSeniorDiscountDetails BEFORE DELETE ON Billing.tbBillSeniorDiscountDetails
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;

-- The discounted items.
CREATE TEMP TRIGGER closed_bill_insert_tbBillDiscountedItems BEFORE INSERT ON Billing.tbBillDiscountedItems
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_update_tbBillDiscountedItems BEFORE UPDATE ON Billing.tbBillDiscountedItems
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
  OR EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_delete_tbBillDiscountedItems BEFORE DELETE ON Billing.tbBillDiscountedItems
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;

-- The footer its statements print (the remarks and the users who wrote them).
CREATE TEMP TRIGGER closed_bill_insert_tbBillFooter BEFORE INSERT ON Billing.tbBillFooter
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_update_tbBillFooter BEFORE UPDATE ON Billing.tbBillFooter
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
  OR EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_delete_tbBillFooter BEFORE DELETE ON Billing.tbBillFooter
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;

-- The package records: the package's items and summary rows its statement prints.
CREATE TEMP TRIGGER closed_bill_insert_tbPackage_Transaction BEFORE INSERT ON Billing.tbPackage_Transaction
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_update_tbPackage_Transaction BEFORE UPDATE ON Billing.tbPackage_Transaction
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
  OR EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_delete_tbPackage_Transaction BEFORE DELETE ON Billing.tbPackage_Transaction
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;

-- What each save of a senior citizen's or PWD's discount was worked on: the statements know a
-- discount of doctors' fees alone by the save its basis records.
CREATE TEMP TRIGGER closed_bill_insert_tbBillDiscountBasis BEFORE INSERT ON Billing.tbBillDiscountBasis
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_update_tbBillDiscountBasis BEFORE UPDATE ON Billing.tbBillDiscountBasis
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
  OR EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_delete_tbBillDiscountBasis BEFORE DELETE ON Billing.tbBillDiscountBasis
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
-- Its lines, the stay's through their save.
CREATE TEMP VIEW closed_bill_basis_stay (BasisID, IDNum) AS
SELECT b.BasisID, b.IDNum FROM Billing.tbBillDiscountBasis b
 WHERE EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = b.IDNum);
CREATE TEMP TRIGGER closed_bill_line_insert_tbBillDiscountBasisLine BEFORE INSERT ON Billing.tbBillDiscountBasisLine
WHEN EXISTS (SELECT 1 FROM temp.closed_bill_basis_stay WHERE BasisID = NEW.BasisID)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_line_update_tbBillDiscountBasisLine BEFORE UPDATE ON Billing.tbBillDiscountBasisLine
WHEN EXISTS (SELECT 1 FROM temp.closed_bill_basis_stay WHERE BasisID IN (OLD.BasisID, NEW.BasisID))
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_line_delete_tbBillDiscountBasisLine BEFORE DELETE ON Billing.tbBillDiscountBasisLine
WHEN EXISTS (SELECT 1 FROM temp.closed_bill_basis_stay WHERE BasisID = OLD.BasisID)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;

-- The stay's package (its name heads the statements) and its paying account: a closed bill keeps
-- both, whether or not the bill is split over company accounts.
CREATE TEMP TRIGGER closed_bill_package_tbPatient2 BEFORE UPDATE OF IDNum, PackageID ON Patient_Data.tbPatient2
WHEN (coalesce(NEW.PackageID, '') IS NOT coalesce(OLD.PackageID, '')
      OR (NEW.IDNum IS NOT OLD.IDNum AND coalesce(NEW.PackageID, '') <> ''))
 AND (EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum AND PatientType = 'I')
      OR EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum AND PatientType = 'I'))
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_package_insert_tbPatient2 BEFORE INSERT ON Patient_Data.tbPatient2
WHEN coalesce(NEW.PackageID, '') <> ''
 AND EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum AND PatientType = 'I')
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_package_delete_tbPatient2 BEFORE DELETE ON Patient_Data.tbPatient2
WHEN coalesce(OLD.PackageID, '') <> ''
 AND EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum AND PatientType = 'I')
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_account_tbPatient BEFORE UPDATE OF AccountNum ON Patient_Data.tbPatient
WHEN NEW.AccountNum IS NOT OLD.AccountNum AND OLD.BillingDate IS NOT NULL
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
-- What a closed admission may still change of its own row, and when (MayChange, over OLD and NEW):
-- its close and recall (the billing date and clerk), its discharge, the account settings no paper of
-- a closed bill reads (the cost centres, cash basis, the PhilHealth exclusion), the text message
-- sent at its close, the finder's copy of its patient's name, its control number while it has none,
-- and its remark once, to the revocation of its admission clearance. Every other column of the row,
-- one added later too, is held: the trigger closed_stay_tbPatient is made from tbPatient's columns as
-- the connection opens (EmbeddedBackend::guardClosedStays).
CREATE TEMP VIEW closed_stay_column (ColumnName, MayChange) AS VALUES
    ('BillingDate', '1'), ('BillingClerk', '1'), ('DcrDate', '1'), ('DischargeClerk', '1'),
    ('cashbasis', '1'), ('Okeyph', '1'), ('okeyct', '1'), ('okeyhs', '1'), ('okeylab', '1'), ('okeynu', '1'),
    ('okeypt', '1'), ('okeycs', '1'), ('okeyultra', '1'), ('okeyxray', '1'), ('okeyau', '1'), ('okeyrts', '1'),
    ('isPHIC', '1'), ('IsSendSMS', '1'), ('ListLastName', '1'), ('ListFirstName', '1'), ('ListMiddleName', '1'),
    ('ControlNum', 'coalesce(OLD.ControlNum, '''') = '''''),
    ('Remarks', 'instr(coalesce(OLD.Remarks, ''''), ''OKEYNA'') = 0 AND instr(NEW.Remarks, ''OKEYNA'' || NEW.IDNum || '' '') = 1');
CREATE TEMP TRIGGER closed_bill_account_tbOutPatient BEFORE UPDATE OF AccountNum, PackageID ON Patient_Data.tbOutPatient
WHEN (NEW.AccountNum IS NOT OLD.AccountNum OR coalesce(NEW.PackageID, '') IS NOT coalesce(OLD.PackageID, ''))
 AND OLD.BillingDate IS NOT NULL
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;

-- What a closed admission's statements read of its discharge notice: the time it was billed up to
-- and the hourly rate beyond it (Update Billed Info writes both). The nurses' stations keep the rest
-- of the notice.
CREATE TEMP TRIGGER closed_bill_update_tbNurseDischargeNotice BEFORE UPDATE OF IDNum, BillUpTo, HourlyRate ON Station.tbNurseDischargeNotice
WHEN (NEW.BillUpTo IS NOT OLD.BillUpTo OR coalesce(NEW.HourlyRate, 0) <> coalesce(OLD.HourlyRate, 0)
      OR (NEW.IDNum IS NOT OLD.IDNum AND (NEW.BillUpTo IS NOT NULL OR coalesce(NEW.HourlyRate, 0) <> 0)))
 AND (EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum AND PatientType = 'I')
      OR EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum AND PatientType = 'I'))
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_insert_tbNurseDischargeNotice BEFORE INSERT ON Station.tbNurseDischargeNotice
WHEN (NEW.BillUpTo IS NOT NULL OR coalesce(NEW.HourlyRate, 0) <> 0)
 AND EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum AND PatientType = 'I')
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_delete_tbNurseDischargeNotice BEFORE DELETE ON Station.tbNurseDischargeNotice
WHEN (OLD.BillUpTo IS NOT NULL OR coalesce(OLD.HourlyRate, 0) <> 0)
 AND EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum AND PatientType = 'I')
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;

-- The revenue codes a closed bill's papers read (fn_StayRevenueCodes): each code its papers name
-- (fn_StayNamedCodes: its lines', package records', discount details', shares' and requests'), kept
-- as they stand in the close's transaction, let go by the recall. A closed stay's kept codes are not
-- changed or removed; only a close keeps them. A visit and an admission under one number share them
-- while either is closed. So an admission's room rates (tbBillClosedRoomRate, read through
-- fn_StayRoomRates): the rate of each room its papers name (fn_StayNamedRooms) as it stands at the
-- close, so that its statements' header and its history of rooms print what it was charged.
CREATE TEMP TRIGGER closed_bill_codes_tbPatient AFTER UPDATE OF BillingDate ON Patient_Data.tbPatient
WHEN (OLD.BillingDate IS NULL) <> (NEW.BillingDate IS NULL)
BEGIN
    DELETE FROM tbBillClosedRevenueCode WHERE IDNum = NEW.IDNum AND NEW.BillingDate IS NULL
       AND NOT EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum);
    INSERT INTO tbBillClosedRevenueCode (IDNum, RevenueID, Revenue, MedicareType, IsVATable)
    SELECT NEW.IDNum, r.RevenueID, r.Revenue, r.MedicareType, r.IsVATable
      FROM fn_StayNamedCodes(NEW.IDNum) c
      JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = c.RevenueID
     WHERE NEW.BillingDate IS NOT NULL
       AND NOT EXISTS (SELECT 1 FROM tbBillClosedRevenueCode k WHERE k.IDNum = NEW.IDNum AND k.RevenueID = r.RevenueID);
    DELETE FROM tbBillClosedRoomRate WHERE IDNum = NEW.IDNum AND NEW.BillingDate IS NULL;
    INSERT INTO tbBillClosedRoomRate (IDNum, RoomID, RoomRate)
    SELECT NEW.IDNum, r.RoomID, r.RoomRate
      FROM Build_File.tbCoRoom r
     WHERE NEW.BillingDate IS NOT NULL
       AND NOT EXISTS (SELECT 1 FROM tbBillClosedRoomRate k WHERE k.IDNum = NEW.IDNum AND k.RoomID = r.RoomID)
       AND r.RoomID IN (SELECT n.RoomID FROM fn_StayNamedRooms(NEW.IDNum) n);
END;
CREATE TEMP TRIGGER closed_bill_codes_tbOutPatient AFTER UPDATE OF BillingDate ON Patient_Data.tbOutPatient
WHEN (OLD.BillingDate IS NULL) <> (NEW.BillingDate IS NULL)
BEGIN
    DELETE FROM tbBillClosedRevenueCode WHERE IDNum = NEW.IDNum AND NEW.BillingDate IS NULL
       AND NOT EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum);
    INSERT INTO tbBillClosedRevenueCode (IDNum, RevenueID, Revenue, MedicareType, IsVATable)
    SELECT NEW.IDNum, r.RevenueID, r.Revenue, r.MedicareType, r.IsVATable
      FROM fn_StayNamedCodes(NEW.IDNum) c
      JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = c.RevenueID
     WHERE NEW.BillingDate IS NOT NULL
       AND NOT EXISTS (SELECT 1 FROM tbBillClosedRevenueCode k WHERE k.IDNum = NEW.IDNum AND k.RevenueID = r.RevenueID);
END;
CREATE TEMP TRIGGER closed_bill_update_tbBillClosedRevenueCode BEFORE UPDATE ON Billing.tbBillClosedRevenueCode
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_delete_tbBillClosedRevenueCode BEFORE DELETE ON Billing.tbBillClosedRevenueCode
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum)
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_insert_tbBillClosedRevenueCode BEFORE INSERT ON Billing.tbBillClosedRevenueCode
WHEN NOT EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum)
  OR EXISTS (SELECT 1 FROM Billing.tbBillClosedRevenueCode k WHERE k.IDNum = NEW.IDNum AND k.RevenueID = NEW.RevenueID)
BEGIN
    SELECT RAISE(ABORT, 'A stay''s revenue codes are kept by its close.');
END;
CREATE TEMP TRIGGER closed_bill_update_tbBillClosedRoomRate BEFORE UPDATE ON Billing.tbBillClosedRoomRate
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_delete_tbBillClosedRoomRate BEFORE DELETE ON Billing.tbBillClosedRoomRate
WHEN EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = OLD.IDNum AND PatientType = 'I')
BEGIN
    SELECT RAISE(ABORT, 'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.');
END;
CREATE TEMP TRIGGER closed_bill_insert_tbBillClosedRoomRate BEFORE INSERT ON Billing.tbBillClosedRoomRate
WHEN NOT EXISTS (SELECT 1 FROM vwBillClosedStay WHERE IDNum = NEW.IDNum AND PatientType = 'I')
  OR EXISTS (SELECT 1 FROM Billing.tbBillClosedRoomRate k WHERE k.IDNum = NEW.IDNum AND k.RoomID = NEW.RoomID)
BEGIN
    SELECT RAISE(ABORT, 'A stay''s room rates are kept by its close.');
END;
