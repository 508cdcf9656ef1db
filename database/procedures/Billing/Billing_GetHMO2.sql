-- The second HMO of a bill: the second account of its shares in force (vwBillHMOShares), with the
-- company's name and what it still owes of its shares. No row when the bill has none.
-- @IDNum VARCHAR(15)
SELECT C.Company, H.AccountNum, sum(H.Owed) AS hmo2
  FROM vwBillHMOShares H
  LEFT JOIN Build_File.tbCoCompany C ON C.AccountNum = H.AccountNum
 WHERE H.IDNum = @IDNum AND H.Slot = 2 AND H.AccountNum <> ''
 GROUP BY H.AccountNum, C.Company
 ORDER BY min(H.LineID)
 LIMIT 1;
