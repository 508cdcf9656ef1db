-- The professional fees of an admission or visit, one line per doctor (vwBillStayAmounts): the fees
-- (VAT included), the PhilHealth share posted for the doctor and the excess still owed on the fees
-- (after the doctor's discounts, PhilHealth, company credits and the payments on the fees).
-- @IDNum VARCHAR(15)
SELECT CASE WHEN d.DoctorID IS NULL THEN NULL
            ELSE 'DR. ' || d.FirstName || ' ' || d.LastName END AS Description,
       a.Gross AS Amount, a.PHIC, a.Due AS Excess, a.DoctorID AS ItemID
  FROM vwBillStayAmounts a
  LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = a.DoctorID
 WHERE a.IDNum = @IDNum AND a.Part = 'F'
 ORDER BY d.LastName, a.DoctorID;
