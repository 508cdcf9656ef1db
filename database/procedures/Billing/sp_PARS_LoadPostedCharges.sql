-- The charges of one revenue code posted on an admission ('I') or a visit ('O'), for the clerk to
-- pick one to adjust: the date, then item code, item name, quantity, amount, document number, room,
-- requesting doctor and account. Each charge (an item on a document) is offered with what is left
-- of it after its adjustments (negative lines of the same document and item); a charge adjusted
-- away is not offered, nor are the adjustment lines themselves.
-- @PatientType VARCHAR(1)
-- @RevenueID VARCHAR(5)
-- @IDNum VARCHAR(15)
WITH L AS (
    SELECT MIN(CASE WHEN Amount > 0 THEN TransID END) AS FirstID,
           SUM(CASE WHEN Amount < 0 THEN -ABS(Quantity) ELSE Quantity END) AS Quantity,
           SUM(Amount) AS Amount
      FROM tbBillDailyBill
     WHERE PatientType = @PatientType AND RevenueID = @RevenueID AND IDNum = @IDNum
     GROUP BY RefNum, ItemID
    HAVING SUM(Amount) > 0
)
SELECT strftime('%m/%d/%Y', D.TransDate) AS [Date], D.ItemID AS [Item Code], D.Description AS [Item Name],
       L.Quantity AS Qty, L.Amount, D.RefNum AS [Doc. Num], D.RoomID, D.RequestDocID, D.AccountNum AS [Account #]
  FROM L
  JOIN tbBillDailyBill D ON D.TransID = L.FirstID
 ORDER BY D.TransDate, D.TransID;
