-- @IDNum VARCHAR(15)
-- @RevenueID VARCHAR(5)
-- @DoctorID VARCHAR(15)
-- What one department of the stay leaves for its HMO/Comp shares, in the law's order: its charges
-- (a hospital department the lines of its revenue code, a doctor's fee his lines under the code, with
-- their adjustments) less the discount and the VAT exempted with it (fn_ShareDiscount), less
-- PhilHealth's part, estimated or credited (fn_SharePHIC); never below nothing.
SELECT max(0, (SELECT coalesce(CAST(round(SUM(Amount) * 10000) AS INTEGER), 0) FROM tbBillDailyBill
                WHERE IDNum = ?1 AND RevenueID = ?2 AND (?3 = '' OR ItemID = ?3) AND DrCr <> 'C' AND Lgrp <> 'S')
              - CAST(round(fn_ShareDiscount(?1, ?2, ?3) * 10000) AS INTEGER)
              - CAST(round(fn_SharePHIC(?1, ?2, ?3) * 10000) AS INTEGER)) / 10000.0
