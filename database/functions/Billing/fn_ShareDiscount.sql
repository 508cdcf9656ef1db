-- @IDNum VARCHAR(15)
-- @RevenueID VARCHAR(5)
-- @DoctorID VARCHAR(15)
-- What the stay's discounts take off one department of its charges, the VAT exempted with them
-- included: a hospital department (no doctor) what they take off its lines outside a package deal
-- (fn_ShareOwnDiscount) and its part of the package's discount (fn_SharePackage); a doctor's fee
-- under one of his codes: his VAT line ('VT') the VAT exemption credited to him, his other codes in
-- their order his share of the discount ('FD'), each within what it charged.
WITH hospital AS (
    SELECT CAST(round(fn_ShareOwnDiscount(?1, ?2) * 10000) AS INTEGER) AS Own,
           CAST(round(fn_SharePackage(?1, ?2, 'D') * 10000) AS INTEGER) AS Package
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
SELECT CASE WHEN ?3 = '' THEN (SELECT Own + Package FROM hospital) ELSE (SELECT Units FROM fee) END / 10000.0
