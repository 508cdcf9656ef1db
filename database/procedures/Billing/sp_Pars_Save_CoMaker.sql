-- Adds a co-maker ("NEW": the next code "CM" + four digits, taken inside this call) or replaces the
-- fields of the co-maker with the given code. Returns the code.
-- @Code VARCHAR(15)
-- @LastName VARCHAR(50)
-- @FirstName VARCHAR(50)
-- @MiddleName VARCHAR(50)
-- @Barangay VARCHAR(200)
-- @ZipCode VARCHAR(10)
-- @TelNo VARCHAR(30)
-- @UserID VARCHAR(20)
-- @Relationship VARCHAR(50)
-- @EmployerName VARCHAR(100)
-- @EmployerAddress VARCHAR(200)
-- @EmployerTelNo VARCHAR(30)
INSERT INTO tbParsCoMaker (CoMakerCode, Name, Address, LastName, FirstName, MiddleName, Barangay, ZipCode, TelNo, UserID,
                           Relationship, EmployerName, EmployerAddress, EmployerTelNo)
SELECT 'CM' || printf('%04d', n.Last + 1),
       trim(trim(@FirstName || ' ' || coalesce(@MiddleName, '')) || ' ' || @LastName), @Barangay,
       @LastName, @FirstName, @MiddleName, @Barangay, @ZipCode, @TelNo, @UserID,
       @Relationship, @EmployerName, @EmployerAddress, @EmployerTelNo
  FROM (SELECT coalesce(max(CAST(substr(CoMakerCode, 3) AS INTEGER)), 0) AS Last
          FROM tbParsCoMaker
         WHERE CoMakerCode LIKE 'CM%' AND substr(CoMakerCode, 3) <> '' AND substr(CoMakerCode, 3) NOT GLOB '*[^0-9]*') n
 WHERE upper(@Code) = 'NEW';

UPDATE tbParsCoMaker
   SET Name = trim(trim(@FirstName || ' ' || coalesce(@MiddleName, '')) || ' ' || @LastName), Address = @Barangay,
       LastName = @LastName, FirstName = @FirstName, MiddleName = @MiddleName, Barangay = @Barangay,
       ZipCode = @ZipCode, TelNo = @TelNo, UserID = @UserID, Relationship = @Relationship,
       EmployerName = @EmployerName, EmployerAddress = @EmployerAddress, EmployerTelNo = @EmployerTelNo
 WHERE upper(@Code) <> 'NEW' AND CoMakerCode = @Code;

SELECT CASE WHEN upper(@Code) = 'NEW' THEN (SELECT CoMakerCode FROM tbParsCoMaker WHERE rowid = last_insert_rowid())
            ELSE @Code END AS Code;
