-- Admissions for a drug certificate, by admission number or patient name: the confinement (the
-- admission date, to the discharge date once discharged), the room, its rate (a closed stay's as its
-- close kept it) and its class.
-- @Key VARCHAR(60) = ''
SELECT P.IDNum,
       M.LastName || ', ' || M.FirstName || ' ' || M.MiddleName AS PxName,
       strftime('%m/%d/%Y', P.AdmDate)
         || CASE WHEN P.DcrDate IS NULL THEN '' ELSE ' - ' || strftime('%m/%d/%Y', P.DcrDate) END AS ConfinementDate,
       P.RoomID,
       IFNULL(K.RoomRate, 0) AS RoomRate,
       IFNULL(C.Description, '') AS RoomClass
  FROM Patient_Data.tbPatient P
  JOIN Patient_Data.tbMaster M ON M.HospNum = P.HospNum
  LEFT JOIN Build_File.tbCoRoom R ON R.RoomID = P.RoomID
  LEFT JOIN fn_StayRoomRates(P.IDNum) K ON K.RoomID = P.RoomID
  LEFT JOIN Build_File.tbCoRoomClass C ON C.RoomClassID = R.RoomClassID
 WHERE P.IDNum LIKE @Key || '%'
    OR M.LastName LIKE @Key || '%'
    OR (M.LastName || ', ' || M.FirstName) LIKE @Key || '%'
 ORDER BY M.LastName, M.FirstName, P.IDNum;
