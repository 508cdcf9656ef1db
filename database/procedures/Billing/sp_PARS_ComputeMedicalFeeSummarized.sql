-- What is still owed on the professional part of a bill: doctors' fees less the credits given to the
-- doctors and the payments made on their fees.
-- @IDNum VARCHAR(15)
WITH lines AS (SELECT * FROM tbBillDailyBill WHERE IDNum = @IDNum),
     doctors AS (SELECT DISTINCT ItemID FROM lines WHERE Lgrp = 'F' AND ItemID <> '')
SELECT sum(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN -Amount ELSE Amount END) AS MedicalFeeSummarized
  FROM lines
 WHERE Lgrp = 'F' OR (Lgrp = 'S' AND DrCr = 'P') OR (DrCr = 'C' AND ItemID IN (SELECT ItemID FROM doctors));
