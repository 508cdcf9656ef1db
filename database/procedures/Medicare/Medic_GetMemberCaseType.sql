-- The member case type recorded on a stay's claim form ('O', 'I', 'C' or 'D'); no row when none was
-- recorded.
-- @IDNum VARCHAR(15)
SELECT MemberCaseType AS CaseType
  FROM tbMedForm1
 WHERE IDNum = @IDNum AND ifnull(MemberCaseType, '') <> '';
