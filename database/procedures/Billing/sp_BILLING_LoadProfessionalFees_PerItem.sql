-- The professional-fee lines of an admission, one per fee code and doctor. Payment: what was paid on
-- the doctor's fees, shown on the doctor's first line (his share of the discount, an 'FD' line on
-- the same side, is no payment: it is his Discount). Discount: his share of the discount ('FD'), or
-- on his VAT line the VAT exempted with it (fn_ShareRooms); PHIC: PhilHealth's part of the line,
-- estimated or credited (fn_ShareRooms). hmo and hmo2: the shares the item window saved for the line as they
-- stand (vwBillHMOShares: in force, within what the discount and PhilHealth leave of the fee), 0 when none.
-- @IDNum VARCHAR(15)
WITH worked AS MATERIALIZED (
    -- The shares in force and what the share rule leaves of each department (Slot 0), the rule
    -- worked once for the stay.
    SELECT Detailed, Slot, RevenueID, ItemID, ShareUnits, DiscountUnits, PHICUnits FROM fn_BillHMOShares(@IDNum, 1)
), rooms AS MATERIALIZED (
    SELECT RevenueID, ItemID AS DoctorID, DiscountUnits, PHICUnits FROM worked WHERE Slot = 0
), shares AS MATERIALIZED (
    -- Each share as vwBillHMOShares gives it.
    SELECT Detailed, Slot, RevenueID, ItemID,
           CASE WHEN ShareUnits % 10000 = 0 THEN ShareUnits / 10000 ELSE ShareUnits / 10000.0 END AS Share
      FROM worked
     WHERE Slot > 0
), lines AS (
    SELECT b.RevenueID, b.ItemID, sum(b.Amount) AS Amount
      FROM Billing.tbBillDailyBill b
     WHERE b.IDNum = @IDNum AND b.Lgrp = 'F'
     GROUP BY b.RevenueID, b.ItemID
), firsts AS (
    SELECT ItemID, min(RevenueID) AS RevenueID FROM lines GROUP BY ItemID
)
SELECT l.RevenueID,
       CASE WHEN d.DoctorID IS NULL THEN ifnull(r.Revenue, l.RevenueID)
            ELSE 'DR. ' || d.LastName || ', ' || d.FirstName || ' - ' || ifnull(r.Revenue, l.RevenueID) END AS Description,
       CASE WHEN f.ItemID IS NULL THEN 0 ELSE
           ifnull((SELECT sum(p.Amount) FROM Billing.tbBillDailyBill p
                    WHERE p.IDNum = @IDNum AND p.DrCr = 'P' AND p.Lgrp = 'S' AND p.RevenueID <> 'FD' AND p.ItemID = l.ItemID), 0) END AS Payment,
       l.Amount, coalesce((SELECT x.DiscountUnits FROM rooms x WHERE x.RevenueID = l.RevenueID AND x.DoctorID = l.ItemID), 0) / 10000.0 AS Discount, coalesce((SELECT x.PHICUnits FROM rooms x WHERE x.RevenueID = l.RevenueID AND x.DoctorID = l.ItemID), 0) / 10000.0 AS PHIC,
       ifnull((SELECT sum(v.Share) FROM shares v WHERE v.Detailed = 1 AND v.Slot = 1 AND v.RevenueID = l.RevenueID AND v.ItemID = l.ItemID), 0) AS hmo,
       ifnull((SELECT sum(v.Share) FROM shares v WHERE v.Detailed = 1 AND v.Slot = 2 AND v.RevenueID = l.RevenueID AND v.ItemID = l.ItemID), 0) AS hmo2,
       l.ItemID, 'P' AS DrCr, 'F' AS LGRP
  FROM lines l
  LEFT JOIN firsts f ON f.ItemID = l.ItemID AND f.RevenueID = l.RevenueID
  LEFT JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = l.RevenueID
  LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = l.ItemID
 ORDER BY l.ItemID, l.RevenueID;
