-- @IDNum VARCHAR(15)
-- @HospNum VARCHAR(15)
-- @UserID VARCHAR(20)
-- Undoes the consolidation of out-patient bills into an admission: the visits consolidated into
-- the admission are released and stand as out-patient bills of their own again. The admission
-- number alone names them (an admission belongs to one patient).
UPDATE Patient_Data.tbOutPatient
   SET AdmNum = NULL
 WHERE AdmNum = @IDNum AND @IDNum <> '';
