-- The discount last entered by hand for an admission, one row per charge code: code, description,
-- charges, discount.
-- @IDNum VARCHAR(15)
SELECT d.ChargeCode AS Code, coalesce(r.Revenue, '') AS Description, d.Charges, d.Discount
  FROM tbBillComputedDiscount d
  LEFT JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = d.ChargeCode
 WHERE d.IDNum = @IDNum
   AND d.DiscountType = (SELECT DiscountType FROM tbBillComputedDiscount WHERE IDNum = @IDNum
                          ORDER BY TransDate DESC, LineID DESC LIMIT 1)
 ORDER BY d.ChargeCode;
