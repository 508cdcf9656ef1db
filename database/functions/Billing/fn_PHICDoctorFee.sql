-- @IDNum VARCHAR(15)
-- @DoctorID VARCHAR(15)
-- A doctor's professional fee on a stay as fn_PHICActualCharges counts it (NULL when he has no fee
-- line).
SELECT Amount FROM fn_PHICActualCharges(?1) WHERE Category IS NULL AND DoctorID = ?2
