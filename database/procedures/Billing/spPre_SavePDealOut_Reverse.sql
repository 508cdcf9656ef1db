-- Reverses the package deal saved before for an out-patient visit: a negating line for each of its package
-- lines (marker 'PK') not reversed yet.
-- @IDNum VARCHAR(15)
-- @UserID VARCHAR(20)
INSERT INTO tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount,
                             DrCr, Lgrp, UserID, TransDate, RoomID, AccountNum, PackageMarker, PackageID)
SELECT PatientType, IDNum, MAX(HospNum), RefNum, RevenueID, ItemID, MAX(Description), -SUM(Quantity), -SUM(Amount),
       MAX(DrCr), MAX(Lgrp), @UserID, tsql_getdate(), MAX(RoomID), MAX(AccountNum), 'PK', PackageID
  FROM tbBillDailyBill
 WHERE IDNum = @IDNum AND PatientType = 'O' AND PackageMarker = 'PK'
 GROUP BY PatientType, IDNum, RefNum, RevenueID, ItemID, PackageID
HAVING round(SUM(Amount), 4) <> 0 OR SUM(Quantity) <> 0;
