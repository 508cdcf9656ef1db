-- Stores the specification of a special procedure or material: one row per admission or visit,
-- reference, revenue code and request number (which may be empty); a later save replaces it.
-- @IDNum VARCHAR(15)
-- @RefNum VARCHAR(20)
-- @Specification VARCHAR(100)
-- @RevenueID VARCHAR(5)
-- @Amount MONEY
-- @RequestNum VARCHAR(20) = ''
INSERT OR REPLACE INTO tbBillSpecialProcedure (IDNum, RefNum, RevenueID, RequestNum, Specification, Amount, TransDate)
VALUES (@IDNum, @RefNum, @RevenueID, IFNULL(@RequestNum, ''), @Specification, @Amount, tsql_getdate());
