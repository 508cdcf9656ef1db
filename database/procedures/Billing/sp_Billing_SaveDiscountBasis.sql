-- Records what a discount save of a kind was worked on, now: the stay's sale lines
-- (vwBillSaleLines: hospital charges, doctors' fees and their VAT lines, no refund) and its VAT
-- exemption lines ('VE'; vwBillDiscountBasisLines) netted per code, item and doctor, those that net to
-- nothing left out; and, as before, the sale lines counted and summed; and the account the stay
-- is under, whose rates the save was worked from (tbBillDiscountBasisAccount).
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
INSERT INTO tbBillDiscountBasisAccount (BasisID, AccountNum)
SELECT max(BasisID), fn_StayAccount(@IDNum) FROM tbBillDiscountBasis WHERE IDNum = @IDNum AND DiscountType = @DiscountType;
