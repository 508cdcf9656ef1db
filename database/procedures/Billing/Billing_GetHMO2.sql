-- The second HMO of a bill: the secondary account of its stored shares, with the company's name and
-- the share it carries. No row when the bill has none.
-- @IDNum VARCHAR(15)
SELECT C.Company, H.SecondaryAccount AS AccountNum, sum(H.SecondaryAmount) AS hmo2
  FROM tbBillHMOCharges H
  LEFT JOIN Build_File.tbCoCompany C ON C.AccountNum = H.SecondaryAccount
 WHERE H.IDNum = @IDNum AND H.SecondaryAccount <> ''
 GROUP BY H.SecondaryAccount, C.Company
 ORDER BY min(H.LineID)
 LIMIT 1;
