-- @IDNum VARCHAR(15)
-- @Category VARCHAR(1)
-- A stay's charges of one PhilHealth benefit category ('1' room and board, '2' drugs and medicines,
-- '3' x-ray, laboratory and others, '4' operating room), net of their adjustments, as the patient
-- is billed them before PhilHealth: while a senior citizen's or PWD's discount stands, each revenue
-- code's 12 % VAT (fn_VatUnits) and then 20 % of what is left (fn_DiscountUnits) come off first, as
-- the discount listing works them. NULL when the stay has no charge of the category.
WITH rev AS (
    SELECT CAST(round(SUM(b.Amount) * 10000) AS INTEGER) AS Units, max(r.IsVATable) AS VATable
      FROM Billing.tbBillDailyBill b
      JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = b.RevenueID
     WHERE b.IDNum = ?1 AND b.DrCr = 'D' AND r.MedicareType = ?2
     GROUP BY b.RevenueID
), senior AS (
    SELECT CASE WHEN EXISTS (SELECT 1 FROM Billing.tbBillDailyBill
                              WHERE IDNum = ?1 AND RevenueID IN ('CF', 'PW') AND DrCr = 'C'
                              GROUP BY RevenueID HAVING SUM(Amount) > 0) THEN 1 ELSE 0 END AS Standing
), based AS (
    SELECT r.Units - CASE WHEN s.Standing = 1 AND r.VATable = 1 THEN fn_VatUnits(r.Units) ELSE 0 END AS BaseUnits, s.Standing
      FROM rev r CROSS JOIN senior s
)
SELECT SUM(BaseUnits - CASE WHEN Standing = 1 THEN fn_DiscountUnits(BaseUnits, 0.2) ELSE 0 END) / 10000.0 FROM based
