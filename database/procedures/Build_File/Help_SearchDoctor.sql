-- Mode '1': the doctor of an exact code; mode '2': the pick list of active doctors by name.
-- @Mode VARCHAR(2)
-- @Code VARCHAR(15) = ''
SELECT Code, Description FROM (
    SELECT DoctorID AS Code, LastName || ', ' || FirstName AS Description, LastName, FirstName
      FROM tbCoDoctor
     WHERE (@Mode = '1' AND DoctorID = @Code) OR (@Mode = '2' AND Active = 1)
)
 ORDER BY LastName, FirstName, Code;
