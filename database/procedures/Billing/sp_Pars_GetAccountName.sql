-- @AccountNum VARCHAR(15)
-- A guarantor account: name, address and status ('A' active). No row for an unknown account.
SELECT AccountNum, Company, Address, Class, IsHMO, Status
  FROM Build_File.tbCoCompany
 WHERE AccountNum = @AccountNum;
