-- The admission's re-pricings ('P', with their debit memo and amounts) and revokes ('R'), newest
-- first.
-- @IDNum VARCHAR(15)
SELECT H.DebitMemo AS [Debit Memo],
       CASE H.Status WHEN 'P' THEN 'PROCESSED' ELSE 'REVOKED' END AS Status,
       H.OldRoomID AS [Old Room], H.NewRoomID AS [New Room],
       strftime('%m/%d/%Y %H:%M', H.TransDate) AS [Date],
       IFNULL(U.EmployeeName, H.UserID) AS [Processed By],
       (SELECT SUM(Difference) FROM tbBillRoomUpgradeDetail X WHERE X.DebitMemo = H.DebitMemo) AS Difference,
       (SELECT SUM(OldAmount) FROM tbBillRoomUpgradeDetail X WHERE X.DebitMemo = H.DebitMemo) AS [Old Amount],
       (SELECT SUM(NewAmount) FROM tbBillRoomUpgradeDetail X WHERE X.DebitMemo = H.DebitMemo) AS [New Amount]
  FROM tbBillRoomTransferHistory H
  LEFT JOIN tbSecUser U ON U.EmployeeCode = H.UserID
 WHERE H.IDNum = @IDNum
 ORDER BY H.TransDate DESC, H.HistoryID DESC;
