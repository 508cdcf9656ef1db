-- Deletes the discount details of a stay: of one kind, or of every kind when none is given. The
-- senior-citizen kind lives in its own table; per-item rows go with their kind, and so do items
-- still waiting for their reference.
-- @IDNum VARCHAR(15)
-- @DiscountType VARCHAR(5) = ''
DELETE FROM tbBillDiscountDetails
 WHERE IDNum = @IDNum AND (@DiscountType = '' OR DiscountType = @DiscountType);
DELETE FROM tbBillSeniorDiscountDetails
 WHERE IDNum = @IDNum AND (@DiscountType = '' OR @DiscountType = 'CF');
DELETE FROM tbBillDiscountedItems
 WHERE IDNum = @IDNum AND (@DiscountType = '' OR DiscountType = @DiscountType OR RefNum = '');
