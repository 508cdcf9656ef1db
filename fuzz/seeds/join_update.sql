Update Billing..tbBillDailyBill set AccountNum = P.AccountNum from Billing..tbBillDailyBill D inner join Patient_Data..tbPatient P on D.IDNum = P.IDNum where D.IDNum = '260302'
