-- Demo data of the Patient_Data database: hospital settings, patients, admissions and visits
-- Written by scripts/make_demo_sql.py.


-- Hospital settings (client code SRMC: no hospital-specific rule applies)
INSERT INTO tbHospitalInfo (Company, Address1, tinno, ContactNo, MTSServerName, ReceivablePassword, FinanceOfficer, HeadBilling, ClientName, Administrator, isChargeUnusedPackageItems, isHMOItemized, isHMOTabular, isLoyaltyCard, isSOAColumnar, IsAllowSendSMS, ActivatePHICPNF, OPDPassword, CutOffClearanceTime) VALUES
    ('ST. RAPHAEL MEDICAL CENTER', 'ROMULO BLVD., SAN RAFAEL, TARLAC CITY, TARLAC 2300', '004-512-338-000', '(045) 982-0011 / 0917-555-0011', 'SRMC-APP01', 'pbkdf2-sha256$100000$6643018c0cbf82349ebcc0c9b7d5fc47$00f03807b7a85a7c8704a32e21914ca5ccd07ed1e5761577e637cf713e72f58b', 'ROSALINDA M. CUNANAN, CPA', 'MARIBEL S. DIZON', 'SRMC', 'DR. ERNESTO L. PANGILINAN, MHA', 0, 1, 1, 1, 0, 0, 1, 'pbkdf2-sha256$100000$c1e4ecb6ded280789539cb6ac82c9bc3$31878a0e7f960f6b9bee31e43423bc6c3285c49c2350975b580ec8cee3ec4bef', '2026-01-01 14:00:00');

-- Patient master file
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, Religion, Nationality, HouseStreet, Barangay, ZipCode, TelNumber, CellNum, SeniorCitizenID, PHICNumber, AccountNum, DateCreated) VALUES
    ('100201', 'DELA CRUZ', 'JOSE', 'SANTOS', 'M', '2018-01-01 00:00:00', 'S', 'RC', 'CHI', 'RIZAL ST.', 'SAN VICENTE', '2300', '(045) 982-1000', NULL, NULL, NULL, '', '2019-01-03 00:00:00'),
    ('100208', 'GARCIA', 'CRISTINA', 'REYES', 'F', '2010-06-08 00:00:00', 'S', 'RC', 'FIL', 'MABINI ST.', 'SAN RAFAEL', '2301', '', '09175551013', NULL, '19-200007919-1', '', '2020-02-03 00:00:00'),
    ('100215', 'REYES', 'ROBERTO', 'CRUZ', 'M', '2000-11-15 00:00:00', 'M', 'RC', 'FIL', 'BONIFACIO ST.', 'BALIBAGO', '2302', '', '09175552026', NULL, '19-200015838-2', '', '2021-03-03 00:00:00'),
    ('100222', 'RAMOS', 'AIZA', 'BAUTISTA', 'F', '1992-04-22 00:00:00', 'M', 'INC', 'FIL', 'LUNA ST.', 'POBLACION', '2303', '(045) 982-1111', '09175553039', NULL, '19-200023757-3', '', '2022-04-03 00:00:00'),
    ('100229', 'MENDOZA', 'RODEL', 'GARCIA', 'M', '1984-09-01 00:00:00', 'M', 'AGL', 'FIL', 'MCARTHUR HIGHWAY', 'SAN SEBASTIAN', '2304', '', NULL, NULL, '19-200031676-4', '', '2023-05-03 00:00:00'),
    ('100236', 'SANTOS', 'NORMA', 'MANALO', 'F', '1981-02-08 00:00:00', 'M', 'RC', 'FIL', 'ROMULO BLVD.', 'SAN ISIDRO', '2305', '', '09175555065', NULL, NULL, '', '2024-06-03 00:00:00'),
    ('100243', 'FLORES', 'ROLANDO', 'DIZON', 'M', '1973-07-15 00:00:00', 'M', 'BAP', 'FIL', 'F. TANEDO ST.', 'STO. CRISTO', '2306', '(045) 982-1222', '09175556078', NULL, '19-200047514-6', '', '2025-07-03 00:00:00'),
    ('100250', 'GONZALES', 'ANA', 'SALAZAR', 'F', '1966-12-22 00:00:00', 'M', 'RC', 'FIL', 'ZAMORA ST.', 'SAN JOSE', '2307', '', '09175557091', 'SC-TAR-020007', '19-200055433-7', '', '2019-08-03 00:00:00'),
    ('100257', 'BAUTISTA', 'RICARDO', 'TAN', 'M', '1960-05-01 00:00:00', 'M', 'RC', 'FIL', 'PUROK 3', 'MALIWALO', '2315', '', NULL, 'SC-TAR-020008', '19-200063352-8', '', '2020-09-03 00:00:00'),
    ('100264', 'VILLANUEVA', 'MARICEL', 'LIM', 'F', '1955-10-08 00:00:00', 'W', 'RC', 'FIL', 'PUROK 5', 'CUT-CUT', '2000', '(045) 982-1333', '09175559117', 'SC-TAR-020009', '19-200071271-9', '', '2021-10-03 00:00:00'),
    ('100271', 'FERNANDEZ', 'ERNESTO', 'OCAMPO', 'M', '1954-03-15 00:00:00', 'W', 'INC', 'FIL', 'BLK 4 LOT 12 VILLA SOLEDAD', 'SAN NICOLAS', '2009', '', '09175560130', 'SC-TAR-020010', NULL, '', '2022-11-03 00:00:00'),
    ('100278', 'CRUZ', 'CORAZON', 'PINEDA', 'F', '1944-08-22 00:00:00', 'W', 'AGL', 'FIL', '#23 ACACIA ST.', 'MATATALAIB', '2100', '', '09175561143', 'SC-TAR-020011', '19-200087109-1', '', '2023-12-03 00:00:00'),
    ('100285', 'DE GUZMAN', 'REYNALDO', 'SANTOS', 'M', '2016-01-01 00:00:00', 'S', 'RC', 'FIL', 'RIZAL ST.', 'SAN VICENTE', '3100', '(045) 982-1444', NULL, NULL, '19-200095028-2', '', '2024-01-03 00:00:00'),
    ('100292', 'LOPEZ', 'LUZVIMINDA', 'REYES', 'F', '2008-06-08 00:00:00', 'S', 'BAP', 'FIL', 'MABINI ST.', 'SAN RAFAEL', '2400', '', '09175563169', NULL, '19-200102947-3', '', '2025-02-03 00:00:00'),
    ('100299', 'PEREZ', 'ANTONIO', 'CRUZ', 'M', '1998-11-15 00:00:00', 'M', 'RC', 'FIL', 'BONIFACIO ST.', 'BALIBAGO', '1100', '', '09175564182', NULL, '19-200110866-4', '', '2019-03-03 00:00:00'),
    ('100306', 'CASTILLO', 'MA. TERESA', 'BAUTISTA', 'F', '1995-04-22 00:00:00', 'M', 'RC', 'FIL', 'LUNA ST.', 'POBLACION', '2300', '(045) 982-1555', '09175565195', NULL, NULL, '', '2020-04-03 00:00:00'),
    ('100313', 'FRANCISCO', 'JOHN PAUL', 'GARCIA', 'M', '1987-09-01 00:00:00', 'M', 'RC', 'FIL', 'MCARTHUR HIGHWAY', 'SAN SEBASTIAN', '2301', '', NULL, NULL, '19-200126704-6', '', '2021-05-03 00:00:00'),
    ('100320', 'RIVERA', 'MARY GRACE', 'MANALO', 'F', '1979-02-08 00:00:00', 'M', 'INC', 'CHI', 'ROMULO BLVD.', 'SAN ISIDRO', '2302', '', '09175567221', NULL, '19-200134623-7', '', '2022-06-03 00:00:00'),
    ('100327', 'AQUINO', 'CARLO', 'DIZON', 'M', '1971-07-15 00:00:00', 'M', 'AGL', 'FIL', 'F. TANEDO ST.', 'STO. CRISTO', '2303', '(045) 982-1666', '09175568234', NULL, '19-200142542-8', '', '2023-07-03 00:00:00'),
    ('100334', 'CASTRO', 'RICHELLE', 'SALAZAR', 'F', '1964-12-22 00:00:00', 'M', 'RC', 'FIL', 'ZAMORA ST.', 'SAN JOSE', '2304', '', '09175569247', 'SC-TAR-020019', '19-200150461-9', '', '2024-08-03 00:00:00'),
    ('100341', 'SANCHEZ', 'JOSE', 'TAN', 'M', '1963-05-01 00:00:00', 'M', 'BAP', 'FIL', 'PUROK 3', 'MALIWALO', '2305', '', NULL, 'SC-TAR-020020', NULL, '', '2025-09-03 00:00:00'),
    ('100348', 'TORRES', 'CRISTINA', 'LIM', 'F', '1958-10-08 00:00:00', 'M', 'RC', 'FIL', 'PUROK 5', 'CUT-CUT', '2306', '(045) 982-1777', '09175571273', 'SC-TAR-020021', '19-200166299-1', '', '2019-10-03 00:00:00'),
    ('100355', 'DE LEON', 'ROBERTO', 'OCAMPO', 'M', '1952-03-15 00:00:00', 'W', 'RC', 'FIL', 'BLK 4 LOT 12 VILLA SOLEDAD', 'SAN NICOLAS', '2307', '', '09175572286', 'SC-TAR-020022', '19-200174218-2', '', '2020-11-03 00:00:00'),
    ('100362', 'DOMINGO', 'AIZA', 'PINEDA', 'F', '1942-08-22 00:00:00', 'W', 'RC', 'FIL', '#23 ACACIA ST.', 'MATATALAIB', '2315', '', '09175573299', 'SC-TAR-020023', '19-200182137-3', '', '2021-12-03 00:00:00'),
    ('100369', 'MARTINEZ', 'RODEL', 'SANTOS', 'M', '2014-01-01 00:00:00', 'S', 'INC', 'FIL', 'RIZAL ST.', 'SAN VICENTE', '2000', '(045) 982-1888', NULL, NULL, '19-200190056-4', '', '2022-01-03 00:00:00'),
    ('100376', 'RODRIGUEZ', 'NORMA', 'REYES', 'F', '2011-06-08 00:00:00', 'S', 'AGL', 'FIL', 'MABINI ST.', 'SAN RAFAEL', '2009', '', '09175575325', NULL, NULL, '', '2023-02-03 00:00:00'),
    ('100383', 'SANTIAGO', 'ROLANDO', 'CRUZ', 'M', '2001-11-15 00:00:00', 'M', 'RC', 'FIL', 'BONIFACIO ST.', 'BALIBAGO', '2100', '', '09175576338', NULL, '19-200205894-6', '', '2024-03-03 00:00:00'),
    ('100390', 'SORIANO', 'ANA', 'BAUTISTA', 'F', '1993-04-22 00:00:00', 'M', 'BAP', 'FIL', 'LUNA ST.', 'POBLACION', '3100', '(045) 982-1999', '09175577351', NULL, '19-200213813-7', '', '2025-04-03 00:00:00'),
    ('100397', 'DELOS SANTOS', 'RICARDO', 'GARCIA', 'M', '1985-09-01 00:00:00', 'M', 'RC', 'FIL', 'MCARTHUR HIGHWAY', 'SAN SEBASTIAN', '2400', '', NULL, NULL, '19-200221732-8', '', '2019-05-03 00:00:00'),
    ('100404', 'DIAZ', 'MARICEL', 'MANALO', 'F', '1977-02-08 00:00:00', 'M', 'RC', 'FIL', 'ROMULO BLVD.', 'SAN ISIDRO', '1100', '', '09175579377', NULL, '19-200229651-9', '', '2020-06-03 00:00:00'),
    ('100411', 'HERNANDEZ', 'ERNESTO', 'DIZON', 'M', '1974-07-15 00:00:00', 'M', 'RC', 'FIL', 'F. TANEDO ST.', 'STO. CRISTO', '2300', '(045) 982-2110', '09175580390', NULL, NULL, '', '2021-07-03 00:00:00'),
    ('100418', 'TOLENTINO', 'CORAZON', 'SALAZAR', 'F', '1967-12-22 00:00:00', 'M', 'INC', 'FIL', 'ZAMORA ST.', 'SAN JOSE', '2301', '', '09175581403', NULL, '19-200245489-1', '', '2022-08-03 00:00:00'),
    ('100425', 'VALDEZ', 'REYNALDO', 'TAN', 'M', '1961-05-01 00:00:00', 'M', 'AGL', 'FIL', 'PUROK 3', 'MALIWALO', '2302', '', NULL, 'SC-TAR-020032', '19-200253408-2', '', '2023-09-03 00:00:00'),
    ('100432', 'RAMIREZ', 'LUZVIMINDA', 'LIM', 'F', '1956-10-08 00:00:00', 'M', 'RC', 'FIL', 'PUROK 5', 'CUT-CUT', '2303', '(045) 982-2221', '09175583429', 'SC-TAR-020033', '19-200261327-3', '', '2024-10-03 00:00:00'),
    ('100439', 'MORALES', 'ANTONIO', 'OCAMPO', 'M', '1950-03-15 00:00:00', 'W', 'BAP', 'CHI', 'BLK 4 LOT 12 VILLA SOLEDAD', 'SAN NICOLAS', '2304', '', '09175584442', 'SC-TAR-020034', '19-200269246-4', '', '2025-11-03 00:00:00'),
    ('100446', 'MERCADO', 'MA. TERESA', 'PINEDA', 'F', '1945-08-22 00:00:00', 'W', 'RC', 'FIL', '#23 ACACIA ST.', 'MATATALAIB', '2305', '', '09175585455', 'SC-TAR-020035', NULL, '', '2019-12-03 00:00:00'),
    ('100453', 'AGUILAR', 'JOHN PAUL', 'SANTOS', 'M', '2017-01-01 00:00:00', 'S', 'RC', 'FIL', 'RIZAL ST.', 'SAN VICENTE', '2306', '(045) 982-2332', NULL, NULL, '19-200285084-6', '', '2020-01-03 00:00:00'),
    ('100460', 'NAVARRO', 'MARY GRACE', 'REYES', 'F', '2009-06-08 00:00:00', 'S', 'RC', 'FIL', 'MABINI ST.', 'SAN RAFAEL', '2307', '', '09175587481', NULL, '19-200293003-7', '', '2021-02-03 00:00:00'),
    ('100467', 'MANALO', 'CARLO', 'CRUZ', 'M', '1999-11-15 00:00:00', 'M', 'INC', 'FIL', 'BONIFACIO ST.', 'BALIBAGO', '2315', '', '09175588494', NULL, '19-200300922-8', '', '2022-03-03 00:00:00'),
    ('100474', 'GUTIERREZ', 'RICHELLE', 'BAUTISTA', 'F', '1991-04-22 00:00:00', 'M', 'AGL', 'FIL', 'LUNA ST.', 'POBLACION', '2000', '(045) 982-2443', '09175589507', NULL, '19-200308841-9', '', '2023-04-03 00:00:00'),
    ('100481', 'DIZON', 'JOSE', 'GARCIA', 'M', '1988-09-01 00:00:00', 'M', 'RC', 'FIL', 'MCARTHUR HIGHWAY', 'SAN SEBASTIAN', '2009', '', NULL, NULL, NULL, '', '2024-05-03 00:00:00'),
    ('100488', 'CUNANAN', 'CRISTINA', 'MANALO', 'F', '1980-02-08 00:00:00', 'M', 'BAP', 'FIL', 'ROMULO BLVD.', 'SAN ISIDRO', '2100', '', '09175591533', NULL, '19-200324679-1', '', '2025-06-03 00:00:00'),
    ('100495', 'MANGALINDAN', 'ROBERTO', 'DIZON', 'M', '1972-07-15 00:00:00', 'M', 'RC', 'FIL', 'F. TANEDO ST.', 'STO. CRISTO', '3100', '(045) 982-2554', '09175592546', NULL, '19-200332598-2', '', '2019-07-03 00:00:00'),
    ('100502', 'LACSON', 'AIZA', 'SALAZAR', 'F', '1965-12-22 00:00:00', 'M', 'RC', 'FIL', 'ZAMORA ST.', 'SAN JOSE', '2400', '', '09175593559', 'SC-TAR-020043', '19-200340517-3', '', '2020-08-03 00:00:00'),
    ('100509', 'YAP', 'RODEL', 'TAN', 'M', '1959-05-01 00:00:00', 'M', 'RC', 'FIL', 'PUROK 3', 'MALIWALO', '1100', '', NULL, 'SC-TAR-020044', '19-200348436-4', '', '2021-09-03 00:00:00'),
    ('100516', 'OCAMPO', 'NORMA', 'LIM', 'F', '1959-10-08 00:00:00', 'M', 'INC', 'FIL', 'PUROK 5', 'CUT-CUT', '2300', '(045) 982-2665', '09175595585', 'SC-TAR-020045', NULL, '', '2022-10-03 00:00:00'),
    ('100523', 'SALVADOR', 'ROLANDO', 'OCAMPO', 'M', '1953-03-15 00:00:00', 'W', 'AGL', 'FIL', 'BLK 4 LOT 12 VILLA SOLEDAD', 'SAN NICOLAS', '2301', '', '09175596598', 'SC-TAR-020046', '19-200364274-6', '', '2023-11-03 00:00:00'),
    ('100530', 'PANGILINAN', 'ANA', 'PINEDA', 'F', '1943-08-22 00:00:00', 'W', 'RC', 'FIL', '#23 ACACIA ST.', 'MATATALAIB', '2302', '', '09175597611', 'SC-TAR-020047', '19-200372193-7', '', '2024-12-03 00:00:00'),
    ('100537', 'DAVID', 'RICARDO', 'SANTOS', 'M', '2015-01-01 00:00:00', 'S', 'BAP', 'FIL', 'RIZAL ST.', 'SAN VICENTE', '2303', '(045) 982-2776', NULL, NULL, '19-200380112-8', '', '2025-01-03 00:00:00'),
    ('100544', 'SIBAL', 'MARICEL', 'REYES', 'F', '2007-06-08 00:00:00', 'S', 'RC', 'FIL', 'MABINI ST.', 'SAN RAFAEL', '2304', '', '09175599637', NULL, '19-200388031-9', '', '2019-02-03 00:00:00');

-- In-patient admissions: 14 open, 9 billed, 9 billed and discharged
INSERT INTO tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum, AttendingDoctor1, ServiceID, PatientClass, AdmittingClerk, BillingDate, BillingClerk, DcrDate, DischargeClerk, CreditLine, Remarks, ControlNum, isPHIC, IsSendSMS, cashbasis) VALUES
    ('260301', '100201', '2026-03-15 09:00:00', '101', '', '1001', 'MED', 'P', 'E1005', NULL, '', NULL, '', 0, '', NULL, 1, 0, 0),
    ('260302', '100208', '2026-03-14 08:00:00', '104', 'H0002', '1002', 'SUR', 'S', 'E1005', NULL, '', NULL, '', 50000, '', NULL, 0, 0, 0),
    ('260303', '100215', '2026-03-13 07:00:00', '107', '', '1003', 'OBG', 'H', 'E1005', NULL, '', NULL, '', 0, '', NULL, 0, 0, 0),
    ('260304', '100222', '2026-03-12 06:00:00', '110', '', '1004', 'PED', 'P', 'E1005', NULL, '', NULL, '', 0, '', NULL, 0, 0, 0),
    ('260305', '100229', '2026-03-11 05:00:00', '203', 'C0001', '1005', 'ORT', 'S', 'E1005', NULL, '', NULL, '', 50000, '', NULL, 0, 0, 0),
    ('260306', '100236', '2026-03-10 04:00:00', '206', '', '1006', 'ENT', 'H', 'E1005', NULL, '', NULL, '', 0, '', NULL, 1, 0, 0),
    ('260307', '100243', '2026-03-15 03:00:00', '301', '', '1007', 'MED', 'P', 'E1005', NULL, '', NULL, '', 0, '', NULL, 0, 0, 0),
    ('260308', '100250', '2026-03-14 02:00:00', '304', 'H0004', '1008', 'SUR', 'S', 'E1005', NULL, '', NULL, '', 50000, '', NULL, 0, 0, 0),
    ('260309', '100257', '2026-03-13 01:00:00', '307', '', '1009', 'OBG', 'H', 'E1005', NULL, '', NULL, '', 0, '', NULL, 0, 0, 0),
    ('260310', '100264', '2026-03-12 09:00:00', '310', '', '1010', 'PED', 'P', 'E1005', NULL, '', NULL, '', 0, '', NULL, 0, 0, 0),
    ('260311', '100271', '2026-03-11 08:00:00', '403', '', '1011', 'ORT', 'S', 'E1005', NULL, '', NULL, '', 0, '', NULL, 1, 0, 0),
    ('260312', '100278', '2026-03-10 07:00:00', '502', '', '1012', 'ENT', 'H', 'E1005', NULL, '', NULL, '', 0, '', NULL, 0, 0, 0),
    ('260313', '100285', '2026-03-15 06:00:00', 'ICU3', '', '1013', 'MED', 'P', 'E1005', NULL, '', NULL, '', 0, 'FOR CASH BASIS - NO DEPOSIT', NULL, 0, 0, 1),
    ('260314', '100292', '2026-03-14 05:00:00', '102', 'H0002', '1001', 'SUR', 'S', 'E1005', NULL, '', NULL, '', 50000, '', NULL, 0, 0, 0),
    ('260315', '100299', '2026-03-09 06:00:00', '105', '', '1015', 'OBG', 'H', 'E1005', '2026-03-15 08:00:00', 'E1002', NULL, '', 0, '', 'IPD202603000001', 0, 0, 0),
    ('260316', '100306', '2026-03-13 05:00:00', '108', '', '1001', 'PED', 'P', 'E1005', '2026-03-15 07:00:00', 'E1002', NULL, '', 0, '', NULL, 1, 0, 0),
    ('260317', '100313', '2026-03-12 04:00:00', '201', '', '1002', 'ORT', 'S', 'E1005', '2026-03-15 06:00:00', 'E1002', NULL, '', 0, '', 'IPD202603000002', 0, 0, 0),
    ('260318', '100320', '2026-03-11 03:00:00', '204', '', '1003', 'ENT', 'H', 'E1005', '2026-03-15 05:00:00', 'E1002', NULL, '', 0, '', NULL, 0, 0, 0),
    ('260319', '100327', '2026-03-10 02:00:00', '207', '', '1004', 'MED', 'P', 'E1005', '2026-03-15 04:00:00', 'E1002', NULL, '', 0, '', 'IPD202603000003', 0, 0, 0),
    ('260320', '100334', '2026-03-09 01:00:00', '302', 'H0004', '1005', 'SUR', 'S', 'E1005', '2026-03-15 03:00:00', 'E1002', NULL, '', 50000, '', NULL, 0, 0, 0),
    ('260321', '100341', '2026-03-13 00:00:00', '305', '', '1006', 'OBG', 'H', 'E1005', '2026-03-15 02:00:00', 'E1002', NULL, '', 0, '', 'IPD202603000004', 1, 0, 0),
    ('260322', '100348', '2026-03-12 06:00:00', '308', '', '1007', 'PED', 'P', 'E1005', '2026-03-15 08:00:00', 'E1002', NULL, '', 0, '', NULL, 0, 0, 0),
    ('260323', '100355', '2026-03-11 05:00:00', '401', 'C0003', '1008', 'ORT', 'S', 'E1005', '2026-03-15 07:00:00', 'E1002', NULL, '', 50000, '', 'IPD202603000005', 0, 0, 0),
    ('260324', '100362', '2026-02-11 08:00:00', '404', '', '1009', 'ENT', 'H', 'E1005', '2026-02-16 10:00:00', 'E1002', '2026-02-16 13:00:00', 'E1002', 0, '', NULL, 0, 1, 0),
    ('260325', '100369', '2026-02-09 07:00:00', 'ICU1', '', '1010', 'MED', 'P', 'E1005', '2026-02-15 09:00:00', 'E1002', '2026-02-15 12:00:00', 'E1002', 0, '', 'IPD202602000006', 0, 0, 0),
    ('260326', '100376', '2026-02-12 06:00:00', 'ICU4', 'H0002', '1011', 'SUR', 'S', 'E1005', '2026-02-14 08:00:00', 'E1002', '2026-02-14 11:00:00', 'E1002', 50000, '', NULL, 1, 1, 0),
    ('260327', '100383', '2026-02-10 05:00:00', '103', '', '1012', 'OBG', 'H', 'E1005', '2026-02-13 07:00:00', 'E1002', '2026-02-13 10:00:00', 'E1002', 0, '', 'IPD202602000007', 0, 1, 0),
    ('260328', '100390', '2026-02-08 04:00:00', '106', '', '1013', 'PED', 'P', 'E1005', '2026-02-12 06:00:00', 'E1002', '2026-02-12 09:00:00', 'E1002', 0, '', NULL, 0, 1, 0),
    ('260329', '100397', '2026-02-06 03:00:00', '109', '', '1001', 'ORT', 'S', 'E1005', '2026-02-11 05:00:00', 'E1002', '2026-02-11 08:00:00', 'E1002', 0, '', 'IPD202602000008', 0, 0, 0),
    ('260330', '100404', '2026-02-04 02:00:00', '202', '', '1015', 'ENT', 'H', 'E1005', '2026-02-10 04:00:00', 'E1002', '2026-02-10 07:00:00', 'E1002', 0, '', NULL, 0, 1, 0),
    ('260331', '100411', '2026-02-07 01:00:00', '205', '', '1001', 'MED', 'P', 'E1005', '2026-02-09 03:00:00', 'E1002', '2026-02-09 06:00:00', 'E1002', 0, '', 'IPD202602000009', 1, 1, 0),
    ('260332', '100418', '2026-02-05 00:00:00', '208', 'H0004', '1002', 'SUR', 'S', 'E1005', '2026-02-08 02:00:00', 'E1002', '2026-02-08 05:00:00', 'E1002', 50000, '', NULL, 0, 1, 0);

-- Departments that serve two open stays on cash only
UPDATE tbPatient SET Okeyph = 0, okeylab = 0 WHERE IDNum = '260313';
UPDATE tbPatient SET okeylab = 0, okeyxray = 0 WHERE IDNum = '260305';
INSERT INTO tbPatient2 (IDNum, PackageID, VIP, SeniorCitizen, PWD, PHICMemberType) VALUES
    ('260301', NULL, 0, 0, 0, NULL),
    ('260302', NULL, 0, 0, 0, 'M'),
    ('260303', NULL, 0, 0, 0, 'M'),
    ('260304', NULL, 0, 0, 0, 'M'),
    ('260305', NULL, 0, 0, 0, 'M'),
    ('260306', 'PKG001', 0, 0, 0, NULL),
    ('260307', NULL, 0, 0, 0, 'M'),
    ('260308', NULL, 0, 1, 0, 'M'),
    ('260309', NULL, 1, 1, 0, 'M'),
    ('260310', NULL, 0, 1, 0, 'M'),
    ('260311', NULL, 0, 1, 0, NULL),
    ('260312', NULL, 0, 1, 0, 'M'),
    ('260313', NULL, 0, 0, 0, 'M'),
    ('260314', NULL, 0, 0, 0, 'M'),
    ('260315', NULL, 0, 0, 0, 'M'),
    ('260316', NULL, 0, 0, 0, NULL),
    ('260317', 'PKG003', 0, 0, 0, 'M'),
    ('260318', NULL, 0, 0, 0, 'M'),
    ('260319', NULL, 0, 0, 0, 'M'),
    ('260320', NULL, 0, 1, 0, 'M'),
    ('260321', NULL, 0, 1, 1, NULL),
    ('260322', NULL, 0, 1, 0, 'M'),
    ('260323', NULL, 0, 1, 0, 'M'),
    ('260324', NULL, 0, 1, 0, 'M'),
    ('260325', NULL, 0, 0, 0, 'M'),
    ('260326', NULL, 0, 0, 0, NULL),
    ('260327', NULL, 0, 0, 0, 'M'),
    ('260328', NULL, 0, 0, 0, 'M'),
    ('260329', NULL, 0, 0, 0, 'M'),
    ('260330', NULL, 0, 0, 0, 'M'),
    ('260331', NULL, 0, 0, 0, NULL),
    ('260332', NULL, 0, 0, 0, 'M');

-- Room transfers
INSERT INTO tbAdmRoomTransfer (IDNum, HospNum, OldRoomID, NewRoomID, TransferDate, UserID) VALUES
    ('260303', '100215', '208', '107', '2026-03-14 11:00:00', 'N2001'),
    ('260310', '100264', '204', '310', '2026-03-13 13:00:00', 'N2001'),
    ('260316', '100306', '105', '108', '2026-03-14 09:00:00', 'N2001');

-- Out-patient visits: 12 open, 18 billed (13 of them gone home); two consolidated into an admission
INSERT INTO tbOutPatient (IDNum, HospNum, AdmDate, AccountNum, DoctorID, ServiceID, IsER, BillingDate, DcrDate, BillingClerk, CreditLine, isPHIC, SeniorCitizen, PackageID, AdmNum, ControlNum) VALUES
    ('260401B', '100341', '2026-03-16 07:00:00', 'H0001', '1004', 'MED', 0, NULL, NULL, '', 5000, 0, 1, NULL, NULL, NULL),
    ('260402B', '100362', '2026-03-15 06:00:00', '', '1005', 'MED', 1, NULL, NULL, '', NULL, 0, 1, NULL, NULL, NULL),
    ('260403B', '100383', '2026-03-14 05:00:00', '', '1006', 'MED', 0, NULL, NULL, '', NULL, 0, 0, NULL, NULL, NULL),
    ('260404B', '100404', '2026-03-13 04:00:00', '', '1007', 'MED', 0, NULL, NULL, '', NULL, 0, 0, NULL, NULL, NULL),
    ('260405B', '100425', '2026-03-12 03:00:00', '', '1008', 'MED', 0, NULL, NULL, '', NULL, 0, 1, NULL, NULL, NULL),
    ('260406B', '100446', '2026-03-11 02:00:00', 'H0002', '1009', 'MED', 1, NULL, NULL, '', 5000, 0, 1, NULL, NULL, NULL),
    ('260407B', '100467', '2026-03-10 07:00:00', '', '1010', 'MED', 0, NULL, NULL, '', NULL, 0, 0, 'PKG004', NULL, NULL),
    ('260408B', '100488', '2026-03-09 06:00:00', '', '1011', 'MED', 0, NULL, NULL, '', NULL, 0, 0, NULL, NULL, NULL),
    ('260409B', '100509', '2026-03-08 05:00:00', '', '1012', 'MED', 0, NULL, NULL, '', NULL, 0, 1, NULL, NULL, NULL),
    ('260410B', '100530', '2026-03-07 04:00:00', '', '1013', 'MED', 1, NULL, NULL, '', NULL, 0, 1, NULL, NULL, NULL),
    ('260411B', '100201', '2026-03-16 03:00:00', 'H0003', '1014', 'MED', 0, NULL, NULL, '', 5000, 0, 0, NULL, NULL, NULL),
    ('260412B', '100222', '2026-03-15 02:00:00', '', '1015', 'MED', 0, NULL, NULL, '', NULL, 0, 0, NULL, NULL, NULL),
    ('260413B', '100243', '2026-03-14 07:00:00', '', '1001', 'MED', 0, '2026-03-14 10:00:00', NULL, 'E1002', NULL, 0, 0, NULL, NULL, 'OPD202603000012'),
    ('260414B', '100292', '2026-03-13 06:00:00', '', '1002', 'MED', 1, '2026-03-13 09:00:00', NULL, 'E1002', NULL, 0, 0, NULL, '260314', NULL),
    ('260415B', '100285', '2026-03-12 05:00:00', '', '1003', 'MED', 0, '2026-03-12 08:00:00', NULL, 'E1002', NULL, 0, 0, NULL, NULL, NULL),
    ('260416B', '100306', '2026-03-11 04:00:00', 'H0004', '1004', 'MED', 0, '2026-03-11 07:00:00', NULL, 'E1002', 5000, 0, 0, NULL, NULL, 'OPD202603000015'),
    ('260417B', '100327', '2026-03-10 03:00:00', '', '1005', 'MED', 0, '2026-03-10 06:00:00', '2026-03-10 06:30:00', 'E1002', NULL, 0, 0, NULL, NULL, NULL),
    ('260418B', '100348', '2026-03-09 02:00:00', '', '1006', 'MED', 1, '2026-03-09 05:00:00', '2026-03-09 05:30:00', 'E1002', NULL, 0, 1, NULL, NULL, NULL),
    ('260419B', '100369', '2026-03-08 07:00:00', '', '1007', 'MED', 0, '2026-03-08 10:00:00', '2026-03-08 10:30:00', 'E1002', NULL, 0, 0, NULL, NULL, 'OPD202603000018'),
    ('260420B', '100390', '2026-03-07 06:00:00', '', '1008', 'MED', 0, '2026-03-07 09:00:00', '2026-03-07 09:30:00', 'E1002', NULL, 0, 0, NULL, NULL, NULL),
    ('260421B', '100411', '2026-03-16 05:00:00', 'H0001', '1009', 'MED', 0, '2026-03-16 08:00:00', '2026-03-16 08:30:00', 'E1002', 5000, 0, 0, NULL, NULL, NULL),
    ('260422B', '100432', '2026-03-15 04:00:00', '', '1010', 'MED', 1, '2026-03-15 07:00:00', '2026-03-15 07:30:00', 'E1002', NULL, 0, 1, NULL, NULL, 'OPD202603000021'),
    ('260423B', '100453', '2026-03-14 03:00:00', '', '1011', 'MED', 0, '2026-03-14 06:00:00', '2026-03-14 06:30:00', 'E1002', NULL, 0, 0, NULL, NULL, NULL),
    ('260424B', '100474', '2026-03-13 02:00:00', '', '1012', 'MED', 0, '2026-03-13 05:00:00', '2026-03-13 05:30:00', 'E1002', NULL, 0, 0, NULL, NULL, NULL),
    ('260425B', '100495', '2026-03-12 07:00:00', '', '1013', 'MED', 0, '2026-03-12 10:00:00', '2026-03-12 10:30:00', 'E1002', NULL, 0, 0, NULL, NULL, 'OPD202603000024'),
    ('260426B', '100516', '2026-03-11 06:00:00', 'H0002', '1014', 'MED', 1, '2026-03-11 09:00:00', '2026-03-11 09:30:00', 'E1002', 5000, 0, 1, NULL, NULL, NULL),
    ('260427B', '100537', '2026-03-10 05:00:00', '', '1015', 'MED', 0, '2026-03-10 08:00:00', '2026-03-10 08:30:00', 'E1002', NULL, 0, 0, NULL, NULL, NULL),
    ('260428B', '100292', '2026-03-09 04:00:00', '', '1001', 'MED', 0, '2026-03-09 07:00:00', NULL, 'E1002', NULL, 0, 0, NULL, '260314', 'OPD202603000027'),
    ('260429B', '100229', '2026-03-08 03:00:00', '', '1002', 'MED', 0, '2026-03-08 06:00:00', '2026-03-08 06:30:00', 'E1002', NULL, 0, 0, NULL, NULL, NULL),
    ('260430B', '100250', '2026-03-07 02:00:00', '', '1003', 'MED', 1, '2026-03-07 05:00:00', '2026-03-07 05:30:00', 'E1002', NULL, 0, 1, NULL, NULL, NULL);

-- Loyalty cards
INSERT INTO tbCardMaster (HospNum, CardNumber, IssueDate, Status) VALUES
    ('100201', '100201', '2024-06-01 00:00:00', 'A'),
    ('100229', '100229', '2024-06-01 00:00:00', 'A'),
    ('100264', '100264', '2024-06-01 00:00:00', 'A'),
    ('100348', '100348', '2024-06-01 00:00:00', 'A');

-- Control-number counters
INSERT INTO PxControlNum (IPD, OPD) VALUES
    (9, 27);

-- Written by hand from here on; scripts/make_demo_sql.py keeps these rows.

-- Accounts: the guarantor of a stay and the family, employer and contact of its patient.
UPDATE tbPatient SET GuarantorName = 'MENDOZA, LIZA GARCIA', GuarantorAddress = 'MCARTHUR HIGHWAY, SAN SEBASTIAN, LA PAZ',
       GuarantorTelNumber = '09175550229', GuarantorEmployer = 'SAN MIGUEL CORPORATION'
 WHERE IDNum = '260305';
UPDATE tbMaster SET SSSGSIS = '33-1234567-8', BarangayCaptain = 'HON. PEDRO SANTOS', Occupation = 'MACHINIST',
       SpouseName = 'MENDOZA, LIZA GARCIA', SpouseAddress = 'MCARTHUR HIGHWAY, SAN SEBASTIAN, LA PAZ', SpouseTelNumber = '09175550229',
       FatherName = 'MENDOZA, ERNESTO', FatherAddress = 'SAN SEBASTIAN, LA PAZ', FatherTelNumber = '',
       MotherName = 'GARCIA, ROSARIO', MotherAddress = 'SAN SEBASTIAN, LA PAZ', MotherTelNumber = '',
       EmployerName = 'SAN MIGUEL CORPORATION', EmployerAddress = 'TARLAC CITY', EmployerTelNumber = '(045) 982-2000',
       ContactName = 'MENDOZA, LIZA GARCIA', ContactAddress = 'MCARTHUR HIGHWAY, SAN SEBASTIAN, LA PAZ',
       ContactTelNumber = '09175550229', ContactRelationship = 'WIFE'
 WHERE HospNum = '100229';
UPDATE tbOutPatient SET GuarantorName = 'DELA CRUZ, MARIA SANTOS', GuarantorAddress = 'RIZAL ST., SAN VICENTE, TARLAC CITY',
       GuarantorTelNum = '(045) 982-1000', GuarantorEmployer = 'DEPED DIVISION OF TARLAC', EmployerAddress = 'TARLAC CITY'
 WHERE IDNum = '260411B';

-- Out-patient screen: an open HMO visit with three doctors, a credit line and PHIC excluded; an open
-- visit with a pending request among finished ones; a billed visit with an OPD number.
INSERT INTO tbOutPatient (IDNum, HospNum, AdmDate, AccountNum, DoctorID, DoctorID2, DoctorID3, ServiceID, IsER, BillingDate, DcrDate, BillingClerk, CreditLine, isPHIC, SeniorCitizen, PackageID, AdmNum, ControlNum) VALUES
    ('260450B', '100201', '2026-03-16 07:05:00', 'H0001', '1001', '1002', '', 'MED', 0, NULL, NULL, '', 1234.5, 1, 0, NULL, NULL, NULL),
    ('260451B', '100292', '2026-03-16 08:15:00', 'C0001', '1003', '', '', 'MED', 1, NULL, NULL, '', NULL, 0, 0, NULL, NULL, NULL),
    ('260452B', '100229', '2026-03-15 13:30:00', '', '1004', '', '', 'MED', 0, '2026-03-15 16:45:00', '2026-03-15 16:00:00', 'E1002', NULL, 0, 0, NULL, NULL, 'OPD202603000030');

-- Account reports: the account-settings history of admission 260315 (cash basis set, then the
-- pharmacy and laboratory closed).
INSERT INTO tbPatientAccountHistory (IDNum, Kind, ChangeDate, CashBasis, ClosedCentres, CreditLine, Remarks) VALUES
    ('260315', 'B', '2026-03-14 09:30:00', 1, '', 20000, 'CASH BASIS UNTIL THE LOA ARRIVES'),
    ('260315', 'C', '2026-03-15 10:15:00', 1, 'PH LAB', 20000, 'PHARMACY AND LABORATORY CLOSED');

-- notices: credit lines passed by the bill of two open admissions (one on cash basis) and a billed one
UPDATE tbPatient SET CreditLine = 10000, cashbasis = 1 WHERE IDNum = '260307';
UPDATE tbPatient SET CreditLine = 20000 WHERE IDNum = '260309';
UPDATE tbPatient SET CreditLine = 15000 WHERE IDNum = '260322';

-- accounts: a loyalty card whose points add up to exactly 0, a card whose holder has no master record,
-- a patient blocklisted (the status written in lower case) and one without a zip code
UPDATE tbMaster SET PatientStatus = 'b' WHERE HospNum = '100243';
UPDATE tbMaster SET ZipCode = '' WHERE HospNum = '100481';
INSERT INTO tbCardMaster (HospNum, CardNumber, IssueDate, Status) VALUES
    ('100439', '100439', '2025-01-15 00:00:00', 'A'),
    ('109990', '109990', '2025-02-01 00:00:00', 'A');

-- discounts: an open visit of a senior citizen with one pharmacy line
INSERT INTO tbOutPatient (IDNum, HospNum, AdmDate, AccountNum, DoctorID, ServiceID, IsER, BillingDate, DcrDate, BillingClerk, CreditLine, isPHIC, SeniorCitizen, PackageID, AdmNum, ControlNum) VALUES
    ('260460B', '100362', '2026-03-16 09:00:00', '', '1005', 'MED', 0, NULL, NULL, '', NULL, 0, 1, NULL, NULL, NULL);
