-- The senior-citizen form's details of one stay: the stay's senior-citizen discount lines (type 'CF')
-- per revenue code, with the patient's senior-citizen ID. Rows already stored are left as they are.
-- When the discount computation left no detail, the stay's "CF" ledger lines give one row, with the
-- VAT their saves exempted.
-- @IDNum VARCHAR(15)
INSERT INTO tbBillSeniorDiscountDetails (IDNum, HospNum, SeniorCitizenID, RevenueID, Gross, VATExempt, Discount, UserID, TransDate)
SELECT d.IDNum,
       coalesce(p.HospNum, o.HospNum, ''),
       coalesce(m.SeniorCitizenID, ''),
       d.RevenueID, d.Gross, d.VATExempt, d.Discount, d.UserID, d.TransDate
  FROM tbBillDiscountDetails d
  LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = d.IDNum
  LEFT JOIN Patient_Data.tbOutPatient o ON o.IDNum = d.IDNum
  LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = coalesce(p.HospNum, o.HospNum)
 WHERE d.IDNum = @IDNum AND d.DiscountType = 'CF'
   AND NOT EXISTS (SELECT 1 FROM tbBillSeniorDiscountDetails s WHERE s.IDNum = @IDNum);

INSERT INTO tbBillSeniorDiscountDetails (IDNum, HospNum, SeniorCitizenID, RevenueID, Gross, VATExempt, Discount, UserID, TransDate)
SELECT @IDNum, max(b.HospNum), coalesce(max(m.SeniorCitizenID), ''), 'CF', 0,
       -- the hospital's VAT its saves exempted (a doctor's fee's names the doctor)
       (SELECT coalesce(sum(k.Amount), 0) FROM vwBillLineKinds k
         WHERE k.IDNum = @IDNum AND k.Kind = 'VATExempt' AND k.ItemID = ''
           AND k.RefNum IN (SELECT c.RefNum FROM tbBillDailyBill c WHERE c.IDNum = @IDNum AND c.RevenueID = 'CF' AND c.DrCr = 'C')),
       sum(b.Amount), max(b.UserID), max(b.TransDate)
  FROM tbBillDailyBill b
  LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = b.HospNum
 WHERE b.IDNum = @IDNum AND b.RevenueID = 'CF' AND b.DrCr = 'C'
   AND NOT EXISTS (SELECT 1 FROM tbBillSeniorDiscountDetails s WHERE s.IDNum = @IDNum)
HAVING count(*) > 0;
