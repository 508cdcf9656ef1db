-- The discountable lines of a stay per item, as Billing_InsertSeniorDiscount prepared them, with
-- the columns of spBilling_SearchItemsForDiscount.
-- @IDNum VARCHAR(15)
-- @SubType VARCHAR(5) = ''
-- @DiscountType VARCHAR(5) = ''
WITH src AS (
    SELECT w.RevenueID, w.ItemID, w.LocationID, w.Description,
           CAST(round(w.Charges * 10000) AS INTEGER) AS Units, w.IsVATable AS VATable,
           CASE WHEN w.RevenueID = 'MD' THEN 1 ELSE 0 END AS Doctor
      FROM tbBillDiscountItemWork w
     WHERE w.IDNum = @IDNum AND w.Charges <> 0
), kindRates AS (
    SELECT RevenueID FROM Build_File.tbCoDiscountRates WHERE DiscountType = @DiscountType
), phic AS (
    SELECT ItemID AS Code, SUM(Amount) AS PHIC
      FROM tbBillDailyBill
     WHERE IDNum = @IDNum AND RevenueID = 'PC' AND DrCr = 'C'
     GROUP BY ItemID
), based AS (
    -- Amounts in ten-thousandths; the base in centavos: a VATable code's charges / 1.12, else the
    -- charges, an exact half to the even centavo.
    SELECT s.*,
           CASE WHEN s.Units < 0 THEN -1 ELSE 1 END AS Sign,
           abs(s.Units) * CASE WHEN s.VATable = 1 THEN 100 ELSE 112 END AS Num
      FROM src s
), cents AS (
    SELECT b.*,
           b.Sign * (b.Num / 11200 + CASE WHEN 2 * (b.Num % 11200) > 11200 THEN 1
                                          WHEN 2 * (b.Num % 11200) = 11200 THEN (b.Num / 11200) % 2
                                          ELSE 0 END) AS BaseCents
      FROM based b
)
SELECT c.RevenueID,
       c.Description,
       c.Units / 10000.0 AS Charges,
       coalesce(p.PHIC, 0) AS PHIC,
       CASE WHEN c.RevenueID = 'MD' THEN CASE WHEN @DiscountType IN ('CF', 'PW') THEN 'Y' ELSE 'N' END
            WHEN NOT EXISTS (SELECT 1 FROM kindRates) OR c.RevenueID IN (SELECT RevenueID FROM kindRates) THEN 'Y'
            ELSE 'N' END AS ReportItem,
       ROW_NUMBER() OVER (ORDER BY c.Doctor, c.RevenueID, c.ItemID) AS ReportOrder,
       -- 20 % of the base, an exact half to the even centavo
       (CASE WHEN c.BaseCents < 0 THEN -1 ELSE 1 END)
         * (abs(c.BaseCents) / 5 + CASE WHEN 2 * (abs(c.BaseCents) % 5) > 5 THEN 1 ELSE 0 END) / 100.0 AS SeniorDiscount,
       (c.Units - c.BaseCents * 100) / 10000.0 AS ComputedVat,
       0 AS GSISDiscount,
       c.Units / 10000.0 AS WardRate,
       c.ItemID,
       c.LocationID
  FROM cents c
  LEFT JOIN phic p ON p.Code = CASE WHEN c.RevenueID = 'MD' THEN c.ItemID ELSE c.RevenueID END
 ORDER BY c.Doctor, c.RevenueID, c.ItemID;
