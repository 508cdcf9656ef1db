-- The ledger's indexes by day and by stay and day carry what vwBillLineKinds reads to class a line
-- (its revenue code and document number), so a report of a period or of a stay's lines as of a
-- date reads each line from the index alone, never the table row beside it. The statistics the
-- planner weighs them by are gathered with them.
DROP INDEX IF EXISTS ixDailyBillDate;
CREATE INDEX ixDailyBillDate ON tbBillDailyBill (TransDate, PatientType, Lgrp, DrCr, RevenueID, IDNum, Amount, RequestDocID, HospNum, RefNum);
DROP INDEX IF EXISTS ixDailyBillStayDate;
CREATE INDEX ixDailyBillStayDate ON tbBillDailyBill (IDNum, TransDate, PatientType, DrCr, Lgrp, Amount, RevenueID, RefNum);
PRAGMA analysis_limit = 1000;
ANALYZE tbBillDailyBill;
