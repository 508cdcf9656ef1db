-- The withholding-tax rate of a doctor (a fraction of the amount); no row when none is withheld.
-- @DoctorID VARCHAR(15)
SELECT WithHoldTax FROM Build_File.tbCoDoctor WHERE DoctorID = @DoctorID AND WithHoldTax IS NOT NULL;
