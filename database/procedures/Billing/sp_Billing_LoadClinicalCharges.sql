-- The admission's charges of priced items (exams and other revenue items, priced per room rate
-- class) posted before its latest room transfer and not re-priced yet, returns (negative lines)
-- included: the amount as posted, the new room's price for the quantity (a return's negative), and
-- the difference, each to the ten-thousandth as money is kept. An item without a price in the new
-- room's class keeps its amount.
-- @IDNum VARCHAR(15)
WITH T AS (
    SELECT R.NewRoomID, R.TransferDate, C.RoomClassID
      FROM Patient_Data.tbAdmRoomTransfer R
      LEFT JOIN Build_File.tbCoRoom C ON C.RoomID = R.NewRoomID
     WHERE R.IDNum = @IDNum
     ORDER BY R.TransferDate DESC, R.TransferID DESC
     LIMIT 1
), L AS (
    SELECT D.TransID, D.TransDate, D.RevenueID, D.RefNum, D.ItemID, D.Description, D.Quantity, D.Amount,
           CASE T.RoomClassID
               WHEN 'A' THEN COALESCE(E.RateA, O.RateA) WHEN 'B' THEN COALESCE(E.RateB, O.RateB)
               WHEN 'C' THEN COALESCE(E.RateC, O.RateC) WHEN 'D' THEN COALESCE(E.RateD, O.RateD)
               WHEN 'E' THEN COALESCE(E.RateE, O.RateE) WHEN 'F' THEN COALESCE(E.RateF, O.RateF)
               WHEN 'G' THEN COALESCE(E.RateG, O.RateG) WHEN 'H' THEN COALESCE(E.RateH, O.RateH)
           END AS Price
      FROM tbBillDailyBill D
      JOIN T ON D.TransDate < T.TransferDate
      LEFT JOIN Build_File.tbCoExam E ON E.RevenueID = D.RevenueID AND E.ExamID = D.ItemID
      LEFT JOIN Build_File.tbCoOtherRevenue O ON O.RevenueID = D.RevenueID AND O.ItemID = D.ItemID
     WHERE D.IDNum = @IDNum AND D.PatientType = 'I' AND D.DrCr = 'D' AND D.Amount <> 0 AND D.RUDebitMemo IS NULL
       AND (E.ExamID IS NOT NULL OR O.ItemID IS NOT NULL)
)
SELECT TransDate, RevenueID, Refnum, ItemID, Description, Quantity, Amount, NewAmount, round(NewAmount - Amount, 4) AS Diff
  FROM (SELECT TransID, TransDate, RevenueID, RefNum AS Refnum, ItemID, Description, Quantity, Amount,
               CASE WHEN IFNULL(Price, 0) > 0 THEN round(Price * ABS(Quantity) * (CASE WHEN Amount < 0 THEN -1 ELSE 1 END), 4)
                    ELSE Amount END AS NewAmount
          FROM L)
 ORDER BY TransDate, TransID;
