-- @IDNum VARCHAR(15)
-- @RevenueID VARCHAR(5)
-- @DoctorID VARCHAR(15)
-- PhilHealth's part of one department of the stay's charges, estimated or credited ('PC' credits): a
-- hospital department its own credits, then its part of its benefit category's PhilHealth (the
-- greater of the estimate, Medicare.vwMedPHICEstimate, and what was credited to the category's
-- group or departments) beyond the departments' own credits, given to the category's departments in
-- their order, each up to what its discount and own credits leave of it, its lines in a package deal
-- the code's part of the package's PhilHealth (fn_SharePackage, which takes what the category's
-- departments outside the package leave); a doctor's fee the greater of his estimated benefit and
-- his credits, given to his codes in their order (none to his VAT line), each up to what his
-- discount leaves of it. A department of no category has its own credits only (and its package part).
WITH credits AS (
    SELECT ItemID, CAST(round(SUM(Amount) * 10000) AS INTEGER) AS Units
      FROM tbBillDailyBill
     WHERE IDNum = ?1 AND RevenueID = 'PC' AND DrCr = 'C'
     GROUP BY ItemID
), category AS (
    SELECT MedicareType AS Code,
           CASE MedicareType WHEN '1' THEN 'RB' WHEN '2' THEN 'DM' WHEN '3' THEN 'XL' WHEN '4' THEN 'OR' END AS BenefitGroup
      FROM Build_File.tbCoRevenueCode
     WHERE RevenueID = ?2 AND MedicareType IN ('1', '2', '3', '4') AND ?3 = ''
), departments AS (
    -- The category's departments outside a package deal: each code's lines the package does not count.
    SELECT d.RevenueID, max(coalesce(c.Units, 0), 0) AS Own,
           max(0, d.Units - CAST(round(fn_ShareOwnDiscount(?1, d.RevenueID) * 10000) AS INTEGER)
                  - max(coalesce(c.Units, 0), 0)) AS Rest
      FROM (SELECT b.RevenueID, CAST(round(SUM(b.Amount) * 10000) AS INTEGER) AS Units
              FROM tbBillDailyBill b
              JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = b.RevenueID
             WHERE b.IDNum = ?1 AND b.DrCr <> 'C' AND b.Lgrp = 'H' AND r.MedicareType = (SELECT Code FROM category)
               AND b.PackageMarker <> 'PK'
               AND NOT EXISTS (SELECT 1 FROM tbPackage_Transaction t
                                WHERE t.IDNum = b.IDNum AND t.RevenueID <> '' AND t.RevenueID = b.RevenueID
                                  AND t.ItemID = b.ItemID AND t.RefNum = b.RefNum)
             GROUP BY b.RevenueID
            HAVING SUM(b.Amount) <> 0) d
      LEFT JOIN credits c ON c.ItemID = d.RevenueID
), pool AS (
    SELECT max(0, max((SELECT coalesce(CAST(round(SUM(e.Benefit) * 10000) AS INTEGER), 0) FROM Medicare.vwMedPHICEstimate e
                        WHERE e.IDNum = ?1 AND e.DoctorID = '' AND e.BenefitGroup = (SELECT BenefitGroup FROM category)),
                      (SELECT coalesce(SUM(Units), 0) FROM credits
                        WHERE ItemID = (SELECT BenefitGroup FROM category)
                           OR ItemID IN (SELECT r.RevenueID FROM Build_File.tbCoRevenueCode r
                                          WHERE r.MedicareType = (SELECT Code FROM category))))
                  - (SELECT coalesce(SUM(Own), 0) FROM departments)) AS Units
), fees AS (
    SELECT RevenueID,
           max(0, CAST(round(SUM(Amount) * 10000) AS INTEGER) - CAST(round(fn_ShareDiscount(?1, RevenueID, ?3) * 10000) AS INTEGER)) AS Rest
      FROM tbBillDailyBill
     WHERE IDNum = ?1 AND ItemID = ?3 AND ?3 <> '' AND DrCr <> 'C' AND Lgrp = 'F' AND RevenueID <> 'VT'
     GROUP BY RevenueID
), doctor AS (
    SELECT max(0, (SELECT coalesce(CAST(round(SUM(e.Benefit) * 10000) AS INTEGER), 0) FROM Medicare.vwMedPHICEstimate e
                    WHERE e.IDNum = ?1 AND e.BenefitGroup = 'PF' AND e.DoctorID = ?3),
                  coalesce((SELECT Units FROM credits WHERE ItemID = ?3), 0)) AS Units
)
SELECT CASE WHEN ?3 <> ''
            THEN CASE WHEN ?2 = 'VT' THEN 0
                      ELSE max(0, min(coalesce((SELECT Rest FROM fees WHERE RevenueID = ?2), 0),
                                      (SELECT Units FROM doctor) - coalesce((SELECT SUM(Rest) FROM fees WHERE RevenueID < ?2), 0))) END
            WHEN NOT EXISTS (SELECT 1 FROM category)
            THEN max(coalesce((SELECT Units FROM credits WHERE ItemID = ?2), 0), 0)
                 + CAST(round(fn_SharePackage(?1, ?2, 'P') * 10000) AS INTEGER)
            ELSE coalesce((SELECT Own FROM departments WHERE RevenueID = ?2), 0)
                 + max(0, min(coalesce((SELECT Rest FROM departments WHERE RevenueID = ?2), 0),
                              (SELECT Units FROM pool) - coalesce((SELECT SUM(Rest) FROM departments WHERE RevenueID < ?2), 0)))
                 + CAST(round(fn_SharePackage(?1, ?2, 'P') * 10000) AS INTEGER) END
       / 10000.0
