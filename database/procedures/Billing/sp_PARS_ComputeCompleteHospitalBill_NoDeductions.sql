-- The gross hospital bill: every hospital charge, before credits, discounts and payments.
-- @IDNum VARCHAR(15)
SELECT ifnull(sum(Amount), 0) AS HospitalBillSummarized
  FROM tbBillDailyBill
 WHERE IDNum = @IDNum AND Lgrp = 'H' AND DrCr = 'D';
