-- A department's share of a stay's bill (the HMO's or company's shares of the group windows, or the
-- shares and personal parts of the item windows, Detailed 1) never exceeds what the department
-- charged on the ledger (its charge lines and their adjustments): every writer of the stored shares
-- meets the rule in its own statement, and nothing of the refused line is written. Sums in
-- ten-thousandths of a peso (exact). database/server/Billing.sql is the same rule for the server.
CREATE TRIGGER trBillHMOShareWithinChargesAdded AFTER INSERT ON tbBillHMOCharges
BEGIN
    SELECT tsql_raiserror('The HMO/Comp share of department ' || NEW.RevenueID || ' (' || printf('%.2f', s.Units / 10000.0)
                          || ') is more than its charges (' || printf('%.2f', c.Units / 10000.0) || ').')
      FROM (SELECT coalesce(sum(CAST(round((PrimaryAmount + SecondaryAmount) * 10000) AS INTEGER)), 0) AS Units
              FROM tbBillHMOCharges
             WHERE IDNum = NEW.IDNum AND RevenueID = NEW.RevenueID AND Detailed = NEW.Detailed) s,
           (SELECT coalesce(sum(CAST(round(Amount * 10000) AS INTEGER)), 0) AS Units
              FROM tbBillDailyBill
             WHERE IDNum = NEW.IDNum AND RevenueID = NEW.RevenueID AND DrCr <> 'C' AND Lgrp <> 'S') c
     WHERE s.Units > c.Units;
END;

CREATE TRIGGER trBillHMOShareWithinChargesChanged
AFTER UPDATE OF IDNum, RevenueID, PrimaryAmount, SecondaryAmount, Detailed ON tbBillHMOCharges
BEGIN
    SELECT tsql_raiserror('The HMO/Comp share of department ' || NEW.RevenueID || ' (' || printf('%.2f', s.Units / 10000.0)
                          || ') is more than its charges (' || printf('%.2f', c.Units / 10000.0) || ').')
      FROM (SELECT coalesce(sum(CAST(round((PrimaryAmount + SecondaryAmount) * 10000) AS INTEGER)), 0) AS Units
              FROM tbBillHMOCharges
             WHERE IDNum = NEW.IDNum AND RevenueID = NEW.RevenueID AND Detailed = NEW.Detailed) s,
           (SELECT coalesce(sum(CAST(round(Amount * 10000) AS INTEGER)), 0) AS Units
              FROM tbBillDailyBill
             WHERE IDNum = NEW.IDNum AND RevenueID = NEW.RevenueID AND DrCr <> 'C' AND Lgrp <> 'S') c
     WHERE s.Units > c.Units;
END;
