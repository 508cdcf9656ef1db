-- The hospital lines of an admission, one per revenue code, the lines of one PhilHealth benefit
-- category together and the category's benefit record (TransType '1') first. The benefit of a
-- category is the stay's PhilHealth deduction booked per benefit group (a credit line whose ItemID
-- is 'RB', 'DM', 'XL' or 'OR'), or its stored estimate while that is more, as the share rule
-- (fn_ShareRooms) counts it. The discount of a
-- line is what the stay's discounts take off its revenue code with the VAT exempted with them
-- (fn_ShareRooms), its PHIC PhilHealth's part of it, estimated or credited (fn_ShareRooms), so that
-- its excess is what is left for the HMO/Comp shares. hmo and hmo2:
-- the primary and second shares a group window saved for the line as they stand (vwBillHMOShares: in
-- force, within what the discount and PhilHealth leave of the department), 0 when none.
-- @IDNum VARCHAR(15)
WITH stay_codes AS MATERIALIZED (
    -- The revenue codes as the stay's statements read them (a closed stay's as it closed).
    SELECT RevenueID, Revenue, MedicareType, IsVATable FROM fn_StayRevenueCodes(@IDNum)
), worked AS MATERIALIZED (
    -- The shares in force and what the share rule leaves of each department (Slot 0), the rule
    -- worked once for the stay.
    SELECT Detailed, Slot, RevenueID, ItemID, ShareUnits, DiscountUnits, PHICUnits, DebitUnits, EstimateUnits FROM fn_BillHMOShares(@IDNum, 1)
), rooms AS MATERIALIZED (
    SELECT RevenueID, ItemID AS DoctorID, DiscountUnits, PHICUnits FROM worked WHERE Slot = 0
), shares AS MATERIALIZED (
    -- Each share as vwBillHMOShares gives it.
    SELECT Detailed, Slot, RevenueID, ItemID,
           CASE WHEN ShareUnits % 10000 = 0 THEN ShareUnits / 10000 ELSE ShareUnits / 10000.0 END AS Share
      FROM worked
     WHERE Slot > 0
), lines AS (
    -- Each code's hospital debit lines, as the share rule read them.
    SELECT RevenueID, CASE WHEN DebitUnits % 10000 = 0 THEN DebitUnits / 10000 ELSE DebitUnits / 10000.0 END AS Amount
      FROM worked
     WHERE Slot = 0 AND ItemID = '' AND DebitUnits IS NOT NULL
), deduction AS (
    -- Looked up under each code of the stay's lines (the rule gives every one a row), so that the
    -- admission index finds the benefit groups' items without reading every line.
    SELECT CASE b.ItemID WHEN 'RB' THEN '1' WHEN 'DM' THEN '2' WHEN 'XL' THEN '3' WHEN 'OR' THEN '4' END AS Category,
           b.Amount
      FROM worked w
      JOIN Billing.tbBillDailyBill b
        ON b.IDNum = @IDNum AND b.RevenueID = w.RevenueID AND b.ItemID IN ('RB', 'DM', 'XL', 'OR')
     WHERE w.Slot = 0 AND w.ItemID = '' AND b.DrCr = 'C' AND b.Lgrp = 'D'
), estimate AS (
    -- Each category's stored estimate as the share rule capped it (vwMedPHICEstimate's figure).
    SELECT DISTINCT r.MedicareType AS Category,
           CASE WHEN w.EstimateUnits % 10000 = 0 THEN w.EstimateUnits / 10000 ELSE w.EstimateUnits / 10000.0 END AS Amount
      FROM worked w
      JOIN stay_codes r ON r.RevenueID = w.RevenueID
     WHERE w.Slot = 0 AND w.ItemID = '' AND w.EstimateUnits IS NOT NULL
), benefit AS (
    -- What the share rule counts of a category: the greater of the deduction booked and the estimate.
    SELECT Category, max(sum(Booked), sum(Estimated)) AS PHIC FROM (
        SELECT Category, Amount AS Booked, 0 AS Estimated FROM deduction
        UNION ALL
        SELECT Category, 0, Amount FROM estimate
    ) GROUP BY Category
), detail AS (
    SELECT r.MedicareType AS MedicareType, '0' AS TransType, coalesce((SELECT x.PHICUnits FROM rooms x WHERE x.RevenueID = l.RevenueID AND x.DoctorID = ''), 0) / 10000.0 AS PHIC, l.RevenueID,
           ifnull(r.Revenue, l.RevenueID) AS Description, l.Amount,
           coalesce((SELECT x.DiscountUnits FROM rooms x WHERE x.RevenueID = l.RevenueID AND x.DoctorID = ''), 0) / 10000.0 AS Discount,
           ifnull((SELECT sum(v.Share) FROM shares v WHERE v.Detailed = 0 AND v.Slot = 1 AND v.RevenueID = l.RevenueID AND v.ItemID = ''), 0) AS hmo,
           ifnull((SELECT sum(v.Share) FROM shares v WHERE v.Detailed = 0 AND v.Slot = 2 AND v.RevenueID = l.RevenueID AND v.ItemID = ''), 0) AS hmo2,
           '' AS ItemID, 'D' AS DrCr, 'H' AS LGRP
      FROM lines l
      LEFT JOIN stay_codes r ON r.RevenueID = l.RevenueID
)
SELECT MedicareType, TransType, PHIC, RevenueID, Description, Amount, Discount, hmo, hmo2, ItemID, DrCr, LGRP
  FROM (
    SELECT MedicareType, TransType, PHIC, RevenueID, Description, Amount, Discount, hmo, hmo2, ItemID, DrCr, LGRP
      FROM detail
    UNION ALL
    SELECT b.Category, '1', b.PHIC, '', '', 0, 0, 0, 0, '', '', ''
      FROM benefit b
     WHERE b.Category IN (SELECT MedicareType FROM detail)
  )
 ORDER BY CASE WHEN MedicareType IN ('1', '2', '3', '4') THEN 0 ELSE 1 END, ifnull(MedicareType, ''),
          TransType DESC, RevenueID;
