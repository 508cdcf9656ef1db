-- The revenue codes each stay closed before upgrade 034 names on its papers and does not keep yet,
-- as they stand now: those of its package records, discount details, HMO shares and requests.
INSERT OR IGNORE INTO Billing.tbBillClosedRevenueCode (IDNum, RevenueID, Revenue, MedicareType, IsVATable)
SELECT s.IDNum, r.RevenueID, r.Revenue, r.MedicareType, r.IsVATable
  FROM (SELECT IDNum FROM Patient_Data.tbPatient WHERE BillingDate IS NOT NULL
        UNION SELECT IDNum FROM Patient_Data.tbOutPatient WHERE BillingDate IS NOT NULL) s
  JOIN Build_File.tbCoRevenueCode r
    ON r.RevenueID IN (SELECT p.RevenueID FROM Billing.tbPackage_Transaction p WHERE p.IDNum = s.IDNum
                       UNION SELECT d.RevenueID FROM Billing.tbBillDiscountDetails d WHERE d.IDNum = s.IDNum
                       UNION SELECT d.RevenueID FROM Billing.tbBillSeniorDiscountDetails d WHERE d.IDNum = s.IDNum
                       UNION SELECT h.RevenueID FROM Billing.tbBillHMOCharges h WHERE h.IDNum = s.IDNum
                       UNION SELECT c.RevenueID FROM Station.tbNurseCommunicationFile c WHERE c.IDNum = s.IDNum);
