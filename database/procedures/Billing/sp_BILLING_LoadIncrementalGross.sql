-- The incremental costs stored with an admission's shares, primary and second account together.
-- @IDNum VARCHAR(15)
SELECT ifnull(max(PrimaryInCost), 0) + ifnull(max(SecondaryInCost), 0) AS Amount
  FROM Billing.tbBillHMOCharges
 WHERE IDNum = @IDNum;
