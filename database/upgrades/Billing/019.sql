-- The HMO's share of a bill worked once per stay: fn_BillHMOShares gives one stay's share lines with
-- what each account still owes, reading what each department leaves for the shares (fn_ShareRooms)
-- once, each running figure (a department's earlier lines, an account's earlier shares, the HMOs'
-- earlier dues) a running sum over the stay's lines in the order saved. The views read it once per
-- stay listed (at the stay's first share line, so that a stay asked for, by a value or by a reader's
-- own row, is found through the index), so that one stay's shares cost its lines once and a
-- report's cost follows the stays it lists. What the views give does not change.
DROP VIEW vwBillHMOShares;
DROP VIEW vwBillHMOShareDue;
DROP VIEW vwBillHMOShareLines;

-- vwBillHMOShareLines: the stored shares in force, one row per stored line and account (Slot 1 the
-- primary, 2 the second HMO), each within its line's charges and its department's room, with what
-- the ledger already credited to the account. Ten-thousandths.
CREATE VIEW vwBillHMOShareLines AS
SELECT s.IDNum, x.Detailed, x.Slot, x.AccountNum, x.LineID, x.RevenueID, x.ItemID, x.Part, x.ChargeUnits, x.ShareUnits, x.CreditedUnits
  FROM tbBillHMOCharges s
 CROSS JOIN fn_BillHMOShares(s.IDNum) x
 WHERE s.LineID = (SELECT min(m.LineID) FROM tbBillHMOCharges m WHERE m.IDNum = s.IDNum);

-- vwBillHMOShareDue: what each account still owes on each of its lines, its credits set against its
-- shares line by line in the order saved.
CREATE VIEW vwBillHMOShareDue AS
SELECT s.IDNum, x.Detailed, x.Slot, x.AccountNum, x.LineID, x.RevenueID, x.ItemID, x.Part, x.ChargeUnits, x.ShareUnits, x.CreditedUnits,
       x.DueUnits
  FROM tbBillHMOCharges s
 CROSS JOIN fn_BillHMOShares(s.IDNum) x
 WHERE s.LineID = (SELECT min(m.LineID) FROM tbBillHMOCharges m WHERE m.IDNum = s.IDNum);

-- vwBillHMOShares: per share line and account, its charges, the share, what the account was credited
-- in all and what it still owes on the line (Owed). What the HMOs owe together never exceeds what
-- the bill still owes (the ledger's balance): the primary's lines first, in the order saved.
CREATE VIEW vwBillHMOShares AS
SELECT s.IDNum, x.Detailed, x.Slot, x.AccountNum, x.LineID, x.RevenueID, x.ItemID, x.Part,
       CASE WHEN x.ChargeUnits % 10000 = 0 THEN x.ChargeUnits / 10000 ELSE x.ChargeUnits / 10000.0 END AS Charges,
       CASE WHEN x.ShareUnits % 10000 = 0 THEN x.ShareUnits / 10000 ELSE x.ShareUnits / 10000.0 END AS Share,
       CASE WHEN x.CreditedUnits % 10000 = 0 THEN x.CreditedUnits / 10000 ELSE x.CreditedUnits / 10000.0 END AS Credited,
       CASE WHEN x.OwedUnits % 10000 = 0 THEN x.OwedUnits / 10000 ELSE x.OwedUnits / 10000.0 END AS Owed
  FROM tbBillHMOCharges s
 CROSS JOIN fn_BillHMOShares(s.IDNum) x
 WHERE s.LineID = (SELECT min(m.LineID) FROM tbBillHMOCharges m WHERE m.IDNum = s.IDNum);
