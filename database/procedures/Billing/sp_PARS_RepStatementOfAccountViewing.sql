-- The statement-of-account lines of an admission: the ledger's lines with date, document, revenue
-- code, description, quantity, amount and encoder; sort "U" by encoder, then date, any other by date.
-- @IDNum VARCHAR(15)
-- @SortType VARCHAR(5) = ''
SELECT strftime('%m/%d/%Y %H:%M', D.TransDate) AS [Date], D.RefNum AS [Document], D.RevenueID AS [Code],
       IFNULL(R.Revenue, '') AS Department, D.ItemID AS [Item], D.Description, D.Quantity AS Qty, D.Amount,
       D.UserID AS Encoder
  FROM tbBillDailyBill D
  LEFT JOIN Build_File.tbCoRevenueCode R ON R.RevenueID = D.RevenueID
 WHERE D.IDNum = @IDNum
 ORDER BY CASE WHEN UPPER(@SortType) = 'U' THEN D.UserID ELSE '' END, D.TransDate, D.TransID;
