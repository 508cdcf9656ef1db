-- What is still owed on the hospital part of a bill (vwBillStayAmounts): with the professional part
-- it adds up to the ledger balance.
-- @IDNum VARCHAR(15)
SELECT tsql_sum(Due) AS HospitalBillSummarized
  FROM vwBillStayAmounts
 WHERE IDNum = @IDNum AND Part = 'H';
