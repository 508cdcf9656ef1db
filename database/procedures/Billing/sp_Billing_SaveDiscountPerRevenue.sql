-- Closes a per-item save: the items saved without a reference get the save's reference and kind,
-- and their sums per revenue code become the save's discount details (the senior-citizen kind in
-- its own table).
-- @IDNum VARCHAR(15)
-- @RefNum VARCHAR(20)
-- @DiscountType VARCHAR(5)
-- @AccountNum VARCHAR(15) = ''
UPDATE tbBillDiscountedItems SET RefNum = @RefNum, DiscountType = @DiscountType, AccountNum = @AccountNum
 WHERE IDNum = @IDNum AND RefNum = '';
INSERT INTO tbBillSeniorDiscountDetails (IDNum, HospNum, SeniorCitizenID, RevenueID, Gross, VATExempt, Discount, RefNum, TransDate)
SELECT @IDNum, coalesce(max(s.HospNum), ''), coalesce(max(m.SeniorCitizenID), ''), i.RevenueID, SUM(i.Gross), 0, SUM(i.Discount),
       @RefNum, tsql_getdate()
  FROM tbBillDiscountedItems i
  LEFT JOIN (SELECT HospNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum
             UNION ALL SELECT HospNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum LIMIT 1) s ON 1 = 1
  LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = s.HospNum
 WHERE i.IDNum = @IDNum AND i.RefNum = @RefNum AND @DiscountType = 'CF'
 GROUP BY i.RevenueID;
INSERT INTO tbBillDiscountDetails (IDNum, DiscountType, RevenueID, RefNum, Gross, Discount, TransDate)
SELECT @IDNum, @DiscountType, i.RevenueID, @RefNum, SUM(i.Gross), SUM(i.Discount), tsql_getdate()
  FROM tbBillDiscountedItems i
 WHERE i.IDNum = @IDNum AND i.RefNum = @RefNum AND @DiscountType <> 'CF'
 GROUP BY i.RevenueID;
