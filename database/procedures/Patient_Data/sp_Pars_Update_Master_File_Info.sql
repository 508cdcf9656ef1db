-- Writes the address, family, employer and contact information and the status of a patient's master
-- record. An empty birth date clears it.
-- @HospNum VARCHAR(15)
-- @HouseStreet VARCHAR(100)
-- @Barangay VARCHAR(60)
-- @ZipCode VARCHAR(10)
-- @TelNumber VARCHAR(30)
-- @BirthDate VARCHAR(30)
-- @SSSGSIS VARCHAR(20)
-- @Occupation VARCHAR(60)
-- @BarangayCaptain VARCHAR(100)
-- @PatientStatus VARCHAR(1)
-- @SpouseName VARCHAR(100)
-- @SpouseAddress VARCHAR(200)
-- @SpouseTelNumber VARCHAR(30)
-- @FatherName VARCHAR(100)
-- @FatherAddress VARCHAR(200)
-- @FatherTelNumber VARCHAR(30)
-- @MotherName VARCHAR(100)
-- @MotherAddress VARCHAR(200)
-- @MotherTelNumber VARCHAR(30)
-- @EmployerName VARCHAR(100)
-- @EmployerAddress VARCHAR(200)
-- @EmployerTelNumber VARCHAR(30)
-- @ContactName VARCHAR(100)
-- @ContactAddress VARCHAR(200)
-- @ContactTelNumber VARCHAR(30)
-- @ContactRelationship VARCHAR(30)
-- @EmployerTelNumber2 VARCHAR(30)
UPDATE tbMaster
   SET HouseStreet = @HouseStreet, Barangay = @Barangay, ZipCode = @ZipCode, TelNumber = @TelNumber,
       BirthDate = CASE WHEN trim(@BirthDate) = '' THEN NULL ELSE tsql_todate(@BirthDate) END,
       SSSGSIS = @SSSGSIS, Occupation = @Occupation, BarangayCaptain = @BarangayCaptain, PatientStatus = @PatientStatus,
       SpouseName = @SpouseName, SpouseAddress = @SpouseAddress, SpouseTelNumber = @SpouseTelNumber,
       FatherName = @FatherName, FatherAddress = @FatherAddress, FatherTelNumber = @FatherTelNumber,
       MotherName = @MotherName, MotherAddress = @MotherAddress, MotherTelNumber = @MotherTelNumber,
       EmployerName = @EmployerName, EmployerAddress = @EmployerAddress, EmployerTelNumber = @EmployerTelNumber,
       ContactName = @ContactName, ContactAddress = @ContactAddress, ContactTelNumber = @ContactTelNumber,
       ContactRelationship = @ContactRelationship
 WHERE HospNum = @HospNum;
