delete D from tbBillDailyBill D join tbPatient P on P.IDNum = D.IDNum where P.IDNum = ?; select scope_identity(), @@identity
