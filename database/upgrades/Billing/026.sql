-- The admission index also holds the columns that give a line's kind (DrCr, Lgrp, PackageMarker), so
-- that a stay's lines grouped by code, item and those columns (fn_ShareRooms) come in the index's
-- order, without a sort. Every reader of the former index reads its first columns as before.
DROP INDEX IF EXISTS ixDailyBillAdmission;
CREATE INDEX ixDailyBillAdmission ON tbBillDailyBill (IDNum, RevenueID, ItemID, DrCr, Lgrp, PackageMarker);
