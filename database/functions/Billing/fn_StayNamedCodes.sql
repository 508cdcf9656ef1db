-- @IDNum VARCHAR(15)
-- RETURNS TABLE (RevenueID VARCHAR(5) COLLATE TSQL)
-- The revenue codes a stay's papers name, which its close keeps (tbBillClosedRevenueCode): those of
-- its lines (as a line's department or item: a PhilHealth credit names its department), of its
-- package records, discount details and HMO shares, of the requests made for it, and the VAT
-- exemption's and the HMO share's own.
SELECT RevenueID FROM Billing.tbBillDailyBill WHERE IDNum = ?1
UNION SELECT ItemID FROM Billing.tbBillDailyBill WHERE IDNum = ?1
UNION SELECT RevenueID FROM Billing.tbPackage_Transaction WHERE IDNum = ?1
UNION SELECT RevenueID FROM Billing.tbBillDiscountDetails WHERE IDNum = ?1
UNION SELECT RevenueID FROM Billing.tbBillSeniorDiscountDetails WHERE IDNum = ?1
UNION SELECT RevenueID FROM Billing.tbBillHMOCharges WHERE IDNum = ?1
UNION SELECT RevenueID FROM Station.tbNurseCommunicationFile WHERE IDNum = ?1
UNION VALUES ('VE'), ('HM')
