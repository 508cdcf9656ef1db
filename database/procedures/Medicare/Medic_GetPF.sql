-- @IDNum VARCHAR(15)
-- @DoctorID VARCHAR(15)
-- The professional fee charged for a doctor on an admission or visit (fee lines less their
-- adjustments, without the VAT line); no row when none was charged.
SELECT SUM(Amount) AS Amount
  FROM Billing.tbBillDailyBill
 WHERE IDNum = @IDNum AND ItemID = @DoctorID AND DrCr = 'P' AND Lgrp = 'F' AND RevenueID <> 'VT'
HAVING COUNT(*) > 0;
