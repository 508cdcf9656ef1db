-- Mode '1': the section of a department (revenue code), when it exists.
-- @Mode VARCHAR(2)
-- @SectionID VARCHAR(10)
-- @RevenueID VARCHAR(5) = ''
SELECT SectionID AS Code, Description, RevenueID
  FROM tbCoSection
 WHERE @Mode = '1' AND SectionID = @SectionID AND RevenueID = @RevenueID;
