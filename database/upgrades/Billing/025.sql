-- A stay's amounts (vwBillStayAmounts) and its statement's rows (vwBillStatementRows) read from the
-- stay's lines once (fn_BillStayAmounts), each line's part and kind worked once: as views over
-- vwBillStayLines, SQLite worked a line's kind again for every sum that reads it. Each view reads the
-- function once per stay with lines (its first row of tbBillBalance, which keeps a row per patient type
-- of its lines); the amounts are expressions, as the sums were.
DROP VIEW IF EXISTS vwBillStatementRows;
CREATE VIEW vwBillStatementRows AS
SELECT s.IDNum, x.Kind, x.SortOrder, x.RevenueID, x.ItemID, x.InPackage, x.LineDescription,
       x.Gross + 0 AS Gross, x.Discount + 0 AS Discount, x.PHIC + 0 AS PHIC, x.HMO + 0 AS HMO,
       x.Payment + 0 AS Payment, x.Due + 0 AS Due
  FROM tbBillBalance s
 CROSS JOIN fn_BillStayAmounts(s.IDNum) x
 WHERE s.PatientType = (SELECT min(m.PatientType) FROM tbBillBalance m WHERE m.IDNum = s.IDNum)
   AND x.Kind <> 'T';

DROP VIEW IF EXISTS vwBillStayAmounts;
CREATE VIEW vwBillStayAmounts AS
SELECT s.IDNum, CASE WHEN x.Kind = 'F' THEN 'F' ELSE 'H' END AS Part, x.ItemID AS DoctorID,
       x.Gross + 0 AS Gross, x.Discount + 0 AS Discount, x.PHIC + 0 AS PHIC, x.HMO + 0 AS HMO,
       x.Payment + 0 AS Payment, x.Due + 0 AS Due
  FROM tbBillBalance s
 CROSS JOIN fn_BillStayAmounts(s.IDNum) x
 WHERE s.PatientType = (SELECT min(m.PatientType) FROM tbBillBalance m WHERE m.IDNum = s.IDNum)
   AND x.Kind IN ('F', 'T');
