-- The special-procedure charge lines of an admission or visit (revenue codes marked
-- SpecialProcedure), each with the specification stored for its reference and revenue code.
-- @IDNum VARCHAR(15)
SELECT d.RevenueID AS RevenueID,
       d.RefNum AS RefNum,
       d.Amount AS Amount,
       d.UserID AS UserID,
       d.Quantity AS Quantity,
       r.Revenue AS RevenueName,
       d.TransDate AS TransDate,
       IFNULL(s.Specification, '') AS Specification,
       IFNULL(s.RequestNum, '') AS RequestNum
FROM tbBillDailyBill d
JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = d.RevenueID AND r.SpecialProcedure = 1
LEFT JOIN tbBillSpecialProcedure s
       ON s.rowid = (SELECT s2.rowid FROM tbBillSpecialProcedure s2
                      WHERE s2.IDNum = d.IDNum AND s2.RefNum = d.RefNum AND s2.RevenueID = d.RevenueID
                      ORDER BY s2.TransDate DESC, s2.rowid DESC LIMIT 1)
WHERE d.IDNum = @IDNum
ORDER BY d.TransDate, d.TransID;
