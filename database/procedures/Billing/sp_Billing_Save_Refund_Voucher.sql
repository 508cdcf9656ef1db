-- Stores a refund voucher under its number; a voucher already stored under it takes the new
-- values (its date and the clerk who issued it stay).
-- @VoucherNum VARCHAR(20)
-- @IDNum VARCHAR(15)
-- @HospNum VARCHAR(15)
-- @RefundAmount MONEY
-- @RefundType VARCHAR(1)
-- @DoctorCode VARCHAR(15)
-- @AccountNum VARCHAR(15)
-- @WithHoldingTax MONEY
-- @Recipient VARCHAR(30)
-- @Relationship VARCHAR(30)
-- @UserID VARCHAR(20)
INSERT INTO tbBillRefundVoucher (VoucherNum, IDNum, HospNum, Amount, RefundType, DoctorCode, AccountNum, WithHoldingTax,
                                 Recipient, Relationship, Payee, UserID, TransDate)
VALUES (@VoucherNum, @IDNum, @HospNum, @RefundAmount, @RefundType, @DoctorCode, @AccountNum, @WithHoldingTax,
        @Recipient, @Relationship, @Recipient, @UserID, tsql_getdate())
ON CONFLICT (VoucherNum) DO UPDATE SET
    IDNum = excluded.IDNum, HospNum = excluded.HospNum, Amount = excluded.Amount, RefundType = excluded.RefundType,
    DoctorCode = excluded.DoctorCode, AccountNum = excluded.AccountNum, WithHoldingTax = excluded.WithHoldingTax,
    Recipient = excluded.Recipient, Relationship = excluded.Relationship, Payee = excluded.Payee;
