-- What is still owed on the hospital part of a bill: every ledger line that is not the
-- professional part (a doctor's fee, a payment on one, a credit given to a doctor), charges less
-- credits and payments. With the professional part it adds up to the ledger balance.
-- @IDNum VARCHAR(15)
WITH lines AS (SELECT * FROM tbBillDailyBill WHERE IDNum = @IDNum),
     doctors AS (SELECT DISTINCT ItemID FROM lines WHERE Lgrp = 'F' AND ItemID <> '')
SELECT sum(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN -Amount ELSE Amount END) AS HospitalBillSummarized
  FROM lines
 WHERE NOT (Lgrp = 'F' OR (Lgrp = 'S' AND DrCr = 'P') OR (DrCr = 'C' AND ItemID IN (SELECT ItemID FROM doctors)));
