-- The gross professional fees: every doctor's fee line, VAT included, before credits and payments.
-- @IDNum VARCHAR(15)
SELECT ifnull(sum(Amount), 0) AS MedicalFeeSummarized
  FROM tbBillDailyBill
 WHERE IDNum = @IDNum AND Lgrp = 'F' AND DrCr <> 'C';
