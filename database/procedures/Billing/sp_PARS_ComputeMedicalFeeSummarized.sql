-- What is still owed on the professional part of a bill (vwBillStayAmounts): doctors' fees less the
-- credits given to the doctors and the payments made on their fees.
-- @IDNum VARCHAR(15)
SELECT tsql_sum(Due) AS MedicalFeeSummarized
  FROM vwBillStayAmounts
 WHERE IDNum = @IDNum AND Part = 'F';
