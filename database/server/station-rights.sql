-- What a station's login needs on the server, and what the triggers and views of these scripts need
-- of every login that fires or reads them, as two roles in each database that has them (the server's
-- README, "Rights on the server", says how to give them to a login):
-- BillingStation: the program's own rights, exactly: it runs the procedures and functions it calls,
--   reads the tables and views it names and writes the few columns it writes itself (all else it writes
--   through procedures, under their owner's rights), and reads what the procedures of these scripts
--   it calls read in another database than their own; it is a member of BillingCrossDatabase.
-- BillingCrossDatabase: what the triggers and views of these scripts read in another database than
--   their own (a database's owner does not vouch for another's objects): every login of the suite
--   whose write fires them (a stay's account or discount, a ledger line, an HMO share, ...) or who
--   reads them (the PhilHealth estimate) needs it.
-- Neither grants ALTER on a table, so neither can TRUNCATE one. Runs again without harm.

USE Billing;
GO

IF DATABASE_PRINCIPAL_ID(N'BillingCrossDatabase') IS NULL
    CREATE ROLE BillingCrossDatabase;
IF DATABASE_PRINCIPAL_ID(N'BillingStation') IS NULL
    CREATE ROLE BillingStation;
GO

IF IS_ROLEMEMBER(N'BillingCrossDatabase', N'BillingStation') = 0
    ALTER ROLE BillingCrossDatabase ADD MEMBER BillingStation;

-- Read here by the triggers and views of other databases.
GRANT SELECT ON dbo.fn_PHICActualCharges TO BillingCrossDatabase;
GRANT EXECUTE ON dbo.fn_SplitAboveBill TO BillingCrossDatabase;
GRANT EXECUTE ON dbo.fn_StaleSeniorDiscount TO BillingCrossDatabase;
GRANT EXECUTE ON dbo.fn_StaleAccountDiscount TO BillingCrossDatabase;
GRANT SELECT ON dbo.tbBillConsolidationLine TO BillingCrossDatabase;
GRANT SELECT ON dbo.tbBillDailyBill TO BillingCrossDatabase;
GRANT SELECT ON dbo.vwBillClosedStay TO BillingCrossDatabase;

-- Named by the program.
GRANT EXECUTE ON dbo.Billing_CheckOPPendingRequests TO BillingStation;
GRANT EXECUTE ON dbo.Billing_CheckVatExemptCharge TO BillingStation;
GRANT EXECUTE ON dbo.Billing_GetHMO2 TO BillingStation;
GRANT EXECUTE ON dbo.Billing_GetMedicareType TO BillingStation;
GRANT EXECUTE ON dbo.Billing_InsertSeniorDiscount TO BillingStation;
GRANT EXECUTE ON dbo.Billing_LoadLOAInfo TO BillingStation;
GRANT EXECUTE ON dbo.Billing_LoadPharmacyCharges TO BillingStation;
GRANT EXECUTE ON dbo.Billing_SaveLOAInfo TO BillingStation;
GRANT EXECUTE ON dbo.Billing_SaveVatExempt TO BillingStation;
GRANT SELECT ON dbo.BillingOthersSOA TO BillingStation;
GRANT SELECT ON dbo.CardTransaction TO BillingStation;
GRANT SELECT ON dbo.DoctorsLoyaltyTrans TO BillingStation;
GRANT EXECUTE ON dbo.fn_CheckIfSeniorCitizen TO BillingStation;
GRANT EXECUTE ON dbo.fn_GetConsolidatedNumber TO BillingStation;
GRANT EXECUTE ON dbo.fn_GetSeniorDiscount TO BillingStation;
GRANT EXECUTE ON dbo.fn_IsHMO TO BillingStation;
GRANT EXECUTE ON dbo.fn_IsPatientCleared TO BillingStation;
GRANT EXECUTE ON dbo.fn_RefundVoucherRefusal TO BillingStation;
GRANT SELECT ON dbo.fn_ShareRooms TO BillingStation;
GRANT EXECUTE ON dbo.fn_StaleDiscountRefusal TO BillingStation;
GRANT SELECT ON dbo.fn_StayRevenueCodes TO BillingStation;
GRANT SELECT ON dbo.fn_StayRoomRates TO BillingStation;
GRANT EXECUTE ON dbo.Medic_SaveActualComputation_Estimated TO BillingStation;
GRANT SELECT ON dbo.OPBillingOthersSOA TO BillingStation;
GRANT EXECUTE ON dbo.sp_Bill_DrugPCSOCertRoom TO BillingStation;
GRANT EXECUTE ON dbo.sp_Bill_InsertBillClaimSlip TO BillingStation;
GRANT EXECUTE ON dbo.sp_Bill_PCSOCertRoom TO BillingStation;
GRANT EXECUTE ON dbo.sp_Bill_SavePackage TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_ApprovalPasswordMatches TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_ApprovalPasswordSalt TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_AutoClearNotices TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_CashBasisPatients TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_CloseBill TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_CheckConsolidations TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_CheckDischargeNotices TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_CheckIfConsolidated TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_CheckPatientsForConsolidation TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_ClearNotices TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_ClearPxHMO TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_ClearPxHMO_PerItem TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_CloseOpenAccount TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_ConfirmCharges TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_Consolidate TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_DeleteExistingDiscountDetails TO BillingStation;
GRANT EXECUTE ON dbo.sp_billing_discharge_Inpatient TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_DischargesProofList TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_DiscType TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_GetHourlyRate TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_GetNewControlNum TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_GetNewRUControlNum TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_GetPatientActualCharges TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_GetPatientExistingDiscount TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_GetPHICMemAddress TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_InsertTransferDifference TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_List_Of_Overstaying_Patients TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_ListOfPatientsForAllocatedAccount TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_Load_DiscountRates TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_LoadAccountConfirmation TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_LoadCashBasisInfo TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_LoadChargesAndPayments TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_LoadClinicalCharges TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_LoadDischargeNoticePerPatient TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_LoadDischargeNotices TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_LoadDiscountRates TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_LoadHospCharges_Columns TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_LoadHospCharges_Columns_PerItem TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_LoadHospCharges_Columns_PNF TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_LoadHospCharges_Columns_WithEstimatedPHIC TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_LoadIncrementalGross TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_LoadInPatients TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_LoadMasterPatients TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_LoadOPDCharges TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_LoadOutPatients TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_LoadPatientForConsolidation TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_LoadPatientsWithBalancesHigherThanCreditLimit TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_LoadPF TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_LoadProfessionalFees TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_LoadProfessionalFees_PerItem TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_LoadRoomFees TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_LoadSeniorInfo TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_LoadStayAccounts TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_LoadTransferTrail TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_LoginRefused TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_PasswordMatches TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_PasswordSalt TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_SaveUserRights TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_LOAMonitoring TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_ORApprovalSlip TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_RepListOfPendingRequest TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_RevokedTranferAmount TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_RecallBill TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_RevokeHBPS TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_Save_ComputedDiscount TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_Save_Refund_Voucher TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_SaveDiscountBasis TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_SaveDiscountDetails TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_SaveDiscountDetails_New TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_SaveDiscountedItems TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_SaveDiscountPerRevenue TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_SaveDrugCert TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_SaveHMO TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_SaveHMO_Detailed TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_SaveHMO_Summary TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_SavePersonal_Detailed TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_SaveProcCert TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_SaveRoomCert TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_Search_Refund_Voucher TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_Search_User TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_SearchComputedDiscount TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_SearchDischargeNotices TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_SearchDiscountLines TO BillingStation;
GRANT EXECUTE ON dbo.sp_billing_searchinpatient TO BillingStation;
GRANT EXECUTE ON dbo.sp_billing_SearchNurseDischargeOrder TO BillingStation;
GRANT EXECUTE ON dbo.sp_billing_SearchNurseDischargeOrder_New TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_SearchPackage TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_SearchRevenue TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_SearchStandingDiscountSaves TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_SeniorDiscount TO BillingStation;
GRANT EXECUTE ON dbo.sp_BILLING_UnConsolidate TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_Update_DiscountRates TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_Update_PaymentRequestNotice TO BillingStation;
GRANT EXECUTE ON dbo.sp_billing_update_remark TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_UpdateAccountNum TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_UpdateAmountRoomTransfer TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_UpdateCreditBasis TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_UpdateLogRemarks TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_UpdatePrintingDate TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_UpdateStatusHBPS TO BillingStation;
GRANT EXECUTE ON dbo.SP_Billing_UserLogin TO BillingStation;
GRANT EXECUTE ON dbo.SP_Billing_UserLogin_Update TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_ComputeCompleteHospitalBill_NoDeductions TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_ComputeConfinementMedicalFee_NoDeductions TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_ComputeHospitalBill_Loyalty TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_ComputeHospitalBillSummarized TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_ComputeMedicalFeeSummarized TO BillingStation;
GRANT EXECUTE ON dbo.sp_Pars_Delete_CoMaker TO BillingStation;
GRANT EXECUTE ON dbo.sp_Pars_GetAccountName TO BillingStation;
GRANT EXECUTE ON dbo.sp_Pars_Load_CoMakers TO BillingStation;
GRANT EXECUTE ON dbo.sp_Pars_Load_Master_File_Info TO BillingStation;
GRANT EXECUTE ON dbo.sp_Pars_Load_PxProm TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_LoadAccountNumFromtbPatient TO BillingStation;
GRANT EXECUTE ON dbo.sp_Pars_LoadMultipleAdjustment TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_LoadMultipleCompanies TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_LoadOutPatientGuarantor TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_LoadPostedCharges TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_LoadProfessionalFees TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_LoadPromisory TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_LoadSOA TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_LoadSOA_NoHMO TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_LoadSOA_PackagePHIC TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_LoadSOA_PHIC TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_LoadSOA_Ver2 TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_LoadSOAFooter TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_MultipleCompany TO BillingStation;
GRANT EXECUTE ON dbo.sp_Pars_RecomputeInpatient TO BillingStation;
GRANT EXECUTE ON dbo.sp_Pars_RecomputeOutpatient TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_RepStatementOfAccountViewing TO BillingStation;
GRANT EXECUTE ON dbo.sp_Pars_Save_CoMaker TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_SaveAllocatedCharges TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_SaveCharges TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_SaveCharges_Discount TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_SaveDoctor_Vat TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_SearchAllocatedPayments TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_SearchAllRevenues TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_SearchRefNum TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_SearchRevenue TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_UpdateAccountProfessionalFees TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_UpdateAccountProfessionalFees_NEK TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_UpdateFooterNew TO BillingStation;
GRANT EXECUTE ON dbo.sp_PARS_UpdatePromisory TO BillingStation;
GRANT EXECUTE ON dbo.sp_Search_PCSO_Certificate TO BillingStation;
GRANT EXECUTE ON dbo.spBilling_ComputeRUV TO BillingStation;
GRANT EXECUTE ON dbo.spBilling_DeleteDoctorTransaction TO BillingStation;
GRANT EXECUTE ON dbo.spBilling_GetPatientAccountClass TO BillingStation;
GRANT EXECUTE ON dbo.spBilling_LoadSeniorDiscountDetails TO BillingStation;
GRANT EXECUTE ON dbo.spBilling_ReportTotalPharmacy TO BillingStation;
GRANT EXECUTE ON dbo.spBilling_SearchFinancialUsers TO BillingStation;
GRANT EXECUTE ON dbo.spBilling_SearchItemsForDiscount TO BillingStation;
GRANT EXECUTE ON dbo.spBilling_SearchItemsForDiscount_PerItem TO BillingStation;
GRANT EXECUTE ON dbo.spBilling_SearchItemsForDiscount_PHICPNF TO BillingStation;
GRANT EXECUTE ON dbo.spBilling_UpdateRUVAmount TO BillingStation;
GRANT EXECUTE ON dbo.spCash_Insert_CardTransaction_Deduct TO BillingStation;
GRANT EXECUTE ON dbo.spDoctors_LoyaltyRedeem TO BillingStation;
GRANT EXECUTE ON dbo.spLoadAllPackageII TO BillingStation;
GRANT EXECUTE ON dbo.spPars_SaveSpecialProcedureSpecification TO BillingStation;
GRANT EXECUTE ON dbo.spPars_SearchDoctorWithHolding TO BillingStation;
GRANT EXECUTE ON dbo.spPars_SearchSpecialProcedures TO BillingStation;
GRANT EXECUTE ON dbo.spPars_UpdateReceivableInfo TO BillingStation;
GRANT EXECUTE ON dbo.spPre_ClearPackage TO BillingStation;
GRANT EXECUTE ON dbo.spPre_ClearPackageUnused TO BillingStation;
GRANT EXECUTE ON dbo.spPre_MyPackage TO BillingStation;
GRANT EXECUTE ON dbo.spPre_SavePackage TO BillingStation;
GRANT EXECUTE ON dbo.spPre_SavePackageUnused TO BillingStation;
GRANT EXECUTE ON dbo.spPre_SavePDeal_Reverse TO BillingStation;
GRANT EXECUTE ON dbo.spPre_SavePDealOut_Reverse TO BillingStation;
GRANT EXECUTE ON dbo.spPre_SearchPackageDetails_WithUpdate TO BillingStation;
GRANT EXECUTE ON dbo.spPre_SearchPackageDetailsII TO BillingStation;
GRANT SELECT ON dbo.tbBillChargeSlip TO BillingStation;
GRANT INSERT ON dbo.tbBillChargeSlip TO BillingStation;
GRANT UPDATE (LastChargeSlipNumber) ON dbo.tbBillChargeSlip TO BillingStation;
GRANT SELECT ON dbo.tbBillClaimSlip TO BillingStation;
GRANT INSERT ON dbo.tbBillClearanceLog TO BillingStation;
GRANT SELECT ON dbo.tbBillDailyBill TO BillingStation;
GRANT SELECT ON dbo.tbBillDeposit TO BillingStation;
GRANT SELECT ON dbo.tbBillDepositAllocation TO BillingStation;
GRANT SELECT ON dbo.tbBillDiscountDetails TO BillingStation;
GRANT SELECT ON dbo.tbBillFooter TO BillingStation;
GRANT DELETE ON dbo.tbBillFooter TO BillingStation;
GRANT SELECT ON dbo.tbBillHMOCharges TO BillingStation;
-- The item windows name the account of each share they write (their line procedures take none).
GRANT UPDATE (PrimaryAccount) ON dbo.tbBillHMOCharges TO BillingStation;
GRANT SELECT ON dbo.tbBilling_UserLogin TO BillingStation;
GRANT SELECT ON dbo.tbBillORApprovalSlip TO BillingStation;
GRANT SELECT ON dbo.tbBillPaymentRequestNotice TO BillingStation;
GRANT SELECT ON dbo.tbBillProcCert TO BillingStation;
GRANT SELECT ON dbo.tbBillRefundVoucher TO BillingStation;
GRANT SELECT ON dbo.tbBillRefundVoucherNumber TO BillingStation;
GRANT SELECT ON dbo.tbBillRefundVoucherRemoved TO BillingStation;
GRANT SELECT ON dbo.tbBillRefundVoucherType TO BillingStation;
GRANT UPDATE (LastRVNum) ON dbo.tbBillRefundVoucherNumber TO BillingStation;
GRANT SELECT ON dbo.tbBillRoomTransferHistory TO BillingStation;
GRANT INSERT ON dbo.tbBillRoomTransferHistory TO BillingStation;
GRANT SELECT ON dbo.tbBillRoomUpgrade TO BillingStation;
GRANT SELECT ON dbo.tbBillRoomUpgradeDetail TO BillingStation;
GRANT SELECT ON dbo.tbBillSeniorDiscountDetails TO BillingStation;
GRANT SELECT ON dbo.tbBillSOAPrepared TO BillingStation;
GRANT SELECT ON dbo.tbBillSpecialProcedure TO BillingStation;
GRANT SELECT ON dbo.tbFinancialUserSettings TO BillingStation;
GRANT SELECT ON dbo.tbPackage_Transaction TO BillingStation;
GRANT DELETE ON dbo.tbPackage_Transaction TO BillingStation;
GRANT SELECT ON dbo.tbParsCoMaker TO BillingStation;
GRANT SELECT ON dbo.tbParsLastCertNum TO BillingStation;
GRANT INSERT ON dbo.tbParsLastCertNum TO BillingStation;
GRANT UPDATE (CertNum) ON dbo.tbParsLastCertNum TO BillingStation;
GRANT SELECT ON dbo.tbParsLastNumber TO BillingStation;
GRANT SELECT ON dbo.tbParsMultipleCompanyMaster TO BillingStation;
GRANT SELECT ON dbo.tbParsPromisory TO BillingStation;
GRANT UPDATE (TCT, RCM, CHM, PostDated, Others) ON dbo.tbParsPromisory TO BillingStation;
-- The login users: what the program reads of them, never the password hash, its salt or its count
-- (sp_Billing_PasswordSalt and sp_Billing_PasswordMatches answer the login).
GRANT SELECT (UserID, EmployeeCode, EmployeeName, Position, DepartmentCode, UserRights, CheckUserSettings, Active) ON dbo.tbSecUser TO BillingStation;
GRANT SELECT ON dbo.vwBillBalance TO BillingStation;
GRANT SELECT ON dbo.vwBillCreditBalance TO BillingStation;
GRANT SELECT ON dbo.vwBillDiscountDetails TO BillingStation;
GRANT SELECT ON dbo.vwBillDiscountLines TO BillingStation;
GRANT SELECT ON dbo.vwBillHMOShares TO BillingStation;
GRANT SELECT ON dbo.vwBillLineKinds TO BillingStation;
GRANT SELECT ON dbo.vwBillOpenBalance TO BillingStation;
GRANT SELECT ON dbo.vwBillStatementRows TO BillingStation;
GRANT SELECT ON dbo.vwBillStayAmounts TO BillingStation;
GRANT SELECT ON dbo.vwBillStayLines TO BillingStation;
GO

USE Build_File;
GO

IF DATABASE_PRINCIPAL_ID(N'BillingCrossDatabase') IS NULL
    CREATE ROLE BillingCrossDatabase;
IF DATABASE_PRINCIPAL_ID(N'BillingStation') IS NULL
    CREATE ROLE BillingStation;
GO

IF IS_ROLEMEMBER(N'BillingCrossDatabase', N'BillingStation') = 0
    ALTER ROLE BillingCrossDatabase ADD MEMBER BillingStation;

-- Read here by the triggers and views of other databases.
GRANT SELECT ON dbo.tbCoRevenueCode TO BillingCrossDatabase;
GRANT SELECT ON dbo.tbCoDiscountRates TO BillingCrossDatabase;

-- Named by the program.
GRANT EXECUTE ON dbo.Help_SearchAdmPackage TO BillingStation;
GRANT EXECUTE ON dbo.Help_SearchDoctor TO BillingStation;
GRANT EXECUTE ON dbo.Help_SearchExams TO BillingStation;
GRANT EXECUTE ON dbo.Help_SearchRevenueCode TO BillingStation;
GRANT EXECUTE ON dbo.Help_SearchSection TO BillingStation;
GRANT EXECUTE ON dbo.sp_Bui_SearchDoctorBill TO BillingStation;
GRANT EXECUTE ON dbo.sp_Bui_UpdateBillingDiscountRates TO BillingStation;
GRANT EXECUTE ON dbo.sp_Build_SearchDiscountRates TO BillingStation;
GRANT EXECUTE ON dbo.sp_Build_SearchDiscountType TO BillingStation;
GRANT EXECUTE ON dbo.sp_Update_ProfFee TO BillingStation;
GRANT SELECT ON dbo.tbCoAccomodation TO BillingStation;
GRANT SELECT ON dbo.tbCoAddress TO BillingStation;
GRANT SELECT ON dbo.tbCoAdmPackage TO BillingStation;
GRANT SELECT ON dbo.tbCoAdmPackage_Items TO BillingStation;
GRANT SELECT ON dbo.tbCoBenefitSetting TO BillingStation;
GRANT SELECT ON dbo.tbCoBusinessClass TO BillingStation;
GRANT SELECT ON dbo.tbCoCivilStatus TO BillingStation;
GRANT SELECT ON dbo.tbCoCompany TO BillingStation;
GRANT SELECT ON dbo.tbCoDiscountRates TO BillingStation;
GRANT DELETE ON dbo.tbCoDiscountRates TO BillingStation;
GRANT SELECT ON dbo.tbCoDiscountType TO BillingStation;
GRANT SELECT ON dbo.tbCoDoctor TO BillingStation;
GRANT SELECT ON dbo.tbCoDoctorBill TO BillingStation;
GRANT SELECT ON dbo.tbCoExam TO BillingStation;
GRANT SELECT ON dbo.tbCoNationality TO BillingStation;
GRANT SELECT ON dbo.tbCoOtherRevenue TO BillingStation;
GRANT SELECT ON dbo.tbCoReligion TO BillingStation;
GRANT SELECT ON dbo.tbCoRevenueCode TO BillingStation;
GRANT SELECT ON dbo.tbCoRoom TO BillingStation;
GRANT SELECT ON dbo.tbCoRoomClass TO BillingStation;
GRANT SELECT ON dbo.tbCoService TO BillingStation;
GRANT SELECT ON dbo.tbCoStation TO BillingStation;
GO

USE Medicare;
GO

IF DATABASE_PRINCIPAL_ID(N'BillingCrossDatabase') IS NULL
    CREATE ROLE BillingCrossDatabase;
IF DATABASE_PRINCIPAL_ID(N'BillingStation') IS NULL
    CREATE ROLE BillingStation;
GO

IF IS_ROLEMEMBER(N'BillingCrossDatabase', N'BillingStation') = 0
    ALTER ROLE BillingCrossDatabase ADD MEMBER BillingStation;

-- Read here by the triggers and views of other databases.
GRANT SELECT ON dbo.vwMedPHICEstimate TO BillingCrossDatabase;

-- Named by the program.
GRANT EXECUTE ON dbo.Medic_FollowEstimateToCharges TO BillingStation;
GRANT EXECUTE ON dbo.Medic_GetCaseType TO BillingStation;
GRANT EXECUTE ON dbo.Medic_GetDoctorPF TO BillingStation;
GRANT EXECUTE ON dbo.Medic_GetMedicarePF TO BillingStation;
GRANT EXECUTE ON dbo.Medic_GetMemberCaseType TO BillingStation;
GRANT EXECUTE ON dbo.Medic_GetPF TO BillingStation;
GRANT EXECUTE ON dbo.Medic_LoadActualCharges TO BillingStation;
GRANT SELECT ON dbo.tbMedForm1 TO BillingStation;
GRANT SELECT ON dbo.tbMedMemberType TO BillingStation;
GRANT SELECT ON dbo.tbMedRates TO BillingStation;
GRANT SELECT ON dbo.tbQualityObjective TO BillingStation;
GRANT SELECT ON dbo.vwMedPHICEstimate TO BillingStation;
GO

USE Patient_Data;
GO

IF DATABASE_PRINCIPAL_ID(N'BillingCrossDatabase') IS NULL
    CREATE ROLE BillingCrossDatabase;
IF DATABASE_PRINCIPAL_ID(N'BillingStation') IS NULL
    CREATE ROLE BillingStation;
GO

IF IS_ROLEMEMBER(N'BillingCrossDatabase', N'BillingStation') = 0
    ALTER ROLE BillingCrossDatabase ADD MEMBER BillingStation;

-- Read here by the triggers and views of other databases.
GRANT SELECT ON dbo.tbOutPatient TO BillingCrossDatabase;
GRANT SELECT ON dbo.tbPatient TO BillingCrossDatabase;
GRANT SELECT ON dbo.tbPatient2 TO BillingCrossDatabase;

-- Named by the program.
GRANT SELECT ON dbo.PxControlNum TO BillingStation;
GRANT INSERT ON dbo.PxControlNum TO BillingStation;
GRANT UPDATE (IPD, OPD) ON dbo.PxControlNum TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_HospitalPasswordMatches TO BillingStation;
GRANT EXECUTE ON dbo.sp_Billing_HospitalPasswordSalt TO BillingStation;
GRANT EXECUTE ON dbo.sp_Adm_GetClerkName TO BillingStation;
GRANT EXECUTE ON dbo.sp_Adm_SentSMS_toPatient TO BillingStation;
GRANT EXECUTE ON dbo.sp_Pars_Update_Master_File_Info TO BillingStation;
GRANT SELECT ON dbo.tbAdmRoomTransfer TO BillingStation;
GRANT SELECT ON dbo.tbCardMaster TO BillingStation;
-- The hospital's settings: what the program reads of them, never the approval passwords
-- (sp_Billing_HospitalPasswordSalt and sp_Billing_HospitalPasswordMatches answer them).
GRANT SELECT (Company, Address1, tinno, ContactNo, MTSServerName, FinanceOfficer, HeadBilling, ClientName, Administrator,
              isChargeUnusedPackageItems, isHMOItemized, isHMOTabular, isLoyaltyCard, isSOAColumnar, IsAllowSendSMS,
              ActivatePHICPNF, CutOffClearanceTime) ON dbo.tbHospitalInfo TO BillingStation;
GRANT UPDATE (CutOffClearanceTime) ON dbo.tbHospitalInfo TO BillingStation;
GRANT SELECT ON dbo.tbMaster TO BillingStation;
GRANT UPDATE (SeniorCitizenID) ON dbo.tbMaster TO BillingStation;
GRANT SELECT ON dbo.tbOutPatient TO BillingStation;
GRANT UPDATE (ControlNum, CreditLine, isPHIC, SeniorCitizen) ON dbo.tbOutPatient TO BillingStation;
GRANT SELECT ON dbo.tbPatient TO BillingStation;
GRANT UPDATE (ControlNum, isPHIC, IsSendSMS) ON dbo.tbPatient TO BillingStation;
GRANT SELECT ON dbo.tbPatient2 TO BillingStation;
GRANT UPDATE (SeniorCitizen) ON dbo.tbPatient2 TO BillingStation;
GRANT SELECT ON dbo.tbPatientAccountHistory TO BillingStation;
GO

USE Station;
GO

IF DATABASE_PRINCIPAL_ID(N'BillingStation') IS NULL
    CREATE ROLE BillingStation;
GO

-- Named by the program.
GRANT SELECT ON dbo.tbNurseCommunicationFile TO BillingStation;
GRANT SELECT ON dbo.tbNurseDischargeNotice TO BillingStation;
GRANT UPDATE (BillUpTo, HourlyRate, UpdBillUpToClerk) ON dbo.tbNurseDischargeNotice TO BillingStation;
GO
