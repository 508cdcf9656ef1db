-- Writes the five professional fees of an exam.
-- @RevenueID VARCHAR(5)
-- @ExamID VARCHAR(20)
-- @ProfFeeA MONEY = 0
-- @ProfFeeB MONEY = 0
-- @ProfFeeC MONEY = 0
-- @ProfFeeD MONEY = 0
-- @ProfFeeE MONEY = 0
UPDATE tbCoExam
   SET ProfFeeA = @ProfFeeA, ProfFeeB = @ProfFeeB, ProfFeeC = @ProfFeeC, ProfFeeD = @ProfFeeD, ProfFeeE = @ProfFeeE
 WHERE RevenueID = @RevenueID AND ExamID = @ExamID;
