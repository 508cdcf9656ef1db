-- The operating-room procedures charged to a stay with their relative unit values, and the O.R. fee
-- and surgeon's fee those points give at the hospital's peso value of a point.
-- @IDNum VARCHAR(15)
WITH charged AS (
    SELECT RefNum, ItemID, MIN(TransDate) AS TransDate, SUM(Quantity) AS Quantity, MAX(RequestDocID) AS DoctorID
      FROM tbBillDailyBill
     WHERE IDNum = @IDNum AND RevenueID = 'OR' AND DrCr = 'D'
     GROUP BY RefNum, ItemID
    HAVING SUM(Quantity) > 0)
SELECT c.TransDate, c.RefNum AS Refnum, c.ItemID, o.OtherRevenue AS RUVDescription, c.Quantity, o.RUVPoints,
       round(c.Quantity * o.RUVPoints * v.ORFeePerPoint, 4) AS Rate,
       round(c.Quantity * o.RUVPoints * v.SurgeonFeePerPoint, 4) AS DoctorFee,
       CASE WHEN d.DoctorID IS NULL THEN '' ELSE d.LastName || ', ' || d.FirstName END AS DoctorName,
       c.DoctorID
  FROM charged c
  JOIN Build_File.tbCoOtherRevenue o ON o.RevenueID = 'OR' AND o.ItemID = c.ItemID
  JOIN Build_File.tbCoRUVValue v
  LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = c.DoctorID
 WHERE o.RUVPoints > 0
 ORDER BY c.TransDate, c.RefNum, c.ItemID;
