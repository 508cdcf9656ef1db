-- The payments on the hospital part of an admission's or visit's bill (receipts and applied
-- deposits; a payment on a doctor's fee and a doctor's share of a discount belong to the professional
-- fees), the receipt number as the description, oldest first.
-- @IDNum VARCHAR(15)
SELECT RefNum AS Description, Amount, TransDate
  FROM vwBillStayLines
 WHERE IDNum = @IDNum AND Part = 'H' AND Kind = 'Payment'
 ORDER BY TransDate, TransID;
