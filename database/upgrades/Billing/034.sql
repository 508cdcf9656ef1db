-- A closed bill's papers name the codes of its package records, discount details, HMO shares and
-- requests besides its lines': the close keeps those too (fn_StayNamedCodes), and the stays closed
-- before this upgrade keep the ones they lack as the codes stand now (stay-named-codes.attached.sql).
INSERT OR IGNORE INTO tbBillUpgradeStep (Step) VALUES ('stay-named-codes.attached');
