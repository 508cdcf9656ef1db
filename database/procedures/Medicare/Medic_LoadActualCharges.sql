-- A stay's hospital charges per PhilHealth benefit category ('1' room and board, '2' drugs and
-- medicines, '3' x-ray, laboratory and others, '4' operating room), each net of its adjustments and,
-- for a senior citizen or PWD, of the VAT exemption and the discount, a package deal's lines at its
-- price shared over its items' categories (Billing fn_PHICActualCharge): PhilHealth comes after
-- both. No row for a category the stay has no charge of.
-- @IDNum VARCHAR(15)
SELECT Category, Amount
  FROM (SELECT c.Category, fn_PHICActualCharge(@IDNum, c.Category) AS Amount
          FROM (SELECT '1' AS Category UNION ALL SELECT '2' UNION ALL SELECT '3' UNION ALL SELECT '4') c)
 WHERE Amount IS NOT NULL
 ORDER BY Category;
