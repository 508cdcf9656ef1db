-- Mode '1': one exam of a department with its rates (RateA to RateH by room rate class).
-- @Mode VARCHAR(2)
-- @RevenueID VARCHAR(5)
-- @Code VARCHAR(20) = ''
SELECT ExamID AS Code, Description, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH
  FROM tbCoExam
 WHERE @Mode = '1' AND RevenueID = @RevenueID AND ExamID = @Code;
