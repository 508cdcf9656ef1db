-- The doctors with a professional fee on a stay, one row each: code, name, the fee left to the
-- patient (Billing fn_PHICDoctorFee: fee lines less their adjustments, without the VAT line, less the
-- doctor's share of a discount, 'FD': a senior citizen's or PWD's discount comes before PhilHealth;
-- the fee's VAT line and its exemption, a 'VT' credit, net apart), PhilHealth's estimated share of it
-- as saved within that fee (vwMedPHICEstimate; 0 when none, or once the fee is reversed) and the
-- doctor's type: 'S' for a surgeon's fee, 'A' for an anesthesiologist's, else 'P'.
-- @IDNum VARCHAR(15)
WITH fees AS (
    SELECT ItemID AS DoctorID,
           max(CASE WHEN RevenueID = 'SU' THEN 1 ELSE 0 END) AS Surgeon,
           max(CASE WHEN RevenueID = 'AN' THEN 1 ELSE 0 END) AS Anesthesiologist
      FROM Billing.tbBillDailyBill
     WHERE IDNum = @IDNum AND DrCr = 'P' AND ItemID <> '' AND Lgrp = 'F' AND RevenueID <> 'VT'
     GROUP BY ItemID
)
SELECT f.DoctorID,
       CASE WHEN d.DoctorID IS NULL THEN '' ELSE d.LastName || ', ' || d.FirstName END AS DoctorName,
       fn_PHICDoctorFee(@IDNum, f.DoctorID) AS Amount,
       ifnull((SELECT e.Benefit FROM vwMedPHICEstimate e
                WHERE e.IDNum = @IDNum AND e.BenefitGroup = 'PF' AND e.DoctorID = f.DoctorID), 0) AS Medicare,
       CASE WHEN f.Surgeon = 1 THEN 'S' WHEN f.Anesthesiologist = 1 THEN 'A' ELSE 'P' END AS DocType
  FROM fees f
  LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = f.DoctorID
 ORDER BY d.LastName, d.FirstName, f.DoctorID;
