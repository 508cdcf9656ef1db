-- The later adjustments of an admission's or visit's split, per account slot.
-- @IDNum VARCHAR(15)
SELECT PrimaryAmount, Amount1, Amount2, Amount3, Amount4, Amount5
FROM tbParsMultipleAdjustment WHERE IDNum = @IDNum;
