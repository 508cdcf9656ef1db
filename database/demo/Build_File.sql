-- Demo data of the Build_File database: code tables of St. Raphael Medical Center
-- Written by scripts/make_demo_sql.py.


-- Revenue codes
INSERT OR REPLACE INTO tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP, WithItems, SearchInventory, LocationID, ACode, ARCode, ARAdjustCode, IsVATable) VALUES
    ('RB', 'ROOM AND BOARD', 'D', 'H', 'N', 0, NULL, '4010', '1100', '1190', 1),
    ('PH', 'PHARMACY', 'D', 'H', 'Y', 1, 'PH', '4020', '1100', '1190', 1),
    ('CS', 'CENTRAL SUPPLY', 'D', 'H', 'Y', 1, 'CS', '4030', '1100', '1190', 1),
    ('LB', 'LABORATORY', 'D', 'H', 'Y', 0, 'LB', '4040', '1100', '1190', 1),
    ('XR', 'X-RAY', 'D', 'H', 'Y', 0, 'XR', '4050', '1100', '1190', 1),
    ('US', 'ULTRASOUND', 'D', 'H', 'Y', 0, 'US', '4060', '1100', '1190', 1),
    ('CT', 'CT SCAN', 'D', 'H', 'Y', 0, 'CT', '4070', '1100', '1190', 1),
    ('HS', 'HEART STATION', 'D', 'H', 'Y', 0, 'HS', '4080', '1100', '1190', 1),
    ('EL', 'ECG', 'D', 'H', 'Y', 0, 'EL', '4081', '1100', '1190', 1),
    ('PT', 'REHABILITATION MEDICINE', 'D', 'H', 'Y', 0, 'PT', '4090', '1100', '1190', 1),
    ('NU', 'NUCLEAR MEDICINE', 'D', 'H', 'Y', 0, 'NU', '4100', '1100', '1190', 1),
    ('PA', 'PULMONARY', 'D', 'H', 'Y', 0, 'PA', '4110', '1100', '1190', 1),
    ('AU', 'AUDIOMETRY', 'D', 'H', 'Y', 0, 'AU', '4120', '1100', '1190', 1),
    ('OR', 'OPERATING ROOM', 'D', 'H', 'Y', 0, 'OR', '4130', '1100', '1190', 1),
    ('DR', 'DELIVERY ROOM', 'D', 'H', 'Y', 0, 'DR', '4140', '1100', '1190', 1),
    ('ER', 'EMERGENCY ROOM', 'D', 'H', 'Y', 0, 'ER', '4150', '1100', '1190', 1),
    ('OX', 'OXYGEN', 'D', 'H', 'N', 0, NULL, '4160', '1100', '1190', 1),
    ('MS', 'MISCELLANEOUS', 'D', 'H', 'Y', 0, 'MS', '4190', '1100', '1190', 1),
    ('MD', 'PROFESSIONAL FEE', 'P', 'F', 'N', 0, NULL, '2110', '1100', '1190', 1),
    ('AN', 'ANESTHESIOLOGIST FEE', 'P', 'F', 'N', 0, NULL, '2110', '1100', '1190', 1),
    ('SU', 'SURGEON FEE', 'P', 'F', 'N', 0, NULL, '2110', '1100', '1190', 1),
    ('OB', 'OBSTETRICIAN FEE', 'P', 'F', 'N', 0, NULL, '2110', '1100', '1190', 1),
    ('PD', 'PEDIATRICIAN FEE', 'P', 'F', 'N', 0, NULL, '2110', '1100', '1190', 1),
    ('RF', 'REFERRAL FEE', 'P', 'F', 'N', 0, NULL, '2110', '1100', '1190', 1),
    ('EE', 'ASSISTANT SURGEON FEE', 'P', 'F', 'N', 0, NULL, '2110', '1100', '1190', 1),
    ('EF', 'ER PHYSICIAN FEE', 'P', 'F', 'N', 0, NULL, '2110', '1100', '1190', 1),
    ('VT', 'VALUE-ADDED TAX', 'P', 'F', 'N', 0, NULL, '2120', '1100', '1190', 1),
    ('CF', 'SENIOR CITIZEN DISCOUNT', 'C', 'D', 'N', 0, NULL, '5010', '1100', '1190', 0),
    ('PW', 'PWD DISCOUNT', 'C', 'D', 'N', 0, NULL, '5020', '1100', '1190', 0),
    ('EM', 'EMPLOYEE DISCOUNT', 'C', 'D', 'N', 0, NULL, '5030', '1100', '1190', 0),
    ('PC', 'PHILHEALTH BENEFIT', 'C', 'D', 'N', 0, NULL, '1210', '1100', '1190', 0),
    ('HM', 'HMO / COMPANY SHARE', 'C', 'D', 'N', 0, NULL, '1220', '1100', '1190', 0),
    ('VR', 'LOYALTY CARD POINTS', 'C', 'D', 'N', 0, NULL, '5040', '1100', '1190', 0),
    ('DL', 'DOCTORS'' LOYALTY POINTS', 'C', 'D', 'N', 0, NULL, '5050', '1100', '1190', 0),
    ('PY', 'PAYMENT', 'C', 'S', 'N', 0, NULL, '1010', '1100', '1190', 0),
    ('PP', 'PAYMENT - PROFESSIONAL FEE', 'P', 'S', 'N', 0, NULL, '1010', '1100', '1190', 1),
    ('DP', 'DEPOSIT APPLIED', 'C', 'S', 'N', 0, NULL, '1020', '1100', '1190', 0),
    ('RV', 'REFUND', 'D', 'H', 'N', 0, NULL, '1030', '1100', '1190', 1);

-- Exams of the ancillary departments, priced per rate class A to H
INSERT INTO tbCoExam (RevenueID, ExamID, Description, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH) VALUES
    ('XR', 'XR001', 'CHEST PA', 350, 400, 455, 510, 560, 630, 525, 385),
    ('XR', 'XR002', 'CHEST PA/LATERAL', 550, 630, 715, 800, 880, 990, 825, 605),
    ('XR', 'XR003', 'SKULL APL', 600, 690, 780, 870, 960, 1080, 900, 660),
    ('XR', 'XR004', 'LUMBOSACRAL APL', 750, 860, 975, 1090, 1200, 1350, 1125, 825),
    ('XR', 'XR005', 'KUB / PLAIN ABDOMEN', 450, 520, 585, 650, 720, 810, 675, 495),
    ('XR', 'XR006', 'HAND APO', 400, 460, 520, 580, 640, 720, 600, 440),
    ('LB', 'LB001', 'COMPLETE BLOOD COUNT', 280, 320, 365, 405, 450, 505, 420, 310),
    ('LB', 'LB002', 'URINALYSIS', 120, 140, 155, 175, 190, 215, 180, 130),
    ('LB', 'LB003', 'FASTING BLOOD SUGAR', 150, 170, 195, 220, 240, 270, 225, 165),
    ('LB', 'LB004', 'CREATININE', 200, 230, 260, 290, 320, 360, 300, 220),
    ('LB', 'LB005', 'SGPT / ALT', 220, 255, 285, 320, 350, 395, 330, 240),
    ('LB', 'LB006', 'LIPID PROFILE', 850, 975, 1105, 1230, 1360, 1530, 1275, 935),
    ('LB', 'LB007', 'BLOOD TYPING', 150, 170, 195, 220, 240, 270, 225, 165),
    ('LB', 'LB008', 'SODIUM / POTASSIUM', 380, 435, 495, 550, 610, 685, 570, 420),
    ('LB', 'LB009', 'DENGUE NS1 ANTIGEN', 1200, 1380, 1560, 1740, 1920, 2160, 1800, 1320),
    ('LB', 'LB010', 'FECALYSIS', 100, 115, 130, 145, 160, 180, 150, 110),
    ('US', 'US001', 'WHOLE ABDOMEN ULTRASOUND', 2200, 2530, 2860, 3190, 3520, 3960, 3300, 2420),
    ('US', 'US002', 'PELVIC ULTRASOUND', 1200, 1380, 1560, 1740, 1920, 2160, 1800, 1320),
    ('US', 'US003', 'KUB ULTRASOUND', 1300, 1495, 1690, 1885, 2080, 2340, 1950, 1430),
    ('CT', 'CT001', 'CT SCAN PLAIN CRANIAL', 5500, 6325, 7150, 7975, 8800, 9900, 8250, 6050),
    ('CT', 'CT002', 'CT SCAN CHEST WITH CONTRAST', 9800, 11270, 12740, 14210, 15680, 17640, 14700, 10780),
    ('HS', 'HS001', '2D ECHO WITH DOPPLER', 3500, 4025, 4550, 5075, 5600, 6300, 5250, 3850),
    ('HS', 'HS002', 'TREADMILL STRESS TEST', 2800, 3220, 3640, 4060, 4480, 5040, 4200, 3080),
    ('EL', 'EL001', '12-LEAD ECG', 350, 400, 455, 510, 560, 630, 525, 385),
    ('PT', 'PT001', 'PHYSICAL THERAPY SESSION', 600, 690, 780, 870, 960, 1080, 900, 660),
    ('PT', 'PT002', 'ULTRASOUND THERAPY', 450, 520, 585, 650, 720, 810, 675, 495),
    ('NU', 'NU001', 'THYROID SCAN', 4500, 5175, 5850, 6525, 7200, 8100, 6750, 4950),
    ('PA', 'PA001', 'NEBULIZATION', 250, 290, 325, 360, 400, 450, 375, 275),
    ('PA', 'PA002', 'PULMONARY FUNCTION TEST', 1800, 2070, 2340, 2610, 2880, 3240, 2700, 1980),
    ('AU', 'AU001', 'PURE TONE AUDIOMETRY', 900, 1035, 1170, 1305, 1440, 1620, 1350, 990);

-- Other revenue items of each section
INSERT INTO tbCoOtherRevenue (RevenueID, ItemID, OtherRevenue, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH) VALUES
    ('PH', 'PH001', 'PARACETAMOL 500MG TAB', 5, 5, 5, 5, 10, 10, 10, 5),
    ('PH', 'PH002', 'CEFUROXIME 750MG VIAL', 450, 520, 585, 650, 720, 810, 675, 495),
    ('PH', 'PH003', 'OMEPRAZOLE 40MG VIAL', 380, 435, 495, 550, 610, 685, 570, 420),
    ('PH', 'PH004', 'D5LR 1L IV SOLUTION', 180, 205, 235, 260, 290, 325, 270, 200),
    ('PH', 'PH005', 'PNSS 1L IV SOLUTION', 170, 195, 220, 245, 270, 305, 255, 185),
    ('PH', 'PH006', 'AMOXICILLIN 500MG CAP', 10, 15, 15, 15, 20, 20, 20, 15),
    ('PH', 'PH007', 'KETOROLAC 30MG AMP', 120, 140, 155, 175, 190, 215, 180, 130),
    ('PH', 'PH008', 'METFORMIN 500MG TAB', 10, 10, 10, 10, 15, 15, 10, 10),
    ('PH', 'PH009', 'SALBUTAMOL NEBULE', 35, 40, 45, 50, 55, 65, 50, 40),
    ('PH', 'PH010', 'OXYTOCIN 10IU AMP', 95, 110, 125, 140, 150, 170, 140, 105),
    ('CS', 'CS001', 'IV CANNULA G22', 85, 100, 110, 125, 135, 155, 130, 95),
    ('CS', 'CS002', 'MACRO SET', 120, 140, 155, 175, 190, 215, 180, 130),
    ('CS', 'CS003', 'DISPOSABLE SYRINGE 3CC', 10, 15, 15, 15, 20, 20, 20, 15),
    ('CS', 'CS004', 'SURGICAL GLOVES (PAIR)', 45, 50, 60, 65, 70, 80, 70, 50),
    ('CS', 'CS005', 'FOLEY CATHETER FR16', 250, 290, 325, 360, 400, 450, 375, 275),
    ('CS', 'CS006', 'ADULT DIAPER', 35, 40, 45, 50, 55, 65, 50, 40),
    ('OR', 'OR001', 'OR USE - MAJOR', 8500, 9775, 11050, 12325, 13600, 15300, 12750, 9350),
    ('OR', 'OR002', 'OR USE - MINOR', 3500, 4025, 4550, 5075, 5600, 6300, 5250, 3850),
    ('OR', 'OR003', 'RECOVERY ROOM', 1500, 1725, 1950, 2175, 2400, 2700, 2250, 1650),
    ('DR', 'DR001', 'DELIVERY ROOM USE', 4500, 5175, 5850, 6525, 7200, 8100, 6750, 4950),
    ('DR', 'DR002', 'NEWBORN CARE', 1800, 2070, 2340, 2610, 2880, 3240, 2700, 1980),
    ('ER', 'ER001', 'ER FEE', 500, 575, 650, 725, 800, 900, 750, 550),
    ('ER', 'ER002', 'SUTURING', 800, 920, 1040, 1160, 1280, 1440, 1200, 880),
    ('OX', 'OX001', 'OXYGEN PER HOUR', 60, 70, 80, 85, 95, 110, 90, 65),
    ('MS', 'MS001', 'MEDICAL RECORDS FEE', 150, 170, 195, 220, 240, 270, 225, 165),
    ('MS', 'MS002', 'MEDICAL CERTIFICATE', 100, 115, 130, 145, 160, 180, 150, 110),
    ('MS', 'MS003', 'ADMISSION KIT', 350, 400, 455, 510, 560, 630, 525, 385);

-- Rooms
INSERT INTO tbCoAccomodation (AccomodationID, Accomodation) VALUES
    ('WRD', 'WARD'),
    ('SPV', 'SEMI-PRIVATE'),
    ('PRV', 'PRIVATE'),
    ('DLX', 'DELUXE PRIVATE'),
    ('STE', 'SUITE'),
    ('ICU', 'INTENSIVE CARE UNIT'),
    ('ISO', 'ISOLATION'),
    ('NUR', 'NURSERY');
INSERT INTO tbCoRoomClass (RoomClassID, Description) VALUES
    ('A', 'WARD'),
    ('B', 'SEMI-PRIVATE'),
    ('C', 'PRIVATE'),
    ('D', 'DELUXE'),
    ('E', 'SUITE'),
    ('F', 'ICU'),
    ('G', 'ISOLATION'),
    ('H', 'NURSERY');
INSERT INTO tbCoStation (StationID, Station) VALUES
    ('NS1', 'NURSE STATION 1 - WARDS'),
    ('NS2', 'NURSE STATION 2 - PRIVATE'),
    ('NS3', 'NURSE STATION 3 - SUITES'),
    ('ICU', 'ICU STATION'),
    ('NSY', 'NURSERY'),
    ('ERS', 'EMERGENCY ROOM');
INSERT INTO tbCoRoom (RoomID, AccomodationID, RoomClassID, StationID, RoomRate, Beds, SurgicalFee, AnesthesiologyFee) VALUES
    ('101', 'WRD', 'A', 'NS1', 1200, 6, 15000, 7500),
    ('102', 'WRD', 'A', 'NS1', 1200, 6, 15000, 7500),
    ('103', 'WRD', 'A', 'NS1', 1200, 6, 15000, 7500),
    ('104', 'WRD', 'A', 'NS1', 1200, 6, 15000, 7500),
    ('105', 'WRD', 'A', 'NS1', 1200, 6, 15000, 7500),
    ('106', 'WRD', 'A', 'NS1', 1200, 6, 15000, 7500),
    ('107', 'WRD', 'A', 'NS1', 1200, 6, 15000, 7500),
    ('108', 'WRD', 'A', 'NS1', 1200, 6, 15000, 7500),
    ('109', 'WRD', 'A', 'NS1', 1200, 6, 15000, 7500),
    ('110', 'WRD', 'A', 'NS1', 1200, 6, 15000, 7500),
    ('201', 'SPV', 'B', 'NS2', 2200, 2, 20000, 10000),
    ('202', 'SPV', 'B', 'NS2', 2200, 2, 20000, 10000),
    ('203', 'SPV', 'B', 'NS2', 2200, 2, 20000, 10000),
    ('204', 'SPV', 'B', 'NS2', 2200, 2, 20000, 10000),
    ('205', 'SPV', 'B', 'NS2', 2200, 2, 20000, 10000),
    ('206', 'SPV', 'B', 'NS2', 2200, 2, 20000, 10000),
    ('207', 'SPV', 'B', 'NS2', 2200, 2, 20000, 10000),
    ('208', 'SPV', 'B', 'NS2', 2200, 2, 20000, 10000),
    ('301', 'PRV', 'C', 'NS2', 3500, 1, 30000, 15000),
    ('302', 'PRV', 'C', 'NS2', 3500, 1, 30000, 15000),
    ('303', 'PRV', 'C', 'NS2', 3500, 1, 30000, 15000),
    ('304', 'PRV', 'C', 'NS2', 3500, 1, 30000, 15000),
    ('305', 'PRV', 'C', 'NS2', 3500, 1, 30000, 15000),
    ('306', 'PRV', 'C', 'NS2', 3500, 1, 30000, 15000),
    ('307', 'PRV', 'C', 'NS2', 3500, 1, 30000, 15000),
    ('308', 'PRV', 'C', 'NS2', 3500, 1, 30000, 15000),
    ('309', 'PRV', 'C', 'NS2', 3500, 1, 30000, 15000),
    ('310', 'PRV', 'C', 'NS2', 3500, 1, 30000, 15000),
    ('401', 'DLX', 'D', 'NS3', 5000, 1, 40000, 20000),
    ('402', 'DLX', 'D', 'NS3', 5000, 1, 40000, 20000),
    ('403', 'DLX', 'D', 'NS3', 5000, 1, 40000, 20000),
    ('404', 'DLX', 'D', 'NS3', 5000, 1, 40000, 20000),
    ('501', 'STE', 'E', 'NS3', 8500, 1, 50000, 25000),
    ('502', 'STE', 'E', 'NS3', 8500, 1, 50000, 25000),
    ('ICU1', 'ICU', 'F', 'ICU', 6500, 1, 35000, 17500),
    ('ICU2', 'ICU', 'F', 'ICU', 6500, 1, 35000, 17500),
    ('ICU3', 'ICU', 'F', 'ICU', 6500, 1, 35000, 17500),
    ('ICU4', 'ICU', 'F', 'ICU', 6500, 1, 35000, 17500),
    ('ISO1', 'ISO', 'G', 'NS1', 4000, 1, 30000, 15000),
    ('NUR1', 'NUR', 'H', 'NSY', 900, 8, 0, 0);
INSERT INTO tbCoService (ServiceID, Description) VALUES
    ('MED', 'INTERNAL MEDICINE'),
    ('SUR', 'SURGERY'),
    ('OBG', 'OBSTETRICS AND GYNECOLOGY'),
    ('PED', 'PEDIATRICS'),
    ('ORT', 'ORTHOPEDICS'),
    ('ENT', 'EAR, NOSE AND THROAT');

-- Zip codes, religions, nationalities, civil status
INSERT INTO tbCoAddress (ZipCode, Town, Province) VALUES
    ('2300', 'TARLAC CITY', 'TARLAC'),
    ('2301', 'CAPAS', 'TARLAC'),
    ('2302', 'CONCEPCION', 'TARLAC'),
    ('2303', 'GERONA', 'TARLAC'),
    ('2304', 'LA PAZ', 'TARLAC'),
    ('2305', 'PANIQUI', 'TARLAC'),
    ('2306', 'CAMILING', 'TARLAC'),
    ('2307', 'MONCADA', 'TARLAC'),
    ('2315', 'BAMBAN', 'TARLAC'),
    ('2000', 'CITY OF SAN FERNANDO', 'PAMPANGA'),
    ('2009', 'ANGELES CITY', 'PAMPANGA'),
    ('2100', 'BALANGA CITY', 'BATAAN'),
    ('3100', 'CABANATUAN CITY', 'NUEVA ECIJA'),
    ('2400', 'DAGUPAN CITY', 'PANGASINAN'),
    ('1100', 'QUEZON CITY', 'METRO MANILA'),
    ('9999', NULL, NULL);
INSERT INTO tbCoReligion (ReligionID, Religion) VALUES
    ('RC', 'ROMAN CATHOLIC'),
    ('INC', 'IGLESIA NI CRISTO'),
    ('AGL', 'AGLIPAYAN'),
    ('BAP', 'BAPTIST'),
    ('ISL', 'ISLAM'),
    ('SDA', 'SEVENTH-DAY ADVENTIST'),
    ('JW', 'JEHOVAH''S WITNESS'),
    ('OTH', 'OTHERS');
INSERT INTO tbCoNationality (NationalityID, Nationality) VALUES
    ('FIL', 'FILIPINO'),
    ('AME', 'AMERICAN'),
    ('CHI', 'CHINESE'),
    ('KOR', 'KOREAN'),
    ('JAP', 'JAPANESE');
INSERT INTO tbCoCivilStatus (CivilStatusID, CivilStatus) VALUES
    ('S', 'SINGLE'),
    ('M', 'MARRIED'),
    ('W', 'WIDOWED'),
    ('SP', 'SEPARATED');

-- Companies and HMOs (status 'A' active, 'I' inactive)
INSERT INTO tbCoBusinessClass (Code, Description) VALUES
    ('HMO', 'HEALTH MAINTENANCE ORGANIZATION'),
    ('GOV', 'GOVERNMENT AGENCY'),
    ('CORP', NULL);
INSERT INTO tbCoCompany (AccountNum, Company, Class, IsHMO, Status, Address, CreditLimit) VALUES
    ('H0001', 'MAXICARE HEALTHCARE CORPORATION', 'HMO', 1, 'A', 'METRO MANILA', 150000),
    ('H0002', 'INTELLICARE (ASALUS CORPORATION)', 'HMO', 1, 'A', 'METRO MANILA', 150000),
    ('H0003', 'MEDICARD PHILIPPINES, INC.', 'HMO', 1, 'A', 'METRO MANILA', 150000),
    ('H0004', 'PHILCARE (PHILHEALTHCARE, INC.)', 'HMO', 1, 'A', 'METRO MANILA', 150000),
    ('H0005', 'VALUCARE HEALTH SYSTEMS', 'HMO', 1, 'I', 'METRO MANILA', 150000),
    ('C0001', 'SAN MIGUEL CORPORATION', 'CORP', 0, 'A', 'TARLAC CITY', 50000),
    ('C0002', 'TARLAC ELECTRIC COOPERATIVE', 'CORP', 0, 'A', 'TARLAC CITY', 50000),
    ('C0003', 'DEPED DIVISION OF TARLAC', 'GOV', 0, 'A', 'TARLAC CITY', 50000),
    ('C0004', 'CENTRAL LUZON SUGAR MILLING CO.', NULL, 0, 'I', 'TARLAC CITY', 50000),
    ('C0005', 'ST. RAPHAEL MEDICAL CENTER EMPLOYEES', NULL, 0, 'A', 'TARLAC CITY', 50000);

-- Doctors and their bills
INSERT INTO tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Specialization, PHICAccreditation, Active) VALUES
    ('1001', 'REYES', 'ANTONIO', 'CRUZ', 'INTERNAL MEDICINE', '1102-1001-1', 1),
    ('1002', 'SANTOS', 'MARIA LOURDES', 'DELA PAZ', 'OBSTETRICS-GYNECOLOGY', '1102-1002-2', 1),
    ('1003', 'DELA CRUZ', 'JOSE MIGUEL', 'GARCIA', 'GENERAL SURGERY', '1102-1003-3', 1),
    ('1004', 'BAUTISTA', 'ROSARIO', 'MENDOZA', 'PEDIATRICS', '1102-1004-4', 1),
    ('1005', 'GONZALES', 'RAMON', 'AQUINO', 'ANESTHESIOLOGY', '1102-1005-5', 1),
    ('1006', 'VILLANUEVA', 'CARMELITA', 'SORIANO', 'CARDIOLOGY', '1102-1006-6', 1),
    ('1007', 'CASTILLO', 'EDUARDO', 'RAMOS', 'ORTHOPEDICS', '1102-1007-7', 1),
    ('1008', 'MERCADO', 'LIZA', 'TORRES', 'PULMONOLOGY', '1102-1008-8', 1),
    ('1009', 'NAVARRO', 'FERDINAND', 'LIM', 'UROLOGY', '1102-1009-9', 1),
    ('1010', 'PASCUAL', 'GRACE', 'OCAMPO', 'ENT', '1102-1010-0', 1),
    ('1011', 'SALAZAR', 'BENJAMIN', 'DIZON', 'INTERNAL MEDICINE', '1102-1011-1', 1),
    ('1012', 'AGUILAR', 'TERESITA', 'MANALO', 'NEPHROLOGY', '1102-1012-2', 1),
    ('1013', 'FERNANDEZ', 'ROMMEL', 'CUNANAN', 'EMERGENCY MEDICINE', '1102-1013-3', 1),
    ('1014', 'ROXAS', 'ANGELICA', 'YAP', 'DERMATOLOGY', '1102-1014-4', 0),
    ('1015', 'TAN', 'WILFREDO', 'SY', 'GASTROENTEROLOGY', '1102-1015-5', 1);
INSERT INTO tbCoDoctorBill (DoctorBillID, DoctorID, Description, Amount) VALUES
    (1, '1001', 'ADMISSION / DAILY VISITS', 5000),
    (2, '1001', 'CONSULTATION', 800),
    (3, '1001', 'PROCEDURE FEE', 15000),
    (4, '1002', 'ADMISSION / DAILY VISITS', 5000),
    (5, '1002', 'CONSULTATION', 800),
    (6, '1002', 'PROCEDURE FEE', 15000),
    (7, '1003', 'ADMISSION / DAILY VISITS', 5000),
    (8, '1003', 'CONSULTATION', 800),
    (9, '1003', 'PROCEDURE FEE', 15000),
    (10, '1004', 'ADMISSION / DAILY VISITS', 5000),
    (11, '1004', 'CONSULTATION', 800),
    (12, '1004', 'PROCEDURE FEE', 15000),
    (13, '1005', 'ADMISSION / DAILY VISITS', 5000),
    (14, '1005', 'CONSULTATION', 800),
    (15, '1005', 'PROCEDURE FEE', 15000),
    (16, '1006', 'ADMISSION / DAILY VISITS', 5000),
    (17, '1006', 'CONSULTATION', 800),
    (18, '1006', 'PROCEDURE FEE', 15000),
    (19, '1007', 'ADMISSION / DAILY VISITS', 5000),
    (20, '1007', 'CONSULTATION', 800),
    (21, '1007', 'PROCEDURE FEE', 15000),
    (22, '1008', 'ADMISSION / DAILY VISITS', 5000),
    (23, '1008', 'CONSULTATION', 800),
    (24, '1008', 'PROCEDURE FEE', 15000),
    (25, '1009', 'ADMISSION / DAILY VISITS', 5000),
    (26, '1009', 'CONSULTATION', 800),
    (27, '1009', 'PROCEDURE FEE', 15000),
    (28, '1010', 'ADMISSION / DAILY VISITS', 5000),
    (29, '1010', 'CONSULTATION', 800),
    (30, '1010', 'PROCEDURE FEE', 15000),
    (31, '1011', 'ADMISSION / DAILY VISITS', 5000),
    (32, '1011', 'CONSULTATION', 800),
    (33, '1011', 'PROCEDURE FEE', 15000),
    (34, '1012', 'ADMISSION / DAILY VISITS', 5000),
    (35, '1012', 'CONSULTATION', 800),
    (36, '1012', 'PROCEDURE FEE', 15000),
    (37, '1013', 'ADMISSION / DAILY VISITS', 5000),
    (38, '1013', 'CONSULTATION', 800),
    (39, '1013', 'PROCEDURE FEE', 15000),
    (40, '1014', 'ADMISSION / DAILY VISITS', 5000),
    (41, '1014', 'CONSULTATION', 800),
    (42, '1014', 'PROCEDURE FEE', 15000),
    (43, '1015', 'ADMISSION / DAILY VISITS', 5000),
    (44, '1015', 'CONSULTATION', 800),
    (45, '1015', 'PROCEDURE FEE', 15000);

-- Package deals
INSERT INTO tbCoAdmPackage (PackageID, Package, Gender, TotalGross, Active) VALUES
    ('PKG001', 'NORMAL SPONTANEOUS DELIVERY PACKAGE', 'F', 25000, 1),
    ('PKG002', 'CAESAREAN SECTION PACKAGE', 'F', 85000, 1),
    ('PKG003', 'APPENDECTOMY PACKAGE', '', 65000, 1),
    ('PKG004', 'EXECUTIVE CHECK-UP PACKAGE', '', 6500, 1),
    ('PKG005', 'CATARACT SURGERY PACKAGE (OLD RATE)', '', 45000, 0);
INSERT INTO tbCoAdmPackage_Items (PackageID, ItemNo, RevenueID, ItemID, Description, Quantity, Amount, TotalGross) VALUES
    ('PKG001', 1, 'DR', 'DR001', 'DELIVERY ROOM USE', 1, 4500, 25000),
    ('PKG001', 2, 'RB', '', 'ROOM AND BOARD (2 DAYS WARD)', 2, 1200, 25000),
    ('PKG001', 3, 'PH', 'PH010', 'OXYTOCIN 10IU AMP', 2, 95, 25000),
    ('PKG001', 4, 'LB', 'LB001', 'COMPLETE BLOOD COUNT', 1, 280, 25000),
    ('PKG001', 5, 'DR', 'DR002', 'NEWBORN CARE', 1, 1800, 25000),
    ('PKG001', 6, 'OB', '', 'OBSTETRICIAN FEE', 1, 12000, 25000),
    ('PKG002', 1, 'OR', 'OR001', 'OR USE - MAJOR', 1, 8500, 85000),
    ('PKG002', 2, 'RB', '', 'ROOM AND BOARD (4 DAYS PRIVATE)', 4, 3500, 85000),
    ('PKG002', 3, 'LB', 'LB001', 'COMPLETE BLOOD COUNT', 2, 280, 85000),
    ('PKG002', 4, 'PH', 'PH002', 'CEFUROXIME 750MG VIAL', 6, 450, 85000),
    ('PKG002', 5, 'SU', '', 'SURGEON FEE', 1, 35000, 85000),
    ('PKG002', 6, 'AN', '', 'ANESTHESIOLOGIST FEE', 1, 15000, 85000),
    ('PKG003', 1, 'OR', 'OR001', 'OR USE - MAJOR', 1, 8500, 65000),
    ('PKG003', 2, 'RB', '', 'ROOM AND BOARD (3 DAYS SEMI-PRIVATE)', 3, 2200, 65000),
    ('PKG003', 3, 'US', 'US001', 'WHOLE ABDOMEN ULTRASOUND', 1, 2200, 65000),
    ('PKG003', 4, 'SU', '', 'SURGEON FEE', 1, 30000, 65000),
    ('PKG003', 5, 'AN', '', 'ANESTHESIOLOGIST FEE', 1, 12000, 65000),
    ('PKG004', 1, 'LB', 'LB001', 'COMPLETE BLOOD COUNT', 1, 280, 6500),
    ('PKG004', 2, 'LB', 'LB006', 'LIPID PROFILE', 1, 850, 6500),
    ('PKG004', 3, 'LB', 'LB003', 'FASTING BLOOD SUGAR', 1, 150, 6500),
    ('PKG004', 4, 'XR', 'XR001', 'CHEST PA', 1, 350, 6500),
    ('PKG004', 5, 'EL', 'EL001', '12-LEAD ECG', 1, 350, 6500),
    ('PKG004', 6, 'MD', '', 'CONSULTATION', 1, 800, 6500);

-- Discount kinds and rates
INSERT OR REPLACE INTO tbCoDiscountType (DiscountType, Description) VALUES
    ('CF', 'SENIOR CITIZEN'),
    ('PW', 'PERSON WITH DISABILITY'),
    ('EM', 'EMPLOYEE'),
    ('CH', 'CHARITY');
INSERT INTO tbCoDiscountRates (DiscountType, AccountNum, RevenueID, Rate, NetPHIC, SubType) VALUES
    ('CF', '', 'RB', 20, 1, 'CF'),
    ('PW', '', 'RB', 20, 1, 'PW'),
    ('EM', 'C0005', 'RB', 50, 0, 'EM'),
    ('CF', '', 'PH', 20, 1, 'CF'),
    ('PW', '', 'PH', 20, 1, 'PW'),
    ('EM', 'C0005', 'PH', 10, 0, 'EM'),
    ('CF', '', 'CS', 20, 1, 'CF'),
    ('PW', '', 'CS', 20, 1, 'PW'),
    ('EM', 'C0005', 'CS', 50, 0, 'EM'),
    ('CF', '', 'LB', 20, 1, 'CF'),
    ('PW', '', 'LB', 20, 1, 'PW'),
    ('EM', 'C0005', 'LB', 50, 0, 'EM'),
    ('CF', '', 'XR', 20, 1, 'CF'),
    ('PW', '', 'XR', 20, 1, 'PW'),
    ('EM', 'C0005', 'XR', 50, 0, 'EM'),
    ('CF', '', 'US', 20, 1, 'CF'),
    ('PW', '', 'US', 20, 1, 'PW'),
    ('EM', 'C0005', 'US', 50, 0, 'EM'),
    ('CF', '', 'CT', 20, 1, 'CF'),
    ('PW', '', 'CT', 20, 1, 'PW'),
    ('EM', 'C0005', 'CT', 50, 0, 'EM'),
    ('CF', '', 'HS', 20, 1, 'CF'),
    ('PW', '', 'HS', 20, 1, 'PW'),
    ('EM', 'C0005', 'HS', 50, 0, 'EM'),
    ('CF', '', 'EL', 20, 1, 'CF'),
    ('PW', '', 'EL', 20, 1, 'PW'),
    ('EM', 'C0005', 'EL', 50, 0, 'EM'),
    ('CF', '', 'PT', 20, 1, 'CF'),
    ('PW', '', 'PT', 20, 1, 'PW'),
    ('EM', 'C0005', 'PT', 50, 0, 'EM'),
    ('CF', '', 'OR', 20, 1, 'CF'),
    ('PW', '', 'OR', 20, 1, 'PW'),
    ('EM', 'C0005', 'OR', 50, 0, 'EM'),
    ('CF', '', 'DR', 20, 1, 'CF'),
    ('PW', '', 'DR', 20, 1, 'PW'),
    ('EM', 'C0005', 'DR', 50, 0, 'EM'),
    ('CF', '', 'ER', 20, 1, 'CF'),
    ('PW', '', 'ER', 20, 1, 'PW'),
    ('EM', 'C0005', 'ER', 50, 0, 'EM'),
    ('CF', '', 'MS', 20, 1, 'CF'),
    ('PW', '', 'MS', 20, 1, 'PW'),
    ('EM', 'C0005', 'MS', 50, 0, 'EM');

-- Written by hand from here on; scripts/make_demo_sql.py keeps these rows.

-- computations: relative unit values of the operating-room procedures and the peso value of a point
UPDATE tbCoOtherRevenue SET RUVPoints = 200 WHERE RevenueID = 'OR' AND ItemID = 'OR001';
UPDATE tbCoOtherRevenue SET RUVPoints = 80 WHERE RevenueID = 'OR' AND ItemID = 'OR002';
UPDATE tbCoRUVValue SET ORFeePerPoint = 40, SurgeonFeePerPoint = 100;
-- computations: discount levels of the employee and charity discounts
INSERT INTO tbCoDiscountLevel (DiscountType, DiscountLevel, Description) VALUES
    ('EM', 'A', 'REGULAR EMPLOYEE'),
    ('EM', 'B', 'EMPLOYEE DEPENDENT'),
    ('EM', 'C', 'RETIRED EMPLOYEE'),
    ('CH', '1', 'CHARITY CLASS 1'),
    ('CH', '2', 'CHARITY CLASS 2');
-- computations: generic groups of the cefuroxime vials, and of the caesarean package's cefuroxime item
UPDATE tbCoOtherRevenue SET GroupCode = 'CEFU' WHERE RevenueID = 'PH' AND ItemID = 'PH002';
UPDATE tbCoAdmPackage_Items SET GroupCode = 'CEFU' WHERE PackageID = 'PKG002' AND ItemNo = 4;

-- Share breakdowns: the PhilHealth benefit category of each hospital revenue code.
UPDATE tbCoRevenueCode SET MedicareType = '1' WHERE RevenueID IN ('RB');
UPDATE tbCoRevenueCode SET MedicareType = '2' WHERE RevenueID IN ('PH', 'CS');
UPDATE tbCoRevenueCode SET MedicareType = '3' WHERE RevenueID IN ('LB', 'XR', 'US', 'CT', 'HS', 'EL', 'PT', 'NU', 'PA', 'AU');
UPDATE tbCoRevenueCode SET MedicareType = '4' WHERE RevenueID IN ('OR', 'DR');

-- notices and refund vouchers: the refund codes, and the codes of special procedures and materials
-- (SP, CA, MT, DX), whose charges carry a specification
INSERT OR REPLACE INTO tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP, WithItems, SearchInventory, LocationID, ACode, ARCode, ARAdjustCode, IsVATable) VALUES
    ('99', 'MEDICARE REFUND', 'D', 'H', 'N', 0, NULL, '1031', '1100', '1190', 0),
    ('SP', 'SPECIAL PROCEDURES', 'D', 'H', 'N', 0, NULL, '4200', '1100', '1190', 1),
    ('CA', 'OUTSIDE LABORATORY', 'D', 'H', 'N', 0, NULL, '4210', '1100', '1190', 1),
    ('MT', 'DOCTOR''S MATERIALS AND SUPPLIES', 'D', 'H', 'N', 0, NULL, '4220', '1100', '1190', 1),
    ('DX', 'DOCTOR''S MEDICINES', 'D', 'H', 'N', 0, NULL, '4230', '1100', '1190', 1);
UPDATE tbCoRevenueCode SET SpecialProcedure = 1 WHERE RevenueID IN ('SP', 'CA', 'MT', 'DX');
-- refund vouchers: the withholding tax of doctor 1001's refunds (1002 has none)
UPDATE tbCoDoctor SET WithHoldTax = 0.10 WHERE DoctorID = '1001';

-- accounts: the revenue codes of allocated deposits and remittances and of their corrections
INSERT OR REPLACE INTO tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP, WithItems, SearchInventory, LocationID, ACode, ARCode, ARAdjustCode, IsVATable) VALUES
    ('HM801', 'ALLOCATED REMITTANCE', 'C', 'S', 'N', 0, NULL, '1020', '1100', '1190', 0),
    ('HA801', 'ALLOCATION ADJUSTMENT', 'C', 'S', 'N', 0, NULL, '1020', '1100', '1190', 0);

-- discounts: a kind of the employee group and one without precondition of the discount windows (the
-- charity kind takes a rate), and the employee kind's rates for the employees' account
INSERT INTO tbCoDiscountType (DiscountType, Description) VALUES
    ('DC', 'EMPLOYEE DEPENDENT'),
    ('CX', 'SOCIAL SERVICE');
INSERT INTO tbCoDiscountRates (DiscountType, AccountNum, RevenueID, Rate, NetPHIC, SubType) VALUES
    ('DC', 'C0005', 'PH', 10, 0, 'DC'),
    ('DC', 'C0005', 'LB', 25, 0, 'DC'),
    ('CX', '', 'ER', 10, 0, 'CX');

-- out-patient day: the charge codes the discount window posts besides the discount kind (the
-- doctors' share and the VAT taken off per group), so the ledger and the statement name them
INSERT OR REPLACE INTO tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP, WithItems, SearchInventory, LocationID, ACode, ARCode, ARAdjustCode, IsVATable) VALUES
    ('FD', 'DOCTOR''S SHARE OF DISCOUNT', 'P', 'S', 'N', 0, NULL, '5060', '1100', '1190', 0),
    ('95', 'VAT EXEMPT - PHARMACY', 'C', 'D', 'N', 0, NULL, '2121', '1100', '1190', 0),
    ('96', 'VAT EXEMPT - GROUP 93', 'C', 'D', 'N', 0, NULL, '2122', '1100', '1190', 0),
    ('97', 'VAT EXEMPT - GROUP 92', 'C', 'D', 'N', 0, NULL, '2123', '1100', '1190', 0),
    ('1A', 'VAT EXEMPT - CENTRAL SUPPLY', 'C', 'D', 'N', 0, NULL, '2124', '1100', '1190', 0),
    ('98', 'VAT EXEMPT - GROUP 94', 'C', 'D', 'N', 0, NULL, '2125', '1100', '1190', 0);
