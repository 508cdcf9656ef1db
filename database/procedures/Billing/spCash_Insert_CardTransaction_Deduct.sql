-- Spends points of a patient's loyalty card on a stay (a negative amount gives them back): the
-- card's row carries the points as a negative number and the redeemed amount. Points the card does
-- not hold at this moment are refused.
-- @HospNum VARCHAR(15)
-- @IDNum VARCHAR(15)
-- @UserID VARCHAR(20)
-- @RefNum VARCHAR(20)
-- @CardNumber VARCHAR(15)
-- @Points MONEY
SELECT tsql_raiserror('Points to apply must be less than or equal to the redeemable points.')
 WHERE @Points > 0 AND (SELECT COALESCE(SUM(Points), 0) FROM CardTransaction WHERE CardNumber = @CardNumber) < @Points;
INSERT INTO CardTransaction (CardNumber, IDNum, RefNum, Amount, Points, UserID, TransDate)
VALUES (@CardNumber, @IDNum, @RefNum, @Points, -@Points, @UserID, tsql_getdate());
