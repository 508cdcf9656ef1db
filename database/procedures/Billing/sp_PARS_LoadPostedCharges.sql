-- The charges of one revenue code posted on an admission ('I') or a visit ('O'), for the clerk to
-- pick one to adjust: the date, then item code, item name, quantity, amount, document number, room,
-- requesting doctor and account. Adjustment lines (negative amounts) are not offered.
-- @PatientType VARCHAR(1)
-- @RevenueID VARCHAR(5)
-- @IDNum VARCHAR(15)
SELECT strftime('%m/%d/%Y', TransDate) AS [Date], ItemID AS [Item Code], Description AS [Item Name],
       Quantity AS Qty, Amount, RefNum AS [Doc. Num], RoomID, RequestDocID, AccountNum AS [Account #]
  FROM tbBillDailyBill
 WHERE PatientType = @PatientType AND RevenueID = @RevenueID AND IDNum = @IDNum AND Amount > 0
 ORDER BY TransDate, TransID;
