-- @IDNum VARCHAR(15)
-- @RevenueID VARCHAR(5)
-- @DoctorID VARCHAR(15)
-- What the stay's discounts take off one department of its charges, the VAT exempted with them
-- included: a hospital department (no doctor) the discounts recorded for its revenue code and,
-- while a senior citizen's or PWD's discount stands (vwBillDiscountSaves) and gives the department a
-- discount, the 12 % VAT of what it sold (fn_VatUnits) when its code is VATable; a doctor's fee under
-- one of his codes: his VAT line ('VT') the VAT exemption credited to him, his other codes in their
-- order his share of the discount ('FD'), each within what it charged.
WITH hospital AS (
    SELECT coalesce((SELECT SUM(CAST(round(d.Discount * 10000) AS INTEGER))
                       FROM (SELECT Discount FROM tbBillSeniorDiscountDetails WHERE IDNum = ?1 AND RevenueID = ?2
                             UNION ALL
                             SELECT Discount FROM tbBillDiscountDetails WHERE IDNum = ?1 AND RevenueID = ?2) d), 0) AS Recorded,
           CASE WHEN coalesce((SELECT max(r.IsVATable) FROM Build_File.tbCoRevenueCode r WHERE r.RevenueID = ?2), 0) = 1
                 AND (EXISTS (SELECT 1 FROM tbBillSeniorDiscountDetails WHERE IDNum = ?1 AND RevenueID = ?2 AND Discount <> 0)
                      OR EXISTS (SELECT 1 FROM tbBillDiscountDetails WHERE IDNum = ?1 AND RevenueID = ?2 AND DiscountType = 'PW'
                                                                        AND Discount <> 0))
                 AND EXISTS (SELECT 1 FROM vwBillDiscountSaves WHERE IDNum = ?1 AND DiscountType IN ('CF', 'PW') AND Standing = 1)
                THEN fn_VatUnits((SELECT coalesce(CAST(round(SUM(Amount) * 10000) AS INTEGER), 0) FROM vwBillSaleLines
                                   WHERE IDNum = ?1 AND RevenueID = ?2 AND DrCr = 'D' AND Lgrp = 'H'))
                ELSE 0 END AS Vat
), fees AS (
    SELECT RevenueID, CAST(round(SUM(Amount) * 10000) AS INTEGER) AS Units
      FROM tbBillDailyBill
     WHERE IDNum = ?1 AND ItemID = ?3 AND DrCr <> 'C' AND Lgrp = 'F' AND RevenueID <> 'VT'
     GROUP BY RevenueID
), fee AS (
    SELECT CASE WHEN ?2 = 'VT'
                THEN (SELECT coalesce(CAST(round(SUM(Amount) * 10000) AS INTEGER), 0) FROM tbBillDailyBill
                       WHERE IDNum = ?1 AND RevenueID = 'VT' AND ItemID = ?3 AND DrCr = 'C')
                ELSE max(0, min(coalesce((SELECT Units FROM fees WHERE RevenueID = ?2), 0),
                                (SELECT coalesce(CAST(round(SUM(Amount) * 10000) AS INTEGER), 0) FROM tbBillDailyBill
                                  WHERE IDNum = ?1 AND RevenueID = 'FD' AND ItemID = ?3 AND DrCr = 'P' AND Lgrp = 'S')
                                - coalesce((SELECT SUM(max(Units, 0)) FROM fees WHERE RevenueID < ?2), 0))) END AS Units
)
SELECT CASE WHEN ?3 = '' THEN (SELECT Recorded + Vat FROM hospital) ELSE (SELECT Units FROM fee) END / 10000.0
