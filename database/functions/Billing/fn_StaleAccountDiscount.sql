-- @IDNum VARCHAR(15)
-- A discount kind standing on a stay (a save of it of which any line stands, vwBillDiscountSaves)
-- whose last save was worked under another account than the stay's now, where the kind's rates
-- differ by account (Build_File's tbCoDiscountRates has rows of either account): the save's rates
-- are not the bill's. A senior citizen's or PWD's discount is the law's under any account. NULL
-- when none, or when no save recorded its account.
SELECT b.DiscountType
  FROM tbBillDiscountBasis b
  JOIN tbBillDiscountBasisAccount a ON a.BasisID = b.BasisID
 WHERE b.IDNum = ?1 AND b.DiscountType NOT IN ('CF', 'PW') AND a.AccountNum IS NOT NULL
   AND b.BasisID = (SELECT max(x.BasisID) FROM tbBillDiscountBasis x WHERE x.IDNum = ?1 AND x.DiscountType = b.DiscountType)
   AND a.AccountNum IS NOT coalesce(fn_StayAccount(?1), a.AccountNum)
   AND EXISTS (SELECT 1 FROM Build_File.tbCoDiscountRates r
                WHERE r.DiscountType = b.DiscountType AND r.AccountNum <> ''
                  AND (r.AccountNum = a.AccountNum OR r.AccountNum = fn_StayAccount(?1)))
   AND EXISTS (SELECT 1 FROM vwBillDiscountSaves s WHERE s.IDNum = ?1 AND s.DiscountType = b.DiscountType AND s.Standing = 1)
 LIMIT 1
