-- Share breakdowns: the PhilHealth benefit category of a revenue code ('1' room and board, '2' drugs
-- and medicines, '3' laboratory, x-ray and others, '4' operating room, empty otherwise).
ALTER TABLE tbCoRevenueCode ADD COLUMN MedicareType VARCHAR(1) COLLATE TSQL NOT NULL DEFAULT '';
