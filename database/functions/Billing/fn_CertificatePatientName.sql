-- @IDNum VARCHAR(15)
-- The name a certificate of an admission carries: "LAST, FIRST MIDDLE"; NULL when the admission is not on file.
SELECT M.LastName || ', ' || M.FirstName || ' ' || M.MiddleName
  FROM Patient_Data.tbPatient P JOIN Patient_Data.tbMaster M ON M.HospNum = P.HospNum
 WHERE P.IDNum = ?1
