-- A refund voucher by its number, with the doctor's name ("DR. Last, First"; empty without a
-- doctor).
-- @VoucherNum VARCHAR(20)
SELECT v.VoucherNum AS VoucherNum, v.IDNum AS IDNum, v.HospNum AS HospNum, v.Amount AS RefundAmount,
       v.RefundType AS RefundType, v.DoctorCode AS DoctorCode, v.AccountNum AS AccountNum,
       v.WithHoldingTax AS WithHoldingTax, v.Recipient AS Recipient, v.Relationship AS Relationship,
       CASE WHEN d.DoctorID IS NULL THEN '' ELSE 'DR. ' || d.LastName || ', ' || d.FirstName END AS DoctorName,
       v.UserID AS UserID, v.TransDate AS TransDate
FROM tbBillRefundVoucher v
LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = v.DoctorCode
WHERE v.VoucherNum = @VoucherNum;
