-- Demo data of the Prepaid database: package charges
-- Written by scripts/make_demo_sql.py.


-- Package charges of the delivery-package admission
INSERT INTO tbPreBillingCharges (IDNum, HospNum, RequestNum, ItemID, Amount, DoctorID, UserID, RefNum, AccountNum, RevenueID, PackageID, Quantity, TransDate) VALUES
    ('260306', '100236', 'RQ8001', 'DR001', 4500, '', 'E1002', 'PK1001', '', 'DR', 'PKG001', 1, '2026-03-10 06:00:00'),
    ('260306', '100236', 'RQ8002', '', 2400, '', 'E1002', 'PK1001', '', 'RB', 'PKG001', 2, '2026-03-10 06:00:00'),
    ('260306', '100236', 'RQ8003', 'PH010', 190, '', 'E1002', 'PK1001', '', 'PH', 'PKG001', 2, '2026-03-10 06:00:00'),
    ('260306', '100236', 'RQ8004', 'LB001', 280, '', 'E1002', 'PK1001', '', 'LB', 'PKG001', 1, '2026-03-10 06:00:00'),
    ('260306', '100236', 'RQ8005', 'DR002', 1800, '', 'E1002', 'PK1001', '', 'DR', 'PKG001', 1, '2026-03-10 06:00:00'),
    ('260306', '100236', 'RQ8006', '', 12000, '1006', 'E1002', 'PK1001', '', 'OB', 'PKG001', 1, '2026-03-10 06:00:00');

-- Written by hand from here on; scripts/make_demo_sql.py keeps these rows.
