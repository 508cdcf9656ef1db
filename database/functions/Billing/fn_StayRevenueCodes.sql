-- @IDNum VARCHAR(15)
-- RETURNS TABLE (RevenueID VARCHAR(5) COLLATE TSQL, Revenue VARCHAR(60) COLLATE TSQL, MedicareType VARCHAR(1) COLLATE TSQL, IsVATable INTEGER)
-- The revenue codes as a stay's statements read them: a closed stay's codes as they stood when it
-- closed (tbBillClosedRevenueCode), every other code as it stands.
SELECT RevenueID, Revenue, MedicareType, IsVATable FROM Billing.tbBillClosedRevenueCode WHERE IDNum = ?1
UNION ALL
SELECT r.RevenueID, r.Revenue, r.MedicareType, r.IsVATable
  FROM Build_File.tbCoRevenueCode r
 WHERE NOT EXISTS (SELECT 1 FROM Billing.tbBillClosedRevenueCode k WHERE k.IDNum = ?1 AND k.RevenueID = r.RevenueID)
