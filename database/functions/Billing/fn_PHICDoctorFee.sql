-- @IDNum VARCHAR(15)
-- @DoctorID VARCHAR(15)
-- A doctor's professional fee on a stay as the patient is billed it before PhilHealth: his fee lines
-- with their adjustments, without the VAT line (a line of its own, exempted with the discount), less
-- his share of a senior citizen's or PWD's discount ('FD'). NULL when he has no fee line.
SELECT SUM(CASE WHEN RevenueID = 'FD' THEN -Amount ELSE Amount END)
  FROM tbBillDailyBill
 WHERE IDNum = ?1 AND ItemID = ?2 AND DrCr = 'P' AND ((Lgrp = 'F' AND RevenueID <> 'VT') OR (Lgrp = 'S' AND RevenueID = 'FD'))
HAVING max(CASE WHEN Lgrp = 'F' THEN 1 ELSE 0 END) = 1
