-- @IDNum VARCHAR(15)
-- @RevenueID VARCHAR(5)
-- @DoctorID VARCHAR(15)
-- What one department of the stay leaves for its HMO/Comp shares, in the law's order: its charges
-- (a hospital department the lines of its revenue code, a doctor's fee his lines under the code, with
-- their adjustments) less the discount and the VAT exempted with it (fn_ShareDiscount), less
-- PhilHealth's part, estimated or credited (fn_SharePHIC); never below nothing. A package deal is one
-- sale: a hospital department's lines in it leave their part of what the package as a whole leaves
-- (fn_SharePackage), its other lines what their own discount and PhilHealth leave of them.
WITH charged AS (
    SELECT coalesce(CAST(round(SUM(b.Amount) * 10000) AS INTEGER), 0) AS Units
      FROM tbBillDailyBill b
     WHERE b.IDNum = ?1 AND b.RevenueID = ?2 AND (?3 = '' OR b.ItemID = ?3) AND b.DrCr <> 'C' AND b.Lgrp <> 'S'
       AND (?3 <> '' OR b.Lgrp <> 'H'
            OR (b.PackageMarker <> 'PK'
                AND NOT EXISTS (SELECT 1 FROM tbPackage_Transaction t
                                 WHERE t.IDNum = b.IDNum AND t.RevenueID <> '' AND t.RevenueID = b.RevenueID
                                   AND t.ItemID = b.ItemID AND t.RefNum = b.RefNum)))
), package AS (
    SELECT CASE WHEN ?3 = '' THEN CAST(round(fn_SharePackage(?1, ?2, 'P') * 10000) AS INTEGER) ELSE 0 END AS PHIC,
           CASE WHEN ?3 = '' THEN CAST(round(fn_SharePackage(?1, ?2, 'R') * 10000) AS INTEGER) ELSE 0 END AS Room
)
SELECT (max(0, (SELECT Units FROM charged)
               - CASE WHEN ?3 = '' THEN CAST(round(fn_ShareOwnDiscount(?1, ?2) * 10000) AS INTEGER)
                      ELSE CAST(round(fn_ShareDiscount(?1, ?2, ?3) * 10000) AS INTEGER) END
               - (CAST(round(fn_SharePHIC(?1, ?2, ?3) * 10000) AS INTEGER) - (SELECT PHIC FROM package)))
        + (SELECT Room FROM package)) / 10000.0
