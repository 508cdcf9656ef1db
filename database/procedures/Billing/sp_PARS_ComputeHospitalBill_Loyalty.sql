-- The bill figures loyalty points are redeemed against: Services, the hospital charges of the stay
-- less the points already redeemed on it, and Discount, the discounts given on it (a line of a
-- discount kind). One row, zeros for a stay without lines.
-- @IDNum VARCHAR(15)
SELECT IFNULL(SUM(CASE WHEN HospitalSale THEN Amount
                       WHEN DrCr = 'C' AND RevenueID IN ('VR', 'DL') THEN -Amount
                       ELSE 0 END), 0) AS Services,
       IFNULL(SUM(CASE WHEN DrCr = 'C' AND RevenueID IN (SELECT DiscountType FROM Build_File.tbCoDiscountType) THEN Amount
                       ELSE 0 END), 0) AS Discount
  FROM vwBillLines
 WHERE IDNum = @IDNum;
