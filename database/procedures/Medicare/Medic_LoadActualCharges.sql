-- A stay's hospital charges per PhilHealth benefit category of their revenue codes ('1' room and
-- board, '2' drugs and medicines, '3' x-ray, laboratory and others, '4' operating room), each net of
-- its adjustments and, for a senior citizen or PWD, of the VAT exemption and the discount
-- (Billing fn_PHICActualCharge): PhilHealth comes after both. No row when the stay has no such charge.
-- @IDNum VARCHAR(15)
SELECT r.MedicareType AS Category, fn_PHICActualCharge(@IDNum, r.MedicareType) AS Amount
  FROM Billing.tbBillDailyBill b
  JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = b.RevenueID
 WHERE b.IDNum = @IDNum AND b.DrCr = 'D' AND r.MedicareType IN ('1', '2', '3', '4')
 GROUP BY r.MedicareType
 ORDER BY r.MedicareType;
