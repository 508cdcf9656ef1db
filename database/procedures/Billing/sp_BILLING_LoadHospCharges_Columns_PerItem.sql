-- The hospital lines of an admission, one per revenue code and item, in revenue-code order. hmo and
-- hmo2: the shares the item window saved for the line as they stand (vwBillHMOShares: in force,
-- within the line's charges and what the discount and PhilHealth leave of its department), 0 when none.
-- @IDNum VARCHAR(15)
WITH stay_codes AS MATERIALIZED (
    -- The revenue codes as the stay's statements read them (a closed stay's as it closed).
    SELECT RevenueID, Revenue, MedicareType, IsVATable FROM fn_StayRevenueCodes(@IDNum)
), shares AS MATERIALIZED (
    SELECT Detailed, Slot, RevenueID, ItemID, Share FROM Billing.vwBillHMOShares WHERE IDNum = @IDNum
), lines AS (
    SELECT b.RevenueID, b.ItemID, max(b.Description) AS ItemDesc, sum(b.Amount) AS Amount
      FROM Billing.tbBillDailyBill b
     WHERE b.IDNum = @IDNum AND b.Lgrp = 'H' AND b.DrCr = 'D'
     GROUP BY b.RevenueID, b.ItemID
)
SELECT l.RevenueID, ifnull(r.Revenue, l.RevenueID) AS Description, l.ItemID, l.ItemDesc, l.Amount,
       0 AS Discount, 0 AS PHIC,
       ifnull((SELECT sum(v.Share) FROM shares v WHERE v.Detailed = 1 AND v.Slot = 1 AND v.RevenueID = l.RevenueID AND v.ItemID = l.ItemID), 0) AS hmo,
       ifnull((SELECT sum(v.Share) FROM shares v WHERE v.Detailed = 1 AND v.Slot = 2 AND v.RevenueID = l.RevenueID AND v.ItemID = l.ItemID), 0) AS hmo2, 'D' AS DrCr, 'H' AS LGRP
  FROM lines l
  LEFT JOIN stay_codes r ON r.RevenueID = l.RevenueID
 ORDER BY l.RevenueID, l.ItemID;
