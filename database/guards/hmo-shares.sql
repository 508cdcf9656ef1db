-- One peso is paid once, in the law's order: a department's HMO/Comp shares (every account's, per
-- window kind; a doctor's fee per doctor) are held within what its discount, the VAT exempted with
-- it and PhilHealth, estimated or credited, leave of its charges (Billing fn_ShareRooms), for every
-- writer of the stored shares, in the writer's own statement; nothing of a refused line is written.
-- Created, like the ledger's rule (ledger.sql), by every connection of the embedded engine when it
-- opens, since the rule reads the code tables and the estimate. database/server/Billing.sql makes the
-- same rule for the server (trBillHMOShareWithinCharges). The figures are written from the exact
-- ten-thousandths, to the centavo (half away from zero), as the closing's refusal (fn_SplitAboveBill)
-- and the server's FORMAT write money.
CREATE TEMP TRIGGER hmo_share_within_room_insert AFTER INSERT ON Billing.tbBillHMOCharges
BEGIN
    SELECT tsql_raiserror('The HMO/Comp share of department ' || NEW.RevenueID || ' ('
                          || CASE WHEN x.Units <= -50 THEN '-' ELSE '' END || printf('%,d', (abs(x.Units) + 50) / 10000) || '.'
                          || printf('%02d', (abs(x.Units) + 50) / 100 % 100)
                          || ') is more than what the discount and PhilHealth leave of its charges ('
                          || CASE WHEN x.Room <= -50 THEN '-' ELSE '' END || printf('%,d', (abs(x.Room) + 50) / 10000) || '.'
                          || printf('%02d', (abs(x.Room) + 50) / 100 % 100) || ').')
      FROM (SELECT (SELECT coalesce(sum(CAST(round((h.PrimaryAmount + h.SecondaryAmount) * 10000) AS INTEGER)), 0)
                      FROM Billing.tbBillHMOCharges h
                     WHERE h.IDNum = NEW.IDNum AND h.RevenueID = NEW.RevenueID AND h.Detailed = NEW.Detailed
                       AND (d.DoctorID = '' OR h.ItemID = d.DoctorID)) AS Units,
                   coalesce((SELECT r.RoomUnits FROM fn_ShareRooms(NEW.IDNum) r
                              WHERE r.RevenueID = NEW.RevenueID AND r.DoctorID = d.DoctorID), 0) AS Room
              FROM (SELECT CASE WHEN NEW.ItemID <> '' AND EXISTS (SELECT 1 FROM Billing.tbBillDailyBill F
                                                                   WHERE F.IDNum = NEW.IDNum AND F.Lgrp = 'F' AND F.ItemID = NEW.ItemID)
                                THEN NEW.ItemID ELSE '' END AS DoctorID) d) x
     WHERE x.Units > x.Room;
END;

CREATE TEMP TRIGGER hmo_share_within_room_update
AFTER UPDATE OF IDNum, RevenueID, ItemID, PrimaryAmount, SecondaryAmount, Detailed ON Billing.tbBillHMOCharges
BEGIN
    SELECT tsql_raiserror('The HMO/Comp share of department ' || NEW.RevenueID || ' ('
                          || CASE WHEN x.Units <= -50 THEN '-' ELSE '' END || printf('%,d', (abs(x.Units) + 50) / 10000) || '.'
                          || printf('%02d', (abs(x.Units) + 50) / 100 % 100)
                          || ') is more than what the discount and PhilHealth leave of its charges ('
                          || CASE WHEN x.Room <= -50 THEN '-' ELSE '' END || printf('%,d', (abs(x.Room) + 50) / 10000) || '.'
                          || printf('%02d', (abs(x.Room) + 50) / 100 % 100) || ').')
      FROM (SELECT (SELECT coalesce(sum(CAST(round((h.PrimaryAmount + h.SecondaryAmount) * 10000) AS INTEGER)), 0)
                      FROM Billing.tbBillHMOCharges h
                     WHERE h.IDNum = NEW.IDNum AND h.RevenueID = NEW.RevenueID AND h.Detailed = NEW.Detailed
                       AND (d.DoctorID = '' OR h.ItemID = d.DoctorID)) AS Units,
                   coalesce((SELECT r.RoomUnits FROM fn_ShareRooms(NEW.IDNum) r
                              WHERE r.RevenueID = NEW.RevenueID AND r.DoctorID = d.DoctorID), 0) AS Room
              FROM (SELECT CASE WHEN NEW.ItemID <> '' AND EXISTS (SELECT 1 FROM Billing.tbBillDailyBill F
                                                                   WHERE F.IDNum = NEW.IDNum AND F.Lgrp = 'F' AND F.ItemID = NEW.ItemID)
                                THEN NEW.ItemID ELSE '' END AS DoctorID) d) x
     WHERE x.Units > x.Room;
END;
