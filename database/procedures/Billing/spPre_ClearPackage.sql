-- Removes the charge-line and summary rows of the stay's saved package deal.
-- @IDNum VARCHAR(15)
DELETE FROM tbPackage_Transaction WHERE IDNum = @IDNum AND RowKind IN ('A', 'S');
