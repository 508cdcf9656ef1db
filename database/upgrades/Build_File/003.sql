-- notices: revenue codes whose charges are special procedures or materials that carry a
-- specification text.
ALTER TABLE tbCoRevenueCode ADD COLUMN SpecialProcedure BIT NOT NULL DEFAULT 0;
