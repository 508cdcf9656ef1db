-- Spends points of a patient's loyalty card on a stay (a negative amount gives them back): the
-- card's row carries the points as a negative number and the redeemed amount. Points the card does
-- not hold at this moment are refused; so are points given back beyond what the stay redeemed from
-- the card and has not been given back yet (read in the caller's transaction, so two stations giving
-- the same points back leave one give-back).
-- @HospNum VARCHAR(15)
-- @IDNum VARCHAR(15)
-- @UserID VARCHAR(20)
-- @RefNum VARCHAR(20)
-- @CardNumber VARCHAR(15)
-- @Points MONEY
SELECT tsql_raiserror('Points to apply must be less than or equal to the redeemable points.')
 WHERE @Points > 0 AND (SELECT COALESCE(SUM(Points), 0) FROM CardTransaction WHERE CardNumber = @CardNumber) < @Points;
SELECT tsql_raiserror('Points to give back must be less than or equal to the points redeemed on this bill ('
                      || printf('%.2f', round(coalesce(-(SELECT SUM(Points) FROM CardTransaction
                                                          WHERE CardNumber = @CardNumber AND IDNum = @IDNum), 0), 2)) || ').')
 WHERE @Points < 0
   AND round(-@Points, 4) > round(coalesce(-(SELECT SUM(Points) FROM CardTransaction
                                              WHERE CardNumber = @CardNumber AND IDNum = @IDNum AND @IDNum <> ''), 0), 4);
INSERT INTO CardTransaction (CardNumber, IDNum, RefNum, Amount, Points, UserID, TransDate)
VALUES (@CardNumber, @IDNum, @RefNum, @Points, -@Points, @UserID, tsql_getdate());
