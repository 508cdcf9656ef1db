-- The doctors with a professional fee on a stay, one row each: code, name, the fee left to the
-- patient (fee lines less their adjustments, without the VAT line, less the doctor's share of a
-- discount, 'FD': a senior citizen's or PWD's discount comes before PhilHealth; the fee's VAT line
-- and its exemption, a 'VT' credit, net apart), PhilHealth's estimated share of it (0 when none) and
-- the doctor's type: 'S' for a surgeon's fee, 'A' for an anesthesiologist's, else 'P'.
-- @IDNum VARCHAR(15)
WITH fees AS (
    SELECT ItemID AS DoctorID,
           sum(CASE WHEN RevenueID = 'FD' THEN -Amount ELSE Amount END) AS Amount,
           max(CASE WHEN RevenueID = 'SU' THEN 1 ELSE 0 END) AS Surgeon,
           max(CASE WHEN RevenueID = 'AN' THEN 1 ELSE 0 END) AS Anesthesiologist,
           max(CASE WHEN Lgrp = 'F' THEN 1 ELSE 0 END) AS Fee
      FROM Billing.tbBillDailyBill
     WHERE IDNum = @IDNum AND DrCr = 'P' AND ItemID <> ''
       AND ((Lgrp = 'F' AND RevenueID <> 'VT') OR (Lgrp = 'S' AND RevenueID = 'FD'))
     GROUP BY ItemID
)
SELECT f.DoctorID,
       CASE WHEN d.DoctorID IS NULL THEN '' ELSE d.LastName || ', ' || d.FirstName END AS DoctorName,
       f.Amount,
       ifnull((SELECT e.Benefit FROM tbMedPHICEstimate e
                WHERE e.IDNum = @IDNum AND e.BenefitGroup = 'PF' AND e.DoctorID = f.DoctorID), 0) AS Medicare,
       CASE WHEN f.Surgeon = 1 THEN 'S' WHEN f.Anesthesiologist = 1 THEN 'A' ELSE 'P' END AS DocType
  FROM fees f
  LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = f.DoctorID
 WHERE f.Fee = 1
 ORDER BY d.LastName, d.FirstName, f.DoctorID;
