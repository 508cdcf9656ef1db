-- An HMO/Comp share stored before upgrade 035 without the account it was typed for was read as the
-- share of whatever account its stay was under at the reading. It is named now by the account its
-- stay is under at the upgrade, the payer every paper gave it until then, so that a later change of
-- the stay's account hands it to no other payer. A stay under no account (a personal account left
-- empty) leaves its shares as they were; how many were named is said.
CREATE TEMP TABLE UnnamedShare AS
SELECT h.LineID, coalesce(p.AccountNum, o.AccountNum) AS AccountNum
  FROM Billing.tbBillHMOCharges h
  LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = h.IDNum
  LEFT JOIN Patient_Data.tbOutPatient o ON o.IDNum = h.IDNum
 WHERE coalesce(h.PrimaryAccount, '') = '' AND coalesce(p.AccountNum, o.AccountNum, '') <> '';
UPDATE Billing.tbBillHMOCharges
   SET PrimaryAccount = (SELECT u.AccountNum FROM temp.UnnamedShare u WHERE u.LineID = tbBillHMOCharges.LineID)
 WHERE LineID IN (SELECT LineID FROM temp.UnnamedShare);
INSERT INTO Billing.tbBillUpgradeLog (Step, Note, TransDate)
SELECT 'share-accounts.attached',
       'Named ' || count(*) || ' HMO/Comp share line' || CASE count(*) WHEN 1 THEN '' ELSE 's' END
       || ' by the account its stay is under.',
       tsql_getdate()
  FROM temp.UnnamedShare
HAVING count(*) > 0;
DROP TABLE temp.UnnamedShare;
SELECT Note FROM Billing.tbBillUpgradeLog WHERE Step = 'share-accounts.attached';
