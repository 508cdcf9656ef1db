-- The professional fees of an admission or visit, one line per doctor: the fees (VAT included), the
-- PhilHealth share posted for the doctor (a 'PC' credit whose item is the doctor) and the excess.
-- @IDNum VARCHAR(15)
WITH lines AS (SELECT * FROM tbBillDailyBill WHERE IDNum = @IDNum),
     fees AS (SELECT ItemID, sum(Amount) AS Amount FROM lines WHERE Lgrp = 'F' GROUP BY ItemID),
     shares AS (SELECT ItemID, sum(Amount) AS PHIC FROM lines WHERE DrCr = 'C' AND RevenueID = 'PC' GROUP BY ItemID)
SELECT CASE WHEN d.DoctorID IS NULL THEN NULL
            ELSE 'DR. ' || d.FirstName || ' ' || d.LastName END AS Description,
       f.Amount, ifnull(s.PHIC, 0) AS PHIC, f.Amount - ifnull(s.PHIC, 0) AS Excess, f.ItemID
  FROM fees f
  LEFT JOIN shares s ON s.ItemID = f.ItemID
  LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = f.ItemID
 ORDER BY d.LastName, f.ItemID;
