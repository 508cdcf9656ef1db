-- Removes the unused-item rows of the stay's saved package deal.
-- @IDNum VARCHAR(15)
DELETE FROM tbPackage_Transaction WHERE IDNum = @IDNum AND RowKind = 'U';
