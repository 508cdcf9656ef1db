-- @IDNum VARCHAR(15)
-- Why a stay's shares no longer fit its bill, or NULL: the split over its company accounts
-- (tbParsMultipleCompanyMaster, with the companies' adjustments) gives the companies more of the
-- hospital bill or of the doctors' fees than the bill now holds of each (its charges less its
-- discounts, PhilHealth and HMO credits, before payments: vwBillStayLines), so that the primary
-- account would owe less than nothing; or a department's HMO/Comp shares (tbBillHMOCharges, per
-- window kind; a doctor's fee per doctor) are more than what its discount, the VAT exempted with it
-- and PhilHealth, estimated or credited, leave of its charges (fn_ShareRooms, read once). Saved within the bill,
-- a share falls out of it when a discount or a PhilHealth estimate is saved or a charge reversed
-- afterwards: the bill does not close until the split or the shares are saved again.
-- The figures are written from the exact ten-thousandths, to the centavo (half away from zero), as
-- the server's FORMAT writes money.
WITH m AS (
    SELECT * FROM tbParsMultipleCompanyMaster WHERE IDNum = ?1
), a AS (
    SELECT * FROM tbParsMultipleAdjustment WHERE IDNum = ?1
), taken AS (
    SELECT CAST(round((coalesce(m.Account1Amount, 0) + coalesce((SELECT Amount1 FROM a), 0) - coalesce(m.ProfFee1, 0)
                       + coalesce(m.Account2Amount, 0) + coalesce((SELECT Amount2 FROM a), 0) - coalesce(m.ProfFee2, 0)
                       + coalesce(m.Account3Amount, 0) + coalesce((SELECT Amount3 FROM a), 0) - coalesce(m.ProfFee3, 0)
                       + coalesce(m.Account4Amount, 0) + coalesce((SELECT Amount4 FROM a), 0) - coalesce(m.ProfFee4, 0)
                       + coalesce(m.Account5Amount, 0) + coalesce((SELECT Amount5 FROM a), 0) - coalesce(m.ProfFee5, 0)) * 10000) AS INTEGER) AS Hospital,
           CAST(round((coalesce(m.ProfFee1, 0) + coalesce(m.ProfFee2, 0) + coalesce(m.ProfFee3, 0) + coalesce(m.ProfFee4, 0)
                       + coalesce(m.ProfFee5, 0)) * 10000) AS INTEGER) AS Professional
      FROM m
), bill AS (
    SELECT coalesce(CAST(round(SUM(CASE WHEN Part = 'H' THEN Due END) * 10000) AS INTEGER), 0) AS Hospital,
           coalesce(CAST(round(SUM(CASE WHEN Part = 'F' THEN Due END) * 10000) AS INTEGER), 0) AS Professional
      FROM vwBillStayLines
     WHERE IDNum = ?1 AND Kind <> 'Payment'
), rooms AS MATERIALIZED (
    SELECT RevenueID, DoctorID, RoomUnits FROM fn_ShareRooms(?1)
), hmo AS (
    SELECT s.RevenueID, s.Units,
           coalesce((SELECT r.RoomUnits FROM rooms r WHERE r.RevenueID = s.RevenueID AND r.DoctorID = s.DoctorID), 0) AS Room
      FROM (SELECT h.RevenueID, h.Detailed, h.DoctorID, SUM(CAST(round((h.PrimaryAmount + h.SecondaryAmount) * 10000) AS INTEGER)) AS Units
              FROM (SELECT S.*, CASE WHEN S.ItemID <> '' AND EXISTS (SELECT 1 FROM tbBillDailyBill F
                                                                      WHERE F.IDNum = S.IDNum AND F.Lgrp = 'F' AND F.ItemID = S.ItemID)
                                     THEN S.ItemID ELSE '' END AS DoctorID
                      FROM tbBillHMOCharges S
                     WHERE S.IDNum = ?1) h
             GROUP BY h.RevenueID, h.Detailed, h.DoctorID) s
     WHERE s.Units > coalesce((SELECT r.RoomUnits FROM rooms r WHERE r.RevenueID = s.RevenueID AND r.DoctorID = s.DoctorID), 0)
     ORDER BY s.RevenueID, s.DoctorID
     LIMIT 1
)
SELECT coalesce(
    (SELECT 'The companies'' split of this bill (' || CASE WHEN t.Hospital + t.Professional <= -50 THEN '-' ELSE '' END || printf('%,d', (abs(t.Hospital + t.Professional) + 50) / 10000) || '.' || printf('%02d', (abs(t.Hospital + t.Professional) + 50) / 100 % 100)
            || ') is more than the bill now holds (' || CASE WHEN b.Hospital + b.Professional <= -50 THEN '-' ELSE '' END || printf('%,d', (abs(b.Hospital + b.Professional) + 50) / 10000) || '.' || printf('%02d', (abs(b.Hospital + b.Professional) + 50) / 100 % 100)
            || ' before payments). Save the split again (Multiple Company) before closing the bill.'
       FROM taken t CROSS JOIN bill b
      WHERE t.Hospital > b.Hospital OR t.Professional > b.Professional),
    (SELECT 'The HMO/Comp share of department ' || h.RevenueID || ' (' || CASE WHEN h.Units <= -50 THEN '-' ELSE '' END || printf('%,d', (abs(h.Units) + 50) / 10000) || '.' || printf('%02d', (abs(h.Units) + 50) / 100 % 100)
            || ') is more than what the discount and PhilHealth leave of its charges ('
            || CASE WHEN h.Room <= -50 THEN '-' ELSE '' END || printf('%,d', (abs(h.Room) + 50) / 10000) || '.' || printf('%02d', (abs(h.Room) + 50) / 100 % 100)
            || '). Save the HMO/Comp shares again before closing the bill.'
       FROM hmo h))
