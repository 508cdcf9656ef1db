-- The revenue codes each stay closed before upgrade 031 reads, as they stand now.
INSERT OR IGNORE INTO Billing.tbBillClosedRevenueCode (IDNum, RevenueID, Revenue, MedicareType, IsVATable)
SELECT s.IDNum, r.RevenueID, r.Revenue, r.MedicareType, r.IsVATable
  FROM (SELECT IDNum FROM Patient_Data.tbPatient WHERE BillingDate IS NOT NULL
        UNION SELECT IDNum FROM Patient_Data.tbOutPatient WHERE BillingDate IS NOT NULL) s
  JOIN Build_File.tbCoRevenueCode r
    ON r.RevenueID IN ('VE', 'HM')
    OR r.RevenueID IN (SELECT d.RevenueID FROM Billing.tbBillDailyBill d WHERE d.IDNum = s.IDNum
                       UNION SELECT d.ItemID FROM Billing.tbBillDailyBill d WHERE d.IDNum = s.IDNum);
