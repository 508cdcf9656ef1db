-- Stores a stay's estimated PhilHealth benefit: replaces its room and board (RB), drugs (DM),
-- x-ray/laboratory/others (XL) and operating-room (OR) rows with the actual charges, PhilHealth's
-- share and the patient's share of each, the user and the time. The doctors' PF rows stay, and so do
-- the case category and member type of rows saved before. PhilHealth's share never exceeds the
-- actual charges: a larger one is cut to them and the patient's share is then what is left (0).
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
SELECT @IDNum, g.BenefitGroup, '', g.Actual,
       CASE WHEN g.Benefit > g.Actual THEN max(g.Actual, 0) ELSE g.Benefit END,
       CASE WHEN g.Benefit > g.Actual THEN g.Actual - max(g.Actual, 0) ELSE g.Patient END,
       @UserID, tsql_getdate()
  FROM (SELECT 'RB' AS BenefitGroup, @ActualRoomBoard AS Actual, @MedRoomBoard AS Benefit, @PatRoomBoard AS Patient
        UNION ALL SELECT 'DM', @ActualDrug, @MedDrug, @PatDrug
        UNION ALL SELECT 'XL', @ActualOthers, @MedOthers, @PatOthers
        UNION ALL SELECT 'OR', @ActualOR, @MedOR, @PatOR) g
 WHERE true
ON CONFLICT (IDNum, BenefitGroup, DoctorID) DO UPDATE
   SET ActualCharges = excluded.ActualCharges, Benefit = excluded.Benefit, PatientShare = excluded.PatientShare,
       UserID = excluded.UserID, TransDate = excluded.TransDate;
