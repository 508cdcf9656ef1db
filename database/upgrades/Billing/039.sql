-- The text comparison (TSQL) sorts "Ñ" as the letter after "N", before "O", as the server does; it
-- sorted it after "Z" before. Every stored index on such a column is put in the new order by the
-- step tsql-order.attached, run with every file attached (the six databases and the catalog).
-- Runs again without harm.
INSERT OR IGNORE INTO tbBillUpgradeStep (Step) VALUES ('tsql-order.attached');
