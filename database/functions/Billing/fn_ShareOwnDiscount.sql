-- @IDNum VARCHAR(15)
-- @RevenueID VARCHAR(5)
-- What the stay's discounts take off one hospital department's lines outside a package deal, the
-- VAT exempted with them included: the discounts recorded for its revenue code and, while a senior
-- citizen's or PWD's discount stands (vwBillDiscountSaves) and gives the department a discount, the
-- 12 % VAT of what it sold outside the package (fn_VatUnits) when its code is VATable. The discount
-- recorded under 'PK' is the package's when the stay has one (fn_SharePackage).
WITH package AS (
    SELECT CASE WHEN ?2 = 'PK' AND (EXISTS (SELECT 1 FROM tbBillDailyBill b WHERE b.IDNum = ?1 AND b.PackageMarker = 'PK')
                                    OR EXISTS (SELECT 1 FROM tbPackage_Transaction t WHERE t.IDNum = ?1 AND t.RevenueID <> ''))
                THEN 1 ELSE 0 END AS Deal
), hospital AS (
    SELECT CASE WHEN (SELECT Deal FROM package) = 1 THEN 0
                ELSE coalesce((SELECT SUM(CAST(round(d.Discount * 10000) AS INTEGER))
                                 FROM (SELECT Discount FROM tbBillSeniorDiscountDetails WHERE IDNum = ?1 AND RevenueID = ?2
                                       UNION ALL
                                       SELECT Discount FROM tbBillDiscountDetails WHERE IDNum = ?1 AND RevenueID = ?2) d), 0) END AS Recorded,
           CASE WHEN coalesce((SELECT max(r.IsVATable) FROM Build_File.tbCoRevenueCode r WHERE r.RevenueID = ?2), 0) = 1
                 AND (SELECT Deal FROM package) = 0
                 AND (EXISTS (SELECT 1 FROM tbBillSeniorDiscountDetails WHERE IDNum = ?1 AND RevenueID = ?2 AND Discount <> 0)
                      OR EXISTS (SELECT 1 FROM tbBillDiscountDetails WHERE IDNum = ?1 AND RevenueID = ?2 AND DiscountType = 'PW'
                                                                        AND Discount <> 0))
                 AND EXISTS (SELECT 1 FROM vwBillDiscountSaves WHERE IDNum = ?1 AND DiscountType IN ('CF', 'PW') AND Standing = 1)
                THEN fn_VatUnits((SELECT coalesce(CAST(round(SUM(b.Amount) * 10000) AS INTEGER), 0) FROM vwBillSaleLines b
                                   WHERE b.IDNum = ?1 AND b.RevenueID = ?2 AND b.DrCr = 'D' AND b.Lgrp = 'H' AND b.PackageMarker <> 'PK'
                                     AND NOT EXISTS (SELECT 1 FROM tbPackage_Transaction t
                                                      WHERE t.IDNum = b.IDNum AND t.RevenueID <> '' AND t.RevenueID = b.RevenueID
                                                        AND t.ItemID = b.ItemID AND t.RefNum = b.RefNum)))
                ELSE 0 END AS Vat
)
SELECT (SELECT Recorded + Vat FROM hospital) / 10000.0
