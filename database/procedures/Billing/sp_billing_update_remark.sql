-- Writes an admission's remark: 1 replaces it, 0 adds the text after it.
-- @IDNum VARCHAR(15)
-- @Remark VARCHAR(500)
-- @Replace INT = 1
UPDATE Patient_Data.tbPatient
   SET Remarks = CASE WHEN @Replace = 1 OR Remarks = '' THEN @Remark ELSE Remarks || '; ' || @Remark END
 WHERE IDNum = @IDNum;
