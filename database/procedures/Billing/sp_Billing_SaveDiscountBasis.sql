-- Records what a discount save of a kind was worked on, now: the stay's sale lines
-- (vwBillSaleLines: hospital charges, doctors' fees and their VAT lines, no refund) and its VAT
-- exemption lines ('VE'; vwBillDiscountBasisLines) netted per code, item and doctor, those that net to
-- nothing left out; and, as before, the sale lines counted and summed; and the account the stay
-- is under, whose rates the save was worked from (tbBillDiscountBasisAccount). The save's details (one row
-- per department) take what the ledger now holds of it: the VAT each department's discount exempted
-- (the VAT of its gross, a VATable department's or the package's, when the save exempted the
-- hospital's VAT; a doctor's is a line of its own; the last such row takes what rounding per
-- department leaves of the ledger's exemption), the law's rate and the clerk who saved it.
-- @IDNum VARCHAR(15)
-- @DiscountType VARCHAR(5)
-- @RefNum VARCHAR(20)
INSERT INTO tbBillDiscountBasis (IDNum, DiscountType, RefNum, ChargeLines, ChargeUnits, TransDate, ByLine)
SELECT @IDNum, @DiscountType, @RefNum, count(*), coalesce(CAST(round(SUM(Amount) * 10000) AS INTEGER), 0), tsql_getdate(), 1
  FROM vwBillSaleLines
 WHERE IDNum = @IDNum;
INSERT INTO tbBillDiscountBasisLine (BasisID, DrCr, RevenueID, ItemID, Units)
SELECT (SELECT max(BasisID) FROM tbBillDiscountBasis WHERE IDNum = @IDNum AND DiscountType = @DiscountType),
       DrCr, RevenueID, ItemID, CAST(round(SUM(Amount) * 10000) AS INTEGER)
  FROM vwBillDiscountBasisLines
 WHERE IDNum = @IDNum
 GROUP BY DrCr, RevenueID, ItemID
HAVING CAST(round(SUM(Amount) * 10000) AS INTEGER) <> 0;
UPDATE tbBillSeniorDiscountDetails
   SET VATExempt = CASE WHEN RevenueID <> 'MD'
                         AND (RevenueID = 'PK' OR coalesce((SELECT c.IsVATable FROM Build_File.tbCoRevenueCode c
                                                             WHERE c.RevenueID = tbBillSeniorDiscountDetails.RevenueID), 0) = 1)
                         AND EXISTS (SELECT 1 FROM vwBillLineKinds k
                                      WHERE k.IDNum = @IDNum AND k.RefNum = @RefNum AND k.Kind = 'VATExempt' AND k.ItemID = '')
                        THEN fn_VatUnits(CAST(round(Gross * 10000) AS INTEGER)) / 10000.0 ELSE 0 END,
       UserID = coalesce((SELECT max(l.UserID) FROM tbBillDailyBill l WHERE l.IDNum = @IDNum AND l.RefNum = @RefNum), UserID)
 WHERE IDNum = @IDNum AND RefNum = @RefNum AND @DiscountType = 'CF';
UPDATE tbBillDiscountDetails
   SET VATExempt = CASE WHEN RevenueID <> 'MD'
                         AND (RevenueID = 'PK' OR coalesce((SELECT c.IsVATable FROM Build_File.tbCoRevenueCode c
                                                             WHERE c.RevenueID = tbBillDiscountDetails.RevenueID), 0) = 1)
                         AND EXISTS (SELECT 1 FROM vwBillLineKinds k
                                      WHERE k.IDNum = @IDNum AND k.RefNum = @RefNum AND k.Kind = 'VATExempt' AND k.ItemID = '')
                        THEN fn_VatUnits(CAST(round(Gross * 10000) AS INTEGER)) / 10000.0 ELSE 0 END,
       Rate = 20,
       UserID = coalesce((SELECT max(l.UserID) FROM tbBillDailyBill l WHERE l.IDNum = @IDNum AND l.RefNum = @RefNum), UserID)
 WHERE IDNum = @IDNum AND RefNum = @RefNum AND DiscountType = @DiscountType;
UPDATE tbBillSeniorDiscountDetails
   SET VATExempt = VATExempt
                   + (SELECT coalesce(sum(k.Amount), 0) FROM vwBillLineKinds k
                       WHERE k.IDNum = @IDNum AND k.RefNum = @RefNum AND k.Kind = 'VATExempt' AND k.ItemID = '')
                   - (SELECT sum(d.VATExempt) FROM tbBillSeniorDiscountDetails d WHERE d.IDNum = @IDNum AND d.RefNum = @RefNum)
 WHERE LineID = (SELECT max(d.LineID) FROM tbBillSeniorDiscountDetails d
                  WHERE d.IDNum = @IDNum AND d.RefNum = @RefNum AND d.VATExempt <> 0)
   AND @DiscountType = 'CF';
UPDATE tbBillDiscountDetails
   SET VATExempt = VATExempt
                   + (SELECT coalesce(sum(k.Amount), 0) FROM vwBillLineKinds k
                       WHERE k.IDNum = @IDNum AND k.RefNum = @RefNum AND k.Kind = 'VATExempt' AND k.ItemID = '')
                   - (SELECT sum(d.VATExempt) FROM tbBillDiscountDetails d
                       WHERE d.IDNum = @IDNum AND d.RefNum = @RefNum AND d.DiscountType = @DiscountType)
 WHERE LineID = (SELECT max(d.LineID) FROM tbBillDiscountDetails d
                  WHERE d.IDNum = @IDNum AND d.RefNum = @RefNum AND d.DiscountType = @DiscountType AND d.VATExempt <> 0);
INSERT INTO tbBillDiscountBasisAccount (BasisID, AccountNum)
SELECT max(BasisID), fn_StayAccount(@IDNum) FROM tbBillDiscountBasis WHERE IDNum = @IDNum AND DiscountType = @DiscountType;
