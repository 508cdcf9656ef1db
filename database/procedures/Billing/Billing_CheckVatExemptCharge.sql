-- A row while a VAT exemption of the stay stands unreversed: the VAT-exempt window's ('VE' lines,
-- VatExempt) or the VAT lines a senior-citizen or PWD discount posted (credit 'VT', '95' to '98'
-- and '1A' lines, DiscountVat). The VAT of a charge is exempted once, whichever window does it.
-- @IDNum VARCHAR(15)
WITH standing AS (
    SELECT coalesce(SUM(CASE WHEN RevenueID = 'VE' THEN Amount END), 0) AS VatExempt,
           coalesce(SUM(CASE WHEN VatExemptCode AND DrCr = 'C' THEN Amount END), 0) AS DiscountVat
      FROM vwBillLines
     WHERE IDNum = @IDNum
)
SELECT @IDNum AS IDNum, VatExempt + DiscountVat AS Amount, VatExempt, DiscountVat
  FROM standing
 WHERE VatExempt > 0 OR DiscountVat > 0;
