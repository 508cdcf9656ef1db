-- What a stay's close keeps, for each closed stay that lacks it (fn_ClosedStayUnkept): one written
-- closed by another road than the close (a generated hospital, an import), or closed before the
-- close kept the room rates (upgrade 036). Its revenue codes (fn_StayNamedCodes) and its rooms'
-- rates (fn_StayNamedRooms) as they stand now; what a stay keeps already is left as it is. Run by
-- the upgrade, the generator and `billing-db upgrade`; answers first what it keeps.
SELECT 'Kept what a close keeps for ' || count(*) || ' closed stays that lacked it, as the code tables stand now: the revenue codes of '
       || sum(u.Codes) || ', the room rates of ' || sum(u.Rates) || '.'
  FROM (SELECT DISTINCT IDNum FROM vwBillClosedStay) s
 CROSS JOIN fn_ClosedStayUnkept(s.IDNum) u
 WHERE u.Codes OR u.Rates
HAVING count(*) > 0;
INSERT INTO Billing.tbBillClosedRevenueCode (IDNum, RevenueID, Revenue, MedicareType, IsVATable)
SELECT s.IDNum, r.RevenueID, r.Revenue, r.MedicareType, r.IsVATable
  FROM (SELECT DISTINCT IDNum FROM vwBillClosedStay) s
 CROSS JOIN fn_ClosedStayUnkept(s.IDNum) u CROSS JOIN fn_StayNamedCodes(s.IDNum) n
  JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = n.RevenueID
 WHERE u.Codes;
INSERT INTO Billing.tbBillClosedRoomRate (IDNum, RoomID, RoomRate)
SELECT s.IDNum, r.RoomID, r.RoomRate
  FROM vwBillClosedStay s
 CROSS JOIN fn_ClosedStayUnkept(s.IDNum) u CROSS JOIN fn_StayNamedRooms(s.IDNum) n
  JOIN Build_File.tbCoRoom r ON r.RoomID = n.RoomID
 WHERE s.PatientType = 'I' AND u.Rates;
