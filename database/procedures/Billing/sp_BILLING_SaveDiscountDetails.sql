-- Saves the discount of one department of a stay under the discount's reference. The senior-citizen
-- kind goes with the patient's senior-citizen ID into its own table, every other kind into the
-- discount details; the daily revenue reports add both, so a discount is stored once.
-- @IDNum VARCHAR(15)
-- @DiscountType VARCHAR(5)
-- @RevenueID VARCHAR(5)
-- @Department VARCHAR(100)
-- @Discount MONEY
-- @Gross MONEY
-- @RefNum VARCHAR(20)
INSERT INTO tbBillSeniorDiscountDetails (IDNum, HospNum, SeniorCitizenID, RevenueID, Gross, VATExempt, Discount, RefNum,
                                         TransDate)
SELECT @IDNum, coalesce(s.HospNum, ''), coalesce(m.SeniorCitizenID, ''), @RevenueID, @Gross, 0, @Discount, @RefNum,
       tsql_getdate()
  FROM (SELECT 1) one
  LEFT JOIN (SELECT HospNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum
             UNION ALL SELECT HospNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum LIMIT 1) s ON 1 = 1
  LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = s.HospNum
 WHERE @DiscountType = 'CF';
INSERT INTO tbBillDiscountDetails (IDNum, DiscountType, RevenueID, RefNum, Gross, Discount, TransDate)
SELECT @IDNum, @DiscountType, @RevenueID, @RefNum, @Gross, @Discount, tsql_getdate()
 WHERE @DiscountType <> 'CF';
