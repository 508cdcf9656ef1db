-- Writes line 1 to 10 of an admission's statement footer with the user who saved it, making the
-- admission's footer row when it has none.
-- @IDNum VARCHAR(15)
-- @Footer VARCHAR(200)
-- @UserID VARCHAR(20)
-- @Line INT
INSERT OR IGNORE INTO tbBillFooter (IDNum) VALUES (@IDNum);
UPDATE tbBillFooter
   SET
       Footer1 = CASE WHEN @Line = 1 THEN @Footer ELSE Footer1 END,
       UserID1 = CASE WHEN @Line = 1 THEN @UserID ELSE UserID1 END,
       Footer2 = CASE WHEN @Line = 2 THEN @Footer ELSE Footer2 END,
       UserID2 = CASE WHEN @Line = 2 THEN @UserID ELSE UserID2 END,
       Footer3 = CASE WHEN @Line = 3 THEN @Footer ELSE Footer3 END,
       UserID3 = CASE WHEN @Line = 3 THEN @UserID ELSE UserID3 END,
       Footer4 = CASE WHEN @Line = 4 THEN @Footer ELSE Footer4 END,
       UserID4 = CASE WHEN @Line = 4 THEN @UserID ELSE UserID4 END,
       Footer5 = CASE WHEN @Line = 5 THEN @Footer ELSE Footer5 END,
       UserID5 = CASE WHEN @Line = 5 THEN @UserID ELSE UserID5 END,
       Footer6 = CASE WHEN @Line = 6 THEN @Footer ELSE Footer6 END,
       UserID6 = CASE WHEN @Line = 6 THEN @UserID ELSE UserID6 END,
       Footer7 = CASE WHEN @Line = 7 THEN @Footer ELSE Footer7 END,
       UserID7 = CASE WHEN @Line = 7 THEN @UserID ELSE UserID7 END,
       Footer8 = CASE WHEN @Line = 8 THEN @Footer ELSE Footer8 END,
       UserID8 = CASE WHEN @Line = 8 THEN @UserID ELSE UserID8 END,
       Footer9 = CASE WHEN @Line = 9 THEN @Footer ELSE Footer9 END,
       UserID9 = CASE WHEN @Line = 9 THEN @UserID ELSE UserID9 END,
       Footer10 = CASE WHEN @Line = 10 THEN @Footer ELSE Footer10 END,
       UserID10 = CASE WHEN @Line = 10 THEN @UserID ELSE UserID10 END
 WHERE IDNum = @IDNum;
