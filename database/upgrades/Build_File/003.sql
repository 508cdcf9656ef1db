-- notices: revenue codes whose charges are special procedures or materials that carry a
-- specification text.
ALTER TABLE tbCoRevenueCode ADD COLUMN SpecialProcedure BIT NOT NULL DEFAULT 0;

-- refund vouchers: the withholding-tax rate deducted from a doctor's refund (a fraction of the
-- amount); Null when none is withheld.
ALTER TABLE tbCoDoctor ADD COLUMN WithHoldTax REAL;

-- package deals: the two revenue codes the package save posts under (the charge of the package's
-- unused items and its income or discount); a hospital that has them keeps its own.
INSERT OR IGNORE INTO tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP, WithItems, SearchInventory, LocationID, IsVATable) VALUES
    ('PK', 'PACKAGE DEAL', 'D', 'H', 'N', 0, NULL, 0),
    ('EP', 'PACKAGE INCOME (DISCOUNT)', 'D', 'H', 'N', 0, NULL, 0);
