-- What a senior citizen's or PWD's discount is worked on besides the sale lines: the VAT exemption
-- the VAT-exempt window saved ('VE'), which the discount's own exemption of the pharmacy's VAT
-- follows. Its basis records them, so that an exemption taken back after the discount makes the
-- discount stale (fn_StaleSeniorDiscount), as a charge does.
CREATE VIEW vwBillDiscountBasisLines AS
SELECT s.IDNum, s.DrCr, s.RevenueID, s.ItemID, s.Amount FROM vwBillSaleLines s
UNION ALL
SELECT b.IDNum, b.DrCr, b.RevenueID, b.ItemID, b.Amount FROM tbBillDailyBill b WHERE b.RevenueID = 'VE';

-- A basis recorded before holds the exemption that stood when its discount was saved.
INSERT INTO tbBillDiscountBasisLine (BasisID, DrCr, RevenueID, ItemID, Units)
SELECT d.BasisID, v.DrCr, v.RevenueID, v.ItemID, CAST(round(SUM(v.Amount) * 10000) AS INTEGER)
  FROM tbBillDiscountBasis d
  JOIN tbBillDailyBill v ON v.IDNum = d.IDNum AND v.RevenueID = 'VE' AND v.TransDate <= d.TransDate
 WHERE d.ByLine = 1
   AND NOT EXISTS (SELECT 1 FROM tbBillDiscountBasisLine l WHERE l.BasisID = d.BasisID AND l.RevenueID = 'VE')
 GROUP BY d.BasisID, v.DrCr, v.RevenueID, v.ItemID
HAVING CAST(round(SUM(v.Amount) * 10000) AS INTEGER) <> 0;
