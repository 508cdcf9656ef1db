-- The codes the program posts by itself or names in its rules, with the side (DrCr) and group
-- (LGRP) the ledger, the statements and the discount windows rely on. A code the hospital has
-- already stays as it is; its charge codes and accounting codes are its own.
INSERT OR IGNORE INTO tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP, WithItems, SearchInventory, LocationID, IsVATable,
                                       SpecialProcedure) VALUES
    -- the discount kinds of the law, the doctors' share of a discount and the VAT it exempts
    ('CF', 'SENIOR CITIZEN DISCOUNT', 'C', 'D', 'N', 0, NULL, 0, 0),
    ('PW', 'PWD DISCOUNT', 'C', 'D', 'N', 0, NULL, 0, 0),
    ('FD', 'DOCTOR''S SHARE OF DISCOUNT', 'P', 'S', 'N', 0, NULL, 0, 0),
    ('VT', 'VALUE-ADDED TAX', 'P', 'F', 'N', 0, NULL, 0, 0),
    ('95', 'VAT EXEMPT - PHARMACY', 'C', 'D', 'N', 0, NULL, 0, 0),
    ('96', 'VAT EXEMPT - GROUP 93', 'C', 'D', 'N', 0, NULL, 0, 0),
    ('97', 'VAT EXEMPT - GROUP 92', 'C', 'D', 'N', 0, NULL, 0, 0),
    ('1A', 'VAT EXEMPT - CENTRAL SUPPLY', 'C', 'D', 'N', 0, NULL, 0, 0),
    ('98', 'VAT EXEMPT - GROUP 94', 'C', 'D', 'N', 0, NULL, 0, 0),
    -- a doctor's fee the program posts itself (the out-patient fee grid, the statement tab, the
    -- relative-unit-value fees)
    ('MD', 'PROFESSIONAL FEE', 'P', 'F', 'N', 0, NULL, 1, 0),
    ('SU', 'SURGEON FEE', 'P', 'F', 'N', 0, NULL, 1, 0),
    -- PhilHealth's and the HMOs' credits; payments, applied deposits and the allocations of a
    -- deposit or remittance (settlement lines, which a closed bill still takes)
    ('PC', 'PHILHEALTH BENEFIT', 'C', 'D', 'N', 0, NULL, 0, 0),
    ('HM', 'HMO / COMPANY SHARE', 'C', 'D', 'N', 0, NULL, 0, 0),
    ('PY', 'PAYMENT', 'C', 'S', 'N', 0, NULL, 0, 0),
    ('PP', 'PAYMENT - PROFESSIONAL FEE', 'P', 'S', 'N', 0, NULL, 0, 0),
    ('DP', 'DEPOSIT APPLIED', 'C', 'S', 'N', 0, NULL, 0, 0),
    ('HM801', 'ALLOCATED REMITTANCE', 'C', 'S', 'N', 0, NULL, 0, 0),
    ('HA801', 'ALLOCATION ADJUSTMENT', 'C', 'S', 'N', 0, NULL, 0, 0),
    -- loyalty points redeemed
    ('VR', 'LOYALTY CARD POINTS', 'C', 'D', 'N', 0, NULL, 0, 0),
    ('DL', 'DOCTORS'' LOYALTY POINTS', 'C', 'D', 'N', 0, NULL, 0, 0),
    -- refund vouchers: the refunds, and the special procedures and materials a voucher offsets
    ('RV', 'REFUND', 'D', 'H', 'N', 0, NULL, 0, 0),
    ('99', 'MEDICARE REFUND', 'D', 'H', 'N', 0, NULL, 0, 0),
    ('SP', 'SPECIAL PROCEDURES', 'D', 'H', 'N', 0, NULL, 1, 1),
    ('CA', 'OUTSIDE LABORATORY', 'D', 'H', 'N', 0, NULL, 1, 1),
    ('MT', 'DOCTOR''S MATERIALS AND SUPPLIES', 'D', 'H', 'N', 0, NULL, 1, 1),
    ('DX', 'DOCTOR''S MEDICINES', 'D', 'H', 'N', 0, NULL, 1, 1);
-- The discount kinds of the law, offered by the discount windows.
INSERT OR IGNORE INTO tbCoDiscountType (DiscountType, Description) VALUES
    ('CF', 'SENIOR CITIZEN'),
    ('PW', 'PERSON WITH DISABILITY');
