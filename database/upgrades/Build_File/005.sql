-- computations: "VT" is posted both as the VAT on a doctor's fee and as the credit of a senior
-- citizen's or PWD's VAT exemption; its description says what is true of both. A hospital that
-- named the code itself keeps its own name.
UPDATE tbCoRevenueCode SET Revenue = 'VALUE-ADDED TAX' WHERE RevenueID = 'VT' AND Revenue = 'VAT ON PROFESSIONAL FEE';
