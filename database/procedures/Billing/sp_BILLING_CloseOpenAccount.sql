-- Saves the account settings of an admission: the departments that may still serve it, cash
-- basis, remarks and credit line on the admission; the other departments, the promissory note,
-- the optional PhilHealth computation, the check, card and LOA amounts, the LOA date (none for an
-- empty date) and the approver on its cash-basis row, with who saved them and when.
-- @IDNum VARCHAR(15)
-- @OkeyLab BIT
-- @OkeyRTS BIT
-- @OkeyXray BIT
-- @OkeyUltra BIT
-- @OkeyCT BIT
-- @OkeyPT BIT
-- @Remarks VARCHAR(500)
-- @CreditLine MONEY
-- @ApprovedBy VARCHAR(20)
-- @OkeyPH BIT
-- @OkeyCS BIT
-- @CashBasis BIT
-- @OkeyNursery BIT
-- @WithPromisoryNote BIT
-- @OkeyDR BIT
-- @OkeyNU BIT
-- @OkeyER BIT
-- @OkeyICU BIT
-- @OkeyDiet BIT
-- @OkeyAU BIT
-- @OkeyHS BIT
-- @OkeyDI BIT
-- @UserID VARCHAR(20)
-- @OptionalMedicare BIT
-- @CheckAmount MONEY
-- @CardAmount MONEY
-- @LOAAmount MONEY
-- @OkeyMammo BIT
-- @OkeyEndo BIT
-- @Okey3D BIT
-- @OkeyBrachy BIT
-- @OkeyChemo BIT
-- @OkeyLinac BIT
-- @OkeyECG BIT
-- @OkeyOR BIT
-- @OkeyMinorOR BIT
-- @OkeyRadiation BIT
-- @OkeyMRI BIT
-- @OkeyPICU BIT
-- @OkeyOB BIT
-- @OkeyLR BIT
-- @OkeyCU BIT
-- @LOADate DATETIME
-- @OkeyNS BIT
-- @OkeyOX BIT
UPDATE Patient_Data.tbPatient
   SET okeylab = @OkeyLab, okeyrts = @OkeyRTS, okeyxray = @OkeyXray, okeyultra = @OkeyUltra, okeyct = @OkeyCT,
       okeypt = @OkeyPT, Remarks = @Remarks, CreditLine = @CreditLine, Okeyph = @OkeyPH, okeycs = @OkeyCS,
       cashbasis = @CashBasis, okeynu = @OkeyNU, okeyau = @OkeyAU, okeyhs = @OkeyHS
 WHERE IDNum = @IDNum;
INSERT INTO tbBillCashBasis (IDNum, WithPromisoryNote, okeyDR, okeyER, OkeyICU, OkeyDiet, OkeyNursery, okeyDI, okeyPICU,
                             OkeyMammo, OkeyEndo, Okey3D, OkeyBrachy, OkeyChemo, OkeyLinac, OkeyECG, OkeyOR, OkeyMinorOR,
                             OkeyRadiation, OkeyMRI, okeyOB, okeyLR, okeyCU, okeyNS, OkeyOX, OptionalMedicareComputation,
                             CheckAmount, CardAmount, LOAAmount, LOADate, ApprovedBy, UserID, TransDate)
SELECT p.IDNum, @WithPromisoryNote, @OkeyDR, @OkeyER, @OkeyICU, @OkeyDiet, @OkeyNursery, @OkeyDI, @OkeyPICU,
       @OkeyMammo, @OkeyEndo, @Okey3D, @OkeyBrachy, @OkeyChemo, @OkeyLinac, @OkeyECG, @OkeyOR, @OkeyMinorOR,
       @OkeyRadiation, @OkeyMRI, @OkeyOB, @OkeyLR, @OkeyCU, @OkeyNS, @OkeyOX, @OptionalMedicare,
       @CheckAmount, @CardAmount, @LOAAmount, NULLIF(@LOADate, '1900-01-01 00:00:00'), @ApprovedBy, @UserID, tsql_getdate()
  FROM Patient_Data.tbPatient p
 WHERE p.IDNum = @IDNum
ON CONFLICT (IDNum) DO UPDATE SET
       WithPromisoryNote = excluded.WithPromisoryNote, okeyDR = excluded.okeyDR, okeyER = excluded.okeyER,
       OkeyICU = excluded.OkeyICU, OkeyDiet = excluded.OkeyDiet, OkeyNursery = excluded.OkeyNursery,
       okeyDI = excluded.okeyDI, okeyPICU = excluded.okeyPICU, OkeyMammo = excluded.OkeyMammo,
       OkeyEndo = excluded.OkeyEndo, Okey3D = excluded.Okey3D, OkeyBrachy = excluded.OkeyBrachy,
       OkeyChemo = excluded.OkeyChemo, OkeyLinac = excluded.OkeyLinac, OkeyECG = excluded.OkeyECG,
       OkeyOR = excluded.OkeyOR, OkeyMinorOR = excluded.OkeyMinorOR, OkeyRadiation = excluded.OkeyRadiation,
       OkeyMRI = excluded.OkeyMRI, okeyOB = excluded.okeyOB, okeyLR = excluded.okeyLR, okeyCU = excluded.okeyCU,
       okeyNS = excluded.okeyNS, OkeyOX = excluded.OkeyOX,
       OptionalMedicareComputation = excluded.OptionalMedicareComputation,
       CheckAmount = excluded.CheckAmount, CardAmount = excluded.CardAmount, LOAAmount = excluded.LOAAmount,
       LOADate = excluded.LOADate, ApprovedBy = excluded.ApprovedBy, UserID = excluded.UserID,
       TransDate = excluded.TransDate;
