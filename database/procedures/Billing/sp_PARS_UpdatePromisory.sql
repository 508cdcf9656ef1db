-- Saves the promissory note of an admission or visit: one note per IDNum, replaced by a later save.
-- The PN number is unique: a number another note holds is refused. The last twelve arguments (the
-- additional lines and values) are sent by some clients only.
-- @IDNum VARCHAR(15)
-- @DueDate DATETIME
-- @PnNumber VARCHAR(20)
-- @MakerName VARCHAR(100)
-- @CoMakerName VARCHAR(100)
-- @Amount MONEY
-- @Remarks VARCHAR(500)
-- @MakerAddress VARCHAR(200)
-- @MakerTelNo VARCHAR(30)
-- @CoMakerAddress VARCHAR(200)
-- @CoMakerTelNo VARCHAR(30)
-- @InterestRate FLOAT
-- @Deduction MONEY
-- @HospBill MONEY
-- @ProfFee MONEY
-- @ARBalance MONEY
-- @LOA MONEY
-- @CreditCard MONEY
-- @MBF MONEY
-- @HospNum VARCHAR(15)
-- @dcrDate VARCHAR(30)
-- @PromisoryDate DATETIME
-- @ApprovedBy VARCHAR(100)
-- @AdmittingStaff VARCHAR(100)
-- @BillingStaff VARCHAR(100)
-- @ReceivableStaff VARCHAR(100)
-- @Collateral VARCHAR(300)
-- @Terms VARCHAR(300)
-- @MakerCode VARCHAR(15)
-- @CoMakerCode VARCHAR(15)
-- @CoMaker3 VARCHAR(15)
-- @CoMaker4 VARCHAR(15)
-- @CoMaker5 VARCHAR(15)
-- @Additional1 VARCHAR(100) = NULL
-- @Additional2 VARCHAR(100) = NULL
-- @Additional3 VARCHAR(100) = NULL
-- @Additional4 VARCHAR(100) = NULL
-- @Additional5 VARCHAR(100) = NULL
-- @Additional6 VARCHAR(100) = NULL
-- @AdditionalValue1 VARCHAR(50) = NULL
-- @AdditionalValue2 VARCHAR(50) = NULL
-- @AdditionalValue3 VARCHAR(50) = NULL
-- @AdditionalValue4 VARCHAR(50) = NULL
-- @AdditionalValue5 VARCHAR(50) = NULL
-- @AdditionalValue6 VARCHAR(50) = NULL
INSERT INTO tbParsPromisory (IDNum, DueDate, PnNumber, MakerName, CoMakerName, Amount, Remarks, MakerAddress, MakerTelNo,
       CoMakerAddress, CoMakerTelNo, InterestRate, deduction, hospbill, ProfFee, ARBalance, loa, CreditCard, MBF, HospNum,
       dcrDate, PromisoryDate, ApprovedBy, AdmittingStaff, BillingStaff, ReceivableStaff, Collateral, Terms,
       MakerCode, CoMakerCode, CoMaker3, CoMaker4, CoMaker5,
       Additional1, Additional2, Additional3, Additional4, Additional5, Additional6,
       AdditionalValue1, AdditionalValue2, AdditionalValue3, AdditionalValue4, AdditionalValue5, AdditionalValue6, TransDate)
VALUES (@IDNum, @DueDate, @PnNumber, @MakerName, @CoMakerName, @Amount, @Remarks, @MakerAddress, @MakerTelNo,
       @CoMakerAddress, @CoMakerTelNo, @InterestRate, @Deduction, @HospBill, @ProfFee, @ARBalance, @LOA, @CreditCard, @MBF, @HospNum,
       @dcrDate, @PromisoryDate, @ApprovedBy, @AdmittingStaff, @BillingStaff, @ReceivableStaff, @Collateral, @Terms,
       @MakerCode, @CoMakerCode, @CoMaker3, @CoMaker4, @CoMaker5,
       @Additional1, @Additional2, @Additional3, @Additional4, @Additional5, @Additional6,
       @AdditionalValue1, @AdditionalValue2, @AdditionalValue3, @AdditionalValue4, @AdditionalValue5, @AdditionalValue6,
       tsql_getdate())
ON CONFLICT (IDNum) DO UPDATE SET
       DueDate = excluded.DueDate, PnNumber = excluded.PnNumber, MakerName = excluded.MakerName,
       CoMakerName = excluded.CoMakerName, Amount = excluded.Amount, Remarks = excluded.Remarks,
       MakerAddress = excluded.MakerAddress, MakerTelNo = excluded.MakerTelNo, CoMakerAddress = excluded.CoMakerAddress,
       CoMakerTelNo = excluded.CoMakerTelNo, InterestRate = excluded.InterestRate, deduction = excluded.deduction,
       hospbill = excluded.hospbill, ProfFee = excluded.ProfFee, ARBalance = excluded.ARBalance, loa = excluded.loa,
       CreditCard = excluded.CreditCard, MBF = excluded.MBF, HospNum = excluded.HospNum, dcrDate = excluded.dcrDate,
       PromisoryDate = excluded.PromisoryDate, ApprovedBy = excluded.ApprovedBy, AdmittingStaff = excluded.AdmittingStaff,
       BillingStaff = excluded.BillingStaff, ReceivableStaff = excluded.ReceivableStaff, Collateral = excluded.Collateral,
       Terms = excluded.Terms, MakerCode = excluded.MakerCode, CoMakerCode = excluded.CoMakerCode,
       CoMaker3 = excluded.CoMaker3, CoMaker4 = excluded.CoMaker4, CoMaker5 = excluded.CoMaker5,
       Additional1 = excluded.Additional1, Additional2 = excluded.Additional2, Additional3 = excluded.Additional3,
       Additional4 = excluded.Additional4, Additional5 = excluded.Additional5, Additional6 = excluded.Additional6,
       AdditionalValue1 = excluded.AdditionalValue1, AdditionalValue2 = excluded.AdditionalValue2,
       AdditionalValue3 = excluded.AdditionalValue3, AdditionalValue4 = excluded.AdditionalValue4,
       AdditionalValue5 = excluded.AdditionalValue5, AdditionalValue6 = excluded.AdditionalValue6,
       TransDate = excluded.TransDate;
