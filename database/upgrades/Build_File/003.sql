-- notices: revenue codes whose charges are special procedures or materials that carry a
-- specification text.
ALTER TABLE tbCoRevenueCode ADD COLUMN SpecialProcedure BIT NOT NULL DEFAULT 0;

-- refund vouchers: the withholding-tax rate deducted from a doctor's refund (a fraction of the
-- amount); Null when none is withheld.
ALTER TABLE tbCoDoctor ADD COLUMN WithHoldTax REAL;
