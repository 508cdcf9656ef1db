-- Payment-request letters of an admission. Mode 1 records that a letter of the kind given was sent
-- (1 request for payment, 2 notice to the patient, 3 notice to the doctor); mode 0 lists the
-- letters sent, oldest first.
-- @IDNum VARCHAR(15)
-- @Mode INT
-- @Kind VARCHAR(1) = ''
INSERT INTO tbBillPaymentRequestNotice (IDNum, NoticeKind, TransDate)
SELECT @IDNum, @Kind, tsql_getdate() WHERE @Mode = 1;
SELECT NoticeID, IDNum, NoticeKind, UserID, TransDate
  FROM tbBillPaymentRequestNotice
 WHERE @Mode = 0 AND IDNum = @IDNum
 ORDER BY TransDate, NoticeID;
