-- Stores a stay's estimated PhilHealth benefit: replaces its room and board (RB), drugs (DM),
-- x-ray/laboratory/others (XL) and operating-room (OR) rows with the actual charges, PhilHealth's
-- share and the patient's share of each, the user and the time. The doctors' PF rows stay, and so do
-- the case category and member type of rows saved before. PhilHealth's share never exceeds the
-- actual charges, nor what the stay's ledger leaves of the category after a senior citizen's or
-- PWD's VAT exemption and discount (fn_PHICActualCharge): a larger one is cut to that. The patient's
-- share is what the benefit leaves of the actual charges.
-- @IDNum VARCHAR(15)
-- @HospNum VARCHAR(15)
-- @ActualRoomBoard MONEY
-- @ActualDrug MONEY
-- @ActualOthers MONEY
-- @ActualOR MONEY
-- @MedRoomBoard MONEY
-- @MedDrug MONEY
-- @MedOthers MONEY
-- @MedOR MONEY
-- @PatRoomBoard MONEY
-- @PatDrug MONEY
-- @PatOthers MONEY
-- @PatOR MONEY
-- @UserID VARCHAR(20)
-- @Option INT = 1
-- @InOrOut INT = 1
-- @RUV FLOAT = 0
-- @RVS VARCHAR(20) = ''
INSERT INTO Medicare.tbMedPHICEstimate (IDNum, BenefitGroup, DoctorID, ActualCharges, Benefit, PatientShare, UserID, TransDate)
SELECT @IDNum, c.BenefitGroup, '', c.Actual,
       CASE WHEN c.Benefit > c.Cap THEN max(c.Cap, 0) ELSE c.Benefit END,
       CASE WHEN c.Benefit > c.Cap THEN c.Actual - max(c.Cap, 0) ELSE c.Actual - c.Benefit END,
       @UserID, tsql_getdate()
  FROM (SELECT g.*, min(g.Actual, coalesce(fn_PHICActualCharge(@IDNum, g.Category), g.Actual)) AS Cap
          FROM (SELECT 'RB' AS BenefitGroup, '1' AS Category, @ActualRoomBoard AS Actual, @MedRoomBoard AS Benefit, @PatRoomBoard AS Patient
                UNION ALL SELECT 'DM', '2', @ActualDrug, @MedDrug, @PatDrug
                UNION ALL SELECT 'XL', '3', @ActualOthers, @MedOthers, @PatOthers
                UNION ALL SELECT 'OR', '4', @ActualOR, @MedOR, @PatOR) g) c
 WHERE true
ON CONFLICT (IDNum, BenefitGroup, DoctorID) DO UPDATE
   SET ActualCharges = excluded.ActualCharges, Benefit = excluded.Benefit, PatientShare = excluded.PatientShare,
       UserID = excluded.UserID, TransDate = excluded.TransDate;
