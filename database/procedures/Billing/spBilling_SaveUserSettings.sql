-- Writes one user's rights for one module ('1' CASHIER, '2' BILLING, '3' PARS): the row is made
-- when the user has none for the module, else replaced. The last two values are not kept.
-- @UserID VARCHAR(20)
-- @Verify INT
-- @Reports INT
-- @BuildFile INT
-- @Discharge INT
-- @Consolidate INT
-- @PartitionAccount INT
-- @UpdateAccount INT
-- @SOA INT
-- @UpdateBill INT
-- @AdjustBill INT
-- @ClearanceSlip INT
-- @ClearanceOverride INT
-- @HPBS INT
-- @RevokeHBPS INT
-- @PaymentRequest INT
-- @ComputeDiscount INT
-- @ORCancellation INT
-- @Refund INT
-- @ComputerizedOR INT
-- @ManualOR INT
-- @TemporaryOR INT
-- @MasterFile INT
-- @PatientLedger INT
-- @Allocation INT
-- @BlockList INT
-- @ManualAR INT
-- @CIFile INT
-- @RecomputeBill INT
-- @FormType VARCHAR(2)
-- @RoomUpgrade INT
-- @RUVComputation INT
-- @Unused INT = 0
-- @UnusedText VARCHAR(10) = '0'
INSERT INTO tbFinancialUserSettings (UserID, FormType, Verify, Reports, BuildFile, Discharge, Consolidate, PartitionAccount, UpdateAccount, SOA, UpdateBill, AdjustBill, ClearanceSlip, ClearanceOverride, HPBS, RevokeHBPS, PaymentRequest, ComputeDiscount, ORCancellation, Refund, ComputerizedOR, ManualOR, TemporaryOR, MasterFile, PatientLedger, Allocation, BlockList, ManualAR, CIFile, RecomputeBill, RoomUpgrade, RUVComputation)
VALUES (@UserID, @FormType, @Verify <> 0, @Reports <> 0, @BuildFile <> 0, @Discharge <> 0, @Consolidate <> 0, @PartitionAccount <> 0, @UpdateAccount <> 0, @SOA <> 0, @UpdateBill <> 0, @AdjustBill <> 0, @ClearanceSlip <> 0, @ClearanceOverride <> 0, @HPBS <> 0, @RevokeHBPS <> 0, @PaymentRequest <> 0, @ComputeDiscount <> 0, @ORCancellation <> 0, @Refund <> 0, @ComputerizedOR <> 0, @ManualOR <> 0, @TemporaryOR <> 0, @MasterFile <> 0, @PatientLedger <> 0, @Allocation <> 0, @BlockList <> 0, @ManualAR <> 0, @CIFile <> 0, @RecomputeBill <> 0, @RoomUpgrade <> 0, @RUVComputation <> 0)
ON CONFLICT (UserID, FormType) DO UPDATE SET
    Verify = excluded.Verify,
    Reports = excluded.Reports,
    BuildFile = excluded.BuildFile,
    Discharge = excluded.Discharge,
    Consolidate = excluded.Consolidate,
    PartitionAccount = excluded.PartitionAccount,
    UpdateAccount = excluded.UpdateAccount,
    SOA = excluded.SOA,
    UpdateBill = excluded.UpdateBill,
    AdjustBill = excluded.AdjustBill,
    ClearanceSlip = excluded.ClearanceSlip,
    ClearanceOverride = excluded.ClearanceOverride,
    HPBS = excluded.HPBS,
    RevokeHBPS = excluded.RevokeHBPS,
    PaymentRequest = excluded.PaymentRequest,
    ComputeDiscount = excluded.ComputeDiscount,
    ORCancellation = excluded.ORCancellation,
    Refund = excluded.Refund,
    ComputerizedOR = excluded.ComputerizedOR,
    ManualOR = excluded.ManualOR,
    TemporaryOR = excluded.TemporaryOR,
    MasterFile = excluded.MasterFile,
    PatientLedger = excluded.PatientLedger,
    Allocation = excluded.Allocation,
    BlockList = excluded.BlockList,
    ManualAR = excluded.ManualAR,
    CIFile = excluded.CIFile,
    RecomputeBill = excluded.RecomputeBill,
    RoomUpgrade = excluded.RoomUpgrade,
    RUVComputation = excluded.RUVComputation;
