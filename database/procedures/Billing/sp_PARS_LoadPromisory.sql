-- The promissory note of an admission or visit; no row when none is stored.
-- @IDNum VARCHAR(15)
SELECT IDNum, PnNumber, DueDate, PromisoryDate, Amount, Remarks, InterestRate, deduction, hospbill, ProfFee, ARBalance,
       loa, CreditCard, MBF, ApprovedBy, AdmittingStaff, BillingStaff, ReceivableStaff, Collateral, Terms,
       MakerCode, CoMakerCode, CoMaker3, CoMaker4, CoMaker5,
       Additional1, Additional2, Additional3, Additional4, Additional5, Additional6,
       AdditionalValue1, AdditionalValue2, AdditionalValue3, AdditionalValue4, AdditionalValue5, AdditionalValue6,
       CASE TCT WHEN '1' THEN 1 ELSE 0 END AS TCT, CASE RCM WHEN '1' THEN 1 ELSE 0 END AS RCM,
       CASE CHM WHEN '1' THEN 1 ELSE 0 END AS CHM, CASE PostDated WHEN '1' THEN 1 ELSE 0 END AS PostDated,
       CASE Others WHEN '1' THEN 1 ELSE 0 END AS Others,
       HospNum, dcrDate, MakerName, CoMakerName
  FROM tbParsPromisory
 WHERE IDNum = @IDNum;
