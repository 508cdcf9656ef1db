-- In-patient account confirmation: whether the auditor confirmed a charge line (NULL: never ticked
-- nor cleared); ConfirmedBy and ConfirmDate say who changed it last and when.
ALTER TABLE tbBillDailyBill ADD COLUMN Confirmed BIT;
