-- Prepares the per-item discount listing of a stay: its hospital charges per item and its doctors'
-- fees per doctor, replacing what an earlier listing prepared; a package deal is one item at its price.
-- Only what was sold is listed (vwBillSaleLines): a refund is neither discounted nor VAT-exempted.
-- @IDNum VARCHAR(15)
-- @SubType VARCHAR(5) = ''
-- @DiscountType VARCHAR(5) = ''
DELETE FROM tbBillDiscountItemWork WHERE IDNum = @IDNum;
INSERT INTO tbBillDiscountItemWork (IDNum, RevenueID, ItemID, LocationID, Description, Charges, IsVATable)
SELECT @IDNum, b.RevenueID, b.ItemID, coalesce(r.LocationID, ''),
       coalesce(nullif(max(b.Description), ''), o.OtherRevenue, e.Description, r.Revenue, b.ItemID), SUM(b.Amount),
       coalesce(r.IsVATable, 0)
  FROM vwBillSaleLines b
  LEFT JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = b.RevenueID
  LEFT JOIN Build_File.tbCoOtherRevenue o ON o.RevenueID = b.RevenueID AND o.ItemID = b.ItemID
  LEFT JOIN Build_File.tbCoExam e ON e.RevenueID = b.RevenueID AND e.ExamID = b.ItemID
 WHERE b.IDNum = @IDNum AND b.HospitalSale
   AND NOT (b.PackageMarker = 'PK'
            OR EXISTS (SELECT 1 FROM tbPackage_Transaction t
                        WHERE t.IDNum = b.IDNum AND t.RevenueID <> '' AND t.RevenueID = b.RevenueID
                          AND t.ItemID = b.ItemID AND t.RefNum = b.RefNum))
 GROUP BY b.RevenueID, b.ItemID;
-- A package deal is one item at its price, VAT included: the charges it counts (its transaction
-- rows, by revenue code, item and document) and its own lines ('PK' marker).
INSERT INTO tbBillDiscountItemWork (IDNum, RevenueID, ItemID, LocationID, Description, Charges, IsVATable)
SELECT @IDNum, 'PK', '', '', coalesce((SELECT Revenue FROM Build_File.tbCoRevenueCode WHERE RevenueID = 'PK'), 'PACKAGE DEAL'),
       SUM(b.Amount), 1
  FROM vwBillSaleLines b
 WHERE b.IDNum = @IDNum AND b.HospitalSale
   AND (b.PackageMarker = 'PK'
        OR EXISTS (SELECT 1 FROM tbPackage_Transaction t
                    WHERE t.IDNum = b.IDNum AND t.RevenueID <> '' AND t.RevenueID = b.RevenueID
                      AND t.ItemID = b.ItemID AND t.RefNum = b.RefNum))
HAVING SUM(b.Amount) <> 0;
INSERT INTO tbBillDiscountItemWork (IDNum, RevenueID, ItemID, LocationID, Description, Charges, IsVATable)
SELECT @IDNum, 'MD', b.ItemID, '', coalesce(d.LastName || ', ' || d.FirstName, b.ItemID), SUM(b.Amount),
       coalesce((SELECT IsVATable FROM Build_File.tbCoRevenueCode WHERE RevenueID = 'MD'), 0)
  FROM vwBillSaleLines b
  LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = b.ItemID
 WHERE b.IDNum = @IDNum AND b.DrCr = 'P' AND b.Lgrp = 'F' AND b.RevenueID <> 'VT'
 GROUP BY b.ItemID;
