-- The co-maker build file: the person with exactly this code, or those whose last name begins with
-- the text; every person for an empty text. The eleven fields in the order the build-file window
-- reads them, then Remarks.
-- @Search VARCHAR(50) = ''
SELECT CoMakerCode AS Code, LastName, FirstName, MiddleName, Barangay, ZipCode, TelNo, Relationship,
       EmployerName AS "Employer Name", EmployerAddress AS "Employer Address", EmployerTelNo AS "Employer Tel. No.",
       Remarks
  FROM tbParsCoMaker
 WHERE @Search = ''
    OR CoMakerCode = @Search
    OR (NOT EXISTS (SELECT 1 FROM tbParsCoMaker WHERE CoMakerCode = @Search)
        AND LastName LIKE replace(replace(replace(@Search, '\', '\\'), '%', '\%'), '_', '\_') || '%' ESCAPE '\')
 ORDER BY LastName, FirstName, CoMakerCode;
