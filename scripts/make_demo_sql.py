#!/usr/bin/env python3
"""Writes the demo hospital's data, database/demo/<Database>.sql.

Run by hand after changing the demo (python3 scripts/make_demo_sql.py); the output is committed and
compiled into the program. Deterministic: the same script writes the same files.
"""
import hashlib
import os
import random
from datetime import datetime, timedelta
from decimal import ROUND_HALF_EVEN, Decimal

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "database", "demo")
ITERATIONS = 100000
TODAY = datetime(2026, 3, 16, 9, 0, 0)   # the demo's "today"
rng = random.Random(20260316)
MARKER = "-- Written by hand from here on; scripts/make_demo_sql.py keeps these rows."


def q(v):
    if v is None:
        return "NULL"
    if isinstance(v, bool):
        return "1" if v else "0"
    if isinstance(v, int):
        return str(v)
    if isinstance(v, float):
        return f"{v:.4f}".rstrip("0").rstrip(".")
    if isinstance(v, datetime):
        return "'" + v.strftime("%Y-%m-%d %H:%M:%S") + "'"
    return "'" + str(v).replace("'", "''") + "'"


class Script:
    def __init__(self, name, title):
        self.name = name
        self.lines = [f"-- Demo data of the {name} database: {title}", "-- Written by scripts/make_demo_sql.py.", ""]

    def comment(self, text):
        self.lines.append("")
        self.lines.append("-- " + text)

    def insert(self, table, columns, rows, verb="INSERT"):
        if not rows:
            return
        self.lines.append(f"{verb} INTO {table} ({', '.join(columns)}) VALUES")
        body = ",\n".join("    (" + ", ".join(q(v) for v in row) + ")" for row in rows)
        self.lines.append(body + ";")

    def write(self):
        path = os.path.join(OUT, self.name + ".sql")
        # Rows written by hand below the marker are kept as they stand.
        tail = MARKER + "\n"
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
            if MARKER in old:
                tail = old[old.index(MARKER):]
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(self.lines) + "\n\n" + tail)


def salt_for(label):
    return hashlib.sha256(("billing-demo-salt:" + label).encode()).digest()[:16]


def hash_parts(password, label):
    salt = salt_for(label)
    digest = hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt, ITERATIONS, 32)
    return salt.hex(), digest.hex()


def encoded_hash(password, label):
    salt, digest = hash_parts(password, label)
    return f"pbkdf2-sha256${ITERATIONS}${salt}${digest}"


# ---------------------------------------------------------------- Build_File
build = Script("Build_File", "code tables of St. Raphael Medical Center")

REVENUES = [
    # id, name, drcr, lgrp, withitems, inventory, acode
    ("RB", "ROOM AND BOARD", "D", "H", "N", 0, "4010"),
    ("PH", "PHARMACY", "D", "H", "Y", 1, "4020"),
    ("CS", "CENTRAL SUPPLY", "D", "H", "Y", 1, "4030"),
    ("LB", "LABORATORY", "D", "H", "Y", 0, "4040"),
    ("XR", "X-RAY", "D", "H", "Y", 0, "4050"),
    ("US", "ULTRASOUND", "D", "H", "Y", 0, "4060"),
    ("CT", "CT SCAN", "D", "H", "Y", 0, "4070"),
    ("HS", "HEART STATION", "D", "H", "Y", 0, "4080"),
    ("EL", "ECG", "D", "H", "Y", 0, "4081"),
    ("PT", "REHABILITATION MEDICINE", "D", "H", "Y", 0, "4090"),
    ("NU", "NUCLEAR MEDICINE", "D", "H", "Y", 0, "4100"),
    ("PA", "PULMONARY", "D", "H", "Y", 0, "4110"),
    ("AU", "AUDIOMETRY", "D", "H", "Y", 0, "4120"),
    ("OR", "OPERATING ROOM", "D", "H", "Y", 0, "4130"),
    ("DR", "DELIVERY ROOM", "D", "H", "Y", 0, "4140"),
    ("ER", "EMERGENCY ROOM", "D", "H", "Y", 0, "4150"),
    ("OX", "OXYGEN", "D", "H", "N", 0, "4160"),
    ("MS", "MISCELLANEOUS", "D", "H", "Y", 0, "4190"),
    ("MD", "PROFESSIONAL FEE", "P", "F", "N", 0, "2110"),
    ("AN", "ANESTHESIOLOGIST FEE", "P", "F", "N", 0, "2110"),
    ("SU", "SURGEON FEE", "P", "F", "N", 0, "2110"),
    ("OB", "OBSTETRICIAN FEE", "P", "F", "N", 0, "2110"),
    ("PD", "PEDIATRICIAN FEE", "P", "F", "N", 0, "2110"),
    ("RF", "REFERRAL FEE", "P", "F", "N", 0, "2110"),
    ("EE", "ASSISTANT SURGEON FEE", "P", "F", "N", 0, "2110"),
    ("EF", "ER PHYSICIAN FEE", "P", "F", "N", 0, "2110"),
    ("VT", "VALUE-ADDED TAX", "P", "F", "N", 0, "2120"),
    ("CF", "SENIOR CITIZEN DISCOUNT", "C", "D", "N", 0, "5010"),
    ("PW", "PWD DISCOUNT", "C", "D", "N", 0, "5020"),
    ("EM", "EMPLOYEE DISCOUNT", "C", "D", "N", 0, "5030"),
    ("PC", "PHILHEALTH BENEFIT", "C", "D", "N", 0, "1210"),
    ("HM", "HMO / COMPANY SHARE", "C", "D", "N", 0, "1220"),
    ("VR", "LOYALTY CARD POINTS", "C", "D", "N", 0, "5040"),
    ("DL", "DOCTORS' LOYALTY POINTS", "C", "D", "N", 0, "5050"),
    ("PY", "PAYMENT", "C", "S", "N", 0, "1010"),
    ("PP", "PAYMENT - PROFESSIONAL FEE", "P", "S", "N", 0, "1010"),
    ("DP", "DEPOSIT APPLIED", "C", "S", "N", 0, "1020"),
    ("RV", "REFUND", "D", "H", "N", 0, "1030"),
]
build.comment("Revenue codes")
build.insert("tbCoRevenueCode",
             ["RevenueID", "Revenue", "DrCr", "LGRP", "WithItems", "SearchInventory", "LocationID", "ACode", "ARCode", "ARAdjustCode", "IsVATable"],
             [(r[0], r[1], r[2], r[3], r[4], r[5], r[0] if r[4] == "Y" else None, r[6], "1100", "1190", 0 if r[2] == "C" else 1)
              for r in REVENUES], verb="INSERT OR REPLACE")

CLASS_FACTORS = {"A": 1.00, "B": 1.15, "C": 1.30, "D": 1.45, "E": 1.60, "F": 1.80, "G": 1.50, "H": 1.10}


def rates(base):
    return [round(base * CLASS_FACTORS[c] / 5) * 5.0 for c in "ABCDEFGH"]


EXAMS = {
    "XR": [("XR001", "CHEST PA", 350), ("XR002", "CHEST PA/LATERAL", 550), ("XR003", "SKULL APL", 600),
           ("XR004", "LUMBOSACRAL APL", 750), ("XR005", "KUB / PLAIN ABDOMEN", 450), ("XR006", "HAND APO", 400)],
    "LB": [("LB001", "COMPLETE BLOOD COUNT", 280), ("LB002", "URINALYSIS", 120), ("LB003", "FASTING BLOOD SUGAR", 150),
           ("LB004", "CREATININE", 200), ("LB005", "SGPT / ALT", 220), ("LB006", "LIPID PROFILE", 850),
           ("LB007", "BLOOD TYPING", 150), ("LB008", "SODIUM / POTASSIUM", 380), ("LB009", "DENGUE NS1 ANTIGEN", 1200),
           ("LB010", "FECALYSIS", 100)],
    "US": [("US001", "WHOLE ABDOMEN ULTRASOUND", 2200), ("US002", "PELVIC ULTRASOUND", 1200), ("US003", "KUB ULTRASOUND", 1300)],
    "CT": [("CT001", "CT SCAN PLAIN CRANIAL", 5500), ("CT002", "CT SCAN CHEST WITH CONTRAST", 9800)],
    "HS": [("HS001", "2D ECHO WITH DOPPLER", 3500), ("HS002", "TREADMILL STRESS TEST", 2800)],
    "EL": [("EL001", "12-LEAD ECG", 350)],
    "PT": [("PT001", "PHYSICAL THERAPY SESSION", 600), ("PT002", "ULTRASOUND THERAPY", 450)],
    "NU": [("NU001", "THYROID SCAN", 4500)],
    "PA": [("PA001", "NEBULIZATION", 250), ("PA002", "PULMONARY FUNCTION TEST", 1800)],
    "AU": [("AU001", "PURE TONE AUDIOMETRY", 900)],
}
build.comment("Exams of the ancillary departments, priced per rate class A to H")
rows = []
for dept, items in EXAMS.items():
    for code, name, base in items:
        rows.append((dept, code, name, *rates(base)))
build.insert("tbCoExam", ["RevenueID", "ExamID", "Description", "RateA", "RateB", "RateC", "RateD", "RateE", "RateF", "RateG", "RateH"], rows)

OTHER = {
    "PH": [("PH001", "PARACETAMOL 500MG TAB", 5), ("PH002", "CEFUROXIME 750MG VIAL", 450), ("PH003", "OMEPRAZOLE 40MG VIAL", 380),
           ("PH004", "D5LR 1L IV SOLUTION", 180), ("PH005", "PNSS 1L IV SOLUTION", 170), ("PH006", "AMOXICILLIN 500MG CAP", 12),
           ("PH007", "KETOROLAC 30MG AMP", 120), ("PH008", "METFORMIN 500MG TAB", 8), ("PH009", "SALBUTAMOL NEBULE", 35),
           ("PH010", "OXYTOCIN 10IU AMP", 95)],
    "CS": [("CS001", "IV CANNULA G22", 85), ("CS002", "MACRO SET", 120), ("CS003", "DISPOSABLE SYRINGE 3CC", 12),
           ("CS004", "SURGICAL GLOVES (PAIR)", 45), ("CS005", "FOLEY CATHETER FR16", 250), ("CS006", "ADULT DIAPER", 35)],
    "OR": [("OR001", "OR USE - MAJOR", 8500), ("OR002", "OR USE - MINOR", 3500), ("OR003", "RECOVERY ROOM", 1500)],
    "DR": [("DR001", "DELIVERY ROOM USE", 4500), ("DR002", "NEWBORN CARE", 1800)],
    "ER": [("ER001", "ER FEE", 500), ("ER002", "SUTURING", 800)],
    "OX": [("OX001", "OXYGEN PER HOUR", 60)],
    "MS": [("MS001", "MEDICAL RECORDS FEE", 150), ("MS002", "MEDICAL CERTIFICATE", 100), ("MS003", "ADMISSION KIT", 350)],
}
build.comment("Other revenue items of each section")
rows = []
for dept, items in OTHER.items():
    for code, name, base in items:
        rows.append((dept, code, name, *rates(base)))
build.insert("tbCoOtherRevenue", ["RevenueID", "ItemID", "OtherRevenue", "RateA", "RateB", "RateC", "RateD", "RateE", "RateF", "RateG", "RateH"], rows)

build.comment("Rooms")
build.insert("tbCoAccomodation", ["AccomodationID", "Accomodation"],
             [("WRD", "WARD"), ("SPV", "SEMI-PRIVATE"), ("PRV", "PRIVATE"), ("DLX", "DELUXE PRIVATE"),
              ("STE", "SUITE"), ("ICU", "INTENSIVE CARE UNIT"), ("ISO", "ISOLATION"), ("NUR", "NURSERY")])
build.insert("tbCoRoomClass", ["RoomClassID", "Description"],
             [("A", "WARD"), ("B", "SEMI-PRIVATE"), ("C", "PRIVATE"), ("D", "DELUXE"), ("E", "SUITE"),
              ("F", "ICU"), ("G", "ISOLATION"), ("H", "NURSERY")])
build.insert("tbCoStation", ["StationID", "Station"],
             [("NS1", "NURSE STATION 1 - WARDS"), ("NS2", "NURSE STATION 2 - PRIVATE"), ("NS3", "NURSE STATION 3 - SUITES"),
              ("ICU", "ICU STATION"), ("NSY", "NURSERY"), ("ERS", "EMERGENCY ROOM")])
ROOMS = []
for n in range(101, 111):
    ROOMS.append((str(n), "WRD", "A", "NS1", 1200, 6, 15000, 7500))
for n in range(201, 209):
    ROOMS.append((str(n), "SPV", "B", "NS2", 2200, 2, 20000, 10000))
for n in range(301, 311):
    ROOMS.append((str(n), "PRV", "C", "NS2", 3500, 1, 30000, 15000))
for n in range(401, 405):
    ROOMS.append((str(n), "DLX", "D", "NS3", 5000, 1, 40000, 20000))
for n in range(501, 503):
    ROOMS.append((str(n), "STE", "E", "NS3", 8500, 1, 50000, 25000))
for n in range(1, 5):
    ROOMS.append((f"ICU{n}", "ICU", "F", "ICU", 6500, 1, 35000, 17500))
ROOMS.append(("ISO1", "ISO", "G", "NS1", 4000, 1, 30000, 15000))
ROOMS.append(("NUR1", "NUR", "H", "NSY", 900, 8, 0, 0))
build.insert("tbCoRoom", ["RoomID", "AccomodationID", "RoomClassID", "StationID", "RoomRate", "Beds", "SurgicalFee", "AnesthesiologyFee"],
             [(r[0], r[1], r[2], r[3], float(r[4]), r[5], float(r[6]), float(r[7])) for r in ROOMS])
ROOM_BY_ID = {r[0]: r for r in ROOMS}

build.insert("tbCoService", ["ServiceID", "Description"],
             [("MED", "INTERNAL MEDICINE"), ("SUR", "SURGERY"), ("OBG", "OBSTETRICS AND GYNECOLOGY"),
              ("PED", "PEDIATRICS"), ("ORT", "ORTHOPEDICS"), ("ENT", "EAR, NOSE AND THROAT")])

ZIPS = [("2300", "TARLAC CITY", "TARLAC"), ("2301", "CAPAS", "TARLAC"), ("2302", "CONCEPCION", "TARLAC"),
        ("2303", "GERONA", "TARLAC"), ("2304", "LA PAZ", "TARLAC"), ("2305", "PANIQUI", "TARLAC"),
        ("2306", "CAMILING", "TARLAC"), ("2307", "MONCADA", "TARLAC"), ("2315", "BAMBAN", "TARLAC"),
        ("2000", "CITY OF SAN FERNANDO", "PAMPANGA"), ("2009", "ANGELES CITY", "PAMPANGA"),
        ("2100", "BALANGA CITY", "BATAAN"), ("3100", "CABANATUAN CITY", "NUEVA ECIJA"),
        ("2400", "DAGUPAN CITY", "PANGASINAN"), ("1100", "QUEZON CITY", "METRO MANILA"),
        ("9999", None, None)]
build.comment("Zip codes, religions, nationalities, civil status")
build.insert("tbCoAddress", ["ZipCode", "Town", "Province"], ZIPS)
build.insert("tbCoReligion", ["ReligionID", "Religion"],
             [("RC", "ROMAN CATHOLIC"), ("INC", "IGLESIA NI CRISTO"), ("AGL", "AGLIPAYAN"), ("BAP", "BAPTIST"),
              ("ISL", "ISLAM"), ("SDA", "SEVENTH-DAY ADVENTIST"), ("JW", "JEHOVAH'S WITNESS"), ("OTH", "OTHERS")])
build.insert("tbCoNationality", ["NationalityID", "Nationality"],
             [("FIL", "FILIPINO"), ("AME", "AMERICAN"), ("CHI", "CHINESE"), ("KOR", "KOREAN"), ("JAP", "JAPANESE")])
build.insert("tbCoCivilStatus", ["CivilStatusID", "CivilStatus"],
             [("S", "SINGLE"), ("M", "MARRIED"), ("W", "WIDOWED"), ("SP", "SEPARATED")])

build.comment("Companies and HMOs (status 'A' active, 'I' inactive)")
build.insert("tbCoBusinessClass", ["Code", "Description"],
             [("HMO", "HEALTH MAINTENANCE ORGANIZATION"), ("GOV", "GOVERNMENT AGENCY"), ("CORP", None)])
COMPANIES = [
    ("H0001", "MAXICARE HEALTHCARE CORPORATION", "HMO", 1, "A"),
    ("H0002", "INTELLICARE (ASALUS CORPORATION)", "HMO", 1, "A"),
    ("H0003", "MEDICARD PHILIPPINES, INC.", "HMO", 1, "A"),
    ("H0004", "PHILCARE (PHILHEALTHCARE, INC.)", "HMO", 1, "A"),
    ("H0005", "VALUCARE HEALTH SYSTEMS", "HMO", 1, "I"),
    ("C0001", "SAN MIGUEL CORPORATION", "CORP", 0, "A"),
    ("C0002", "TARLAC ELECTRIC COOPERATIVE", "CORP", 0, "A"),
    ("C0003", "DEPED DIVISION OF TARLAC", "GOV", 0, "A"),
    ("C0004", "CENTRAL LUZON SUGAR MILLING CO.", None, 0, "I"),
    ("C0005", "ST. RAPHAEL MEDICAL CENTER EMPLOYEES", None, 0, "A"),
]
build.insert("tbCoCompany", ["AccountNum", "Company", "Class", "IsHMO", "Status", "Address", "CreditLimit"],
             [(c[0], c[1], c[2], c[3], c[4], "METRO MANILA" if c[3] else "TARLAC CITY", 150000.0 if c[3] else 50000.0) for c in COMPANIES])
HMOS = [c[0] for c in COMPANIES if c[3] and c[4] == "A"]
CORPS = [c[0] for c in COMPANIES if not c[3] and c[4] == "A"]

DOCTORS = [
    ("1001", "REYES", "ANTONIO", "CRUZ", "INTERNAL MEDICINE"), ("1002", "SANTOS", "MARIA LOURDES", "DELA PAZ", "OBSTETRICS-GYNECOLOGY"),
    ("1003", "DELA CRUZ", "JOSE MIGUEL", "GARCIA", "GENERAL SURGERY"), ("1004", "BAUTISTA", "ROSARIO", "MENDOZA", "PEDIATRICS"),
    ("1005", "GONZALES", "RAMON", "AQUINO", "ANESTHESIOLOGY"), ("1006", "VILLANUEVA", "CARMELITA", "SORIANO", "CARDIOLOGY"),
    ("1007", "CASTILLO", "EDUARDO", "RAMOS", "ORTHOPEDICS"), ("1008", "MERCADO", "LIZA", "TORRES", "PULMONOLOGY"),
    ("1009", "NAVARRO", "FERDINAND", "LIM", "UROLOGY"), ("1010", "PASCUAL", "GRACE", "OCAMPO", "ENT"),
    ("1011", "SALAZAR", "BENJAMIN", "DIZON", "INTERNAL MEDICINE"), ("1012", "AGUILAR", "TERESITA", "MANALO", "NEPHROLOGY"),
    ("1013", "FERNANDEZ", "ROMMEL", "CUNANAN", "EMERGENCY MEDICINE"), ("1014", "ROXAS", "ANGELICA", "YAP", "DERMATOLOGY"),
    ("1015", "TAN", "WILFREDO", "SY", "GASTROENTEROLOGY"),
]
build.comment("Doctors and their bills")
build.insert("tbCoDoctor", ["DoctorID", "LastName", "FirstName", "MiddleName", "Specialization", "PHICAccreditation", "Active"],
             [(d[0], d[1], d[2], d[3], d[4], f"1102-{1000 + i:04d}-{i % 10}", 0 if d[0] == "1014" else 1) for i, d in enumerate(DOCTORS, 1)])
rows = []
bill_id = 1
DOCTOR_BILLS = {}
for d in DOCTORS:
    for desc, amount in (("ADMISSION / DAILY VISITS", 5000), ("CONSULTATION", 800), ("PROCEDURE FEE", 15000)):
        rows.append((bill_id, d[0], desc, float(amount)))
        DOCTOR_BILLS.setdefault(d[0], []).append((bill_id, amount))
        bill_id += 1
build.insert("tbCoDoctorBill", ["DoctorBillID", "DoctorID", "Description", "Amount"], rows)

PACKAGES = [
    ("PKG001", "NORMAL SPONTANEOUS DELIVERY PACKAGE", "F", 25000,
     [("DR", "DR001", "DELIVERY ROOM USE", 1, 4500), ("RB", "", "ROOM AND BOARD (2 DAYS WARD)", 2, 1200),
      ("PH", "PH010", "OXYTOCIN 10IU AMP", 2, 95), ("LB", "LB001", "COMPLETE BLOOD COUNT", 1, 280),
      ("DR", "DR002", "NEWBORN CARE", 1, 1800), ("OB", "", "OBSTETRICIAN FEE", 1, 12000)]),
    ("PKG002", "CAESAREAN SECTION PACKAGE", "F", 85000,
     [("OR", "OR001", "OR USE - MAJOR", 1, 8500), ("RB", "", "ROOM AND BOARD (4 DAYS PRIVATE)", 4, 3500),
      ("LB", "LB001", "COMPLETE BLOOD COUNT", 2, 280), ("PH", "PH002", "CEFUROXIME 750MG VIAL", 6, 450),
      ("SU", "", "SURGEON FEE", 1, 35000), ("AN", "", "ANESTHESIOLOGIST FEE", 1, 15000)]),
    ("PKG003", "APPENDECTOMY PACKAGE", "", 65000,
     [("OR", "OR001", "OR USE - MAJOR", 1, 8500), ("RB", "", "ROOM AND BOARD (3 DAYS SEMI-PRIVATE)", 3, 2200),
      ("US", "US001", "WHOLE ABDOMEN ULTRASOUND", 1, 2200), ("SU", "", "SURGEON FEE", 1, 30000),
      ("AN", "", "ANESTHESIOLOGIST FEE", 1, 12000)]),
    ("PKG004", "EXECUTIVE CHECK-UP PACKAGE", "", 6500,
     [("LB", "LB001", "COMPLETE BLOOD COUNT", 1, 280), ("LB", "LB006", "LIPID PROFILE", 1, 850),
      ("LB", "LB003", "FASTING BLOOD SUGAR", 1, 150), ("XR", "XR001", "CHEST PA", 1, 350),
      ("EL", "EL001", "12-LEAD ECG", 1, 350), ("MD", "", "CONSULTATION", 1, 800)]),
    ("PKG005", "CATARACT SURGERY PACKAGE (OLD RATE)", "", 45000, []),
]
build.comment("Package deals")
build.insert("tbCoAdmPackage", ["PackageID", "Package", "Gender", "TotalGross", "Active"],
             [(p[0], p[1], p[2], float(p[3]), 0 if not p[4] else 1) for p in PACKAGES])
rows = []
for p in PACKAGES:
    for i, (rev, item, desc, qty, amount) in enumerate(p[4], 1):
        rows.append((p[0], i, rev, item, desc, qty, float(amount), float(p[3])))
build.insert("tbCoAdmPackage_Items", ["PackageID", "ItemNo", "RevenueID", "ItemID", "Description", "Quantity", "Amount", "TotalGross"], rows)

build.comment("Discount kinds and rates")
build.insert("tbCoDiscountType", ["DiscountType", "Description"],
             [("CF", "SENIOR CITIZEN"), ("PW", "PERSON WITH DISABILITY"), ("EM", "EMPLOYEE"), ("CH", "CHARITY")],
             verb="INSERT OR REPLACE")
rows = []
for dept in ["RB", "PH", "CS", "LB", "XR", "US", "CT", "HS", "EL", "PT", "OR", "DR", "ER", "MS"]:
    rows.append(("CF", "", dept, 20.0, 1, "CF"))
    rows.append(("PW", "", dept, 20.0, 1, "PW"))
    rows.append(("EM", "C0005", dept, 50.0 if dept != "PH" else 10.0, 0, "EM"))
build.insert("tbCoDiscountRates", ["DiscountType", "AccountNum", "RevenueID", "Rate", "NetPHIC", "SubType"], rows)
build.write()

# ---------------------------------------------------------------- Medicare (rates)
med = Script("Medicare", "PhilHealth rates, claim forms, benefit estimates")
med.comment("Benefit ceilings per case category and member type")
rows = []
for cat, factor in (("A", 1.0), ("B", 1.4), ("C", 2.0), ("D", 3.0)):
    for typ in ("1", "2", "3"):
        rows.append((cat, typ, 600.0 * factor, 4200.0 * factor, 3200.0 * factor, 0.0 if cat == "A" else 5000.0 * factor))
med.insert("tbMedRates", ["Category", "Type", "RoomAndBoard", "Drugs", "Others", "ORCeiling"], rows)

# ---------------------------------------------------------------- Patients
LAST = ["DELA CRUZ", "GARCIA", "REYES", "RAMOS", "MENDOZA", "SANTOS", "FLORES", "GONZALES", "BAUTISTA", "VILLANUEVA",
        "FERNANDEZ", "CRUZ", "DE GUZMAN", "LOPEZ", "PEREZ", "CASTILLO", "FRANCISCO", "RIVERA", "AQUINO", "CASTRO",
        "SANCHEZ", "TORRES", "DE LEON", "DOMINGO", "MARTINEZ", "RODRIGUEZ", "SANTIAGO", "SORIANO", "DELOS SANTOS",
        "DIAZ", "HERNANDEZ", "TOLENTINO", "VALDEZ", "RAMIREZ", "MORALES", "MERCADO", "AGUILAR", "NAVARRO", "MANALO",
        "GUTIERREZ", "DIZON", "CUNANAN", "MANGALINDAN", "LACSON", "YAP", "OCAMPO", "SALVADOR", "PANGILINAN", "DAVID", "SIBAL"]
FIRST_M = ["JOSE", "JUAN", "ANTONIO", "PEDRO", "RICARDO", "EDUARDO", "ROBERTO", "MARK ANTHONY", "JOHN PAUL", "ROMEO",
           "ERNESTO", "DANILO", "RODEL", "JAYSON", "CARLO", "ARNEL", "REYNALDO", "NOEL", "ROLANDO", "VICENTE"]
FIRST_F = ["MARIA", "ANA", "ROSARIO", "CRISTINA", "LORNA", "MA. TERESA", "JOCELYN", "MARICEL", "ROWENA", "AIZA",
           "KRISTINE JOY", "MARY GRACE", "LEONORA", "CORAZON", "ELENA", "NORMA", "JENNIFER", "RICHELLE", "ANGELICA", "LUZVIMINDA"]
MIDDLE = ["SANTOS", "REYES", "CRUZ", "BAUTISTA", "GARCIA", "MANALO", "DIZON", "SALAZAR", "TAN", "LIM", "OCAMPO", "PINEDA"]
BARANGAYS = ["SAN VICENTE", "SAN ISIDRO", "SAN NICOLAS", "POBLACION", "MALIWALO", "SAN RAFAEL", "STO. CRISTO",
             "MATATALAIB", "SAN SEBASTIAN", "CUT-CUT", "BALIBAGO", "SAN JOSE"]
STREETS = ["RIZAL ST.", "MABINI ST.", "BONIFACIO ST.", "LUNA ST.", "MCARTHUR HIGHWAY", "ROMULO BLVD.", "F. TANEDO ST.",
           "ZAMORA ST.", "PUROK 3", "PUROK 5", "BLK 4 LOT 12 VILLA SOLEDAD", "#23 ACACIA ST."]

patients = []
for i in range(50):
    hosp = str(100201 + i * 7)
    sex = "M" if i % 2 == 0 else "F"
    first = (FIRST_M if sex == "M" else FIRST_F)[(i * 3) % 20]
    age = [8, 15, 24, 31, 38, 45, 52, 58, 63, 67, 72, 81][i % 12] + (i % 5)
    birth = datetime(2026 - age, 1 + (i * 5) % 12, 1 + (i * 7) % 28)
    zipc = ZIPS[i % 15][0]
    senior = age >= 60
    patients.append({
        "HospNum": hosp, "LastName": LAST[i], "FirstName": first, "MiddleName": MIDDLE[i % 12], "Sex": sex,
        "BirthDate": birth, "Age": age, "CivilStatus": "S" if age < 25 else ("W" if age > 70 else "M"),
        "Religion": ["RC", "RC", "RC", "INC", "AGL", "RC", "BAP"][i % 7], "Nationality": "FIL" if i % 17 else "CHI",
        "HouseStreet": STREETS[i % 12], "Barangay": BARANGAYS[(i * 5) % 12], "ZipCode": zipc,
        "TelNumber": f"(045) 982-{1000 + i * 37:04d}" if i % 3 == 0 else "",
        "CellNum": f"0917{5550000 + i * 1013:07d}" if i % 4 else None,
        "SeniorCitizenID": f"SC-TAR-{20000 + i:06d}" if senior else None,
        "PHICNumber": f"19-{200000000 + i * 7919:09d}-{i % 10}" if i % 5 else None,
        "AccountNum": "",
    })

pd = Script("Patient_Data", "hospital settings, patients, admissions and visits")
pd.comment("Hospital settings (client code SRMC: no hospital-specific rule applies)")
pd.insert("tbHospitalInfo",
          ["Company", "Address1", "tinno", "ContactNo", "MTSServerName", "ReceivablePassword", "FinanceOfficer",
           "HeadBilling", "ClientName", "Administrator", "isChargeUnusedPackageItems", "isHMOItemized", "isHMOTabular",
           "isLoyaltyCard", "isSOAColumnar", "IsAllowSendSMS", "ActivatePHICPNF", "OPDPassword", "CutOffClearanceTime"],
          [("ST. RAPHAEL MEDICAL CENTER", "ROMULO BLVD., SAN RAFAEL, TARLAC CITY, TARLAC 2300", "004-512-338-000",
            "(045) 982-0011 / 0917-555-0011", "SRMC-APP01", encoded_hash("receivable2026", "ReceivablePassword"),
            "ROSALINDA M. CUNANAN, CPA", "MARIBEL S. DIZON", "SRMC", "DR. ERNESTO L. PANGILINAN, MHA",
            False, True, True, True, False, False, 1, encoded_hash("userlogs2026", "OPDPassword"),
            datetime(2026, 1, 1, 14, 0, 0))])

pd.comment("Patient master file")
pd.insert("tbMaster", ["HospNum", "LastName", "FirstName", "MiddleName", "Sex", "BirthDate", "CivilStatus", "Religion",
                       "Nationality", "HouseStreet", "Barangay", "ZipCode", "TelNumber", "CellNum", "SeniorCitizenID",
                       "PHICNumber", "AccountNum", "DateCreated"],
          [(p["HospNum"], p["LastName"], p["FirstName"], p["MiddleName"], p["Sex"], p["BirthDate"], p["CivilStatus"],
            p["Religion"], p["Nationality"], p["HouseStreet"], p["Barangay"], p["ZipCode"], p["TelNumber"], p["CellNum"],
            p["SeniorCitizenID"], p["PHICNumber"], p["AccountNum"], datetime(2019 + i % 7, 1 + i % 12, 3))
           for i, p in enumerate(patients)])

# Admissions: 32 of the 50 patients; the first 14 open, the next 9 billed (still in the room), the last
# 9 billed and discharged.
USERS_CLERK = "E1002"
charge_slip = 1500
ledger = []          # Billing.tbBillDailyBill rows
receipts = []
deposits = []
allocations = []
notices = []
hmo_lines = []
admissions = []
room_transfers = []
control_ipd = 0
ornum = 45120


def next_slip():
    global charge_slip
    charge_slip += 1
    return f"C{charge_slip}BI"


def next_or():
    global ornum
    ornum += 1
    return f"{ornum:07d}"


def vat_of(amount):
    """The 12 % VAT inside a VAT-inclusive amount, to the centavo, an exact half to the even cent."""
    return float((Decimal(str(amount)) * 12 / 112).quantize(Decimal("0.01"), rounding=ROUND_HALF_EVEN))


def discount_of(amount, rate="0.2"):
    """amount x rate, to the centavo, an exact half to the even cent."""
    return float((Decimal(str(amount)) * Decimal(rate)).quantize(Decimal("0.01"), rounding=ROUND_HALF_EVEN))


def line(ptype, idnum, hosp, ref, rev, item, desc, qty, amount, when, room="", drcr=None, lgrp=None, account="",
         reqdoc="", user=USERS_CLERK, pkg="", pkgid=""):
    r = next((x for x in REVENUES if x[0] == rev), None)
    ledger.append((ptype, idnum, hosp, ref, rev, item, desc, qty, round(amount, 2), drcr or r[2], lgrp or r[3], user,
                   when, room, reqdoc, account, pkg, pkgid))


occupied = set()
rooms_free = [r[0] for r in ROOMS if r[0] != "NUR1"]
for k in range(32):
    p = patients[k]
    idnum = str(260301 + k)
    state = "open" if k < 14 else ("billed" if k < 23 else "discharged")
    los = 2 + (k % 5)
    if state == "open":
        adm = TODAY - timedelta(days=1 + k % 6, hours=k % 9)
    elif state == "billed":
        adm = TODAY - timedelta(days=los + 1, hours=3 + k % 7)
    else:
        adm = TODAY - timedelta(days=los + 5 + k, hours=k % 11)
    room = rooms_free[(k * 3) % len(rooms_free)]
    while room in occupied:
        room = rooms_free[(rooms_free.index(room) + 1) % len(rooms_free)]
    occupied.add(room)
    rclass = ROOM_BY_ID[room][2]
    rate = ROOM_BY_ID[room][4]
    doctor = DOCTORS[k % 15][0] if DOCTORS[k % 15][0] != "1014" else "1001"
    if k % 6 == 1:
        account = HMOS[k % len(HMOS)]
    elif k % 9 == 4:
        account = CORPS[k % len(CORPS)]
    else:
        account = ""
    days = max(1, (TODAY - adm).days) if state == "open" else los
    billing = None
    dcr = None
    if state != "open":
        billing = adm + timedelta(days=los, hours=2)
        dcr = billing + timedelta(hours=3) if state == "discharged" else None
        if state == "billed":
            billing = min(billing, TODAY - timedelta(hours=5))
    control = None
    if state != "open" and k % 2 == 0:
        control_ipd += 1
        control = f"IPD{billing.year}{billing.month:02d}{control_ipd:06d}"
    service = ["MED", "SUR", "OBG", "PED", "ORT", "ENT"][k % 6]
    package = "PKG001" if k == 5 else ("PKG003" if k == 16 else None)
    admissions.append(dict(IDNum=idnum, HospNum=p["HospNum"], AdmDate=adm, RoomID=room, AccountNum=account,
                           Doctor=doctor, ServiceID=service, PatientClass="PSH"[k % 3],
                           BillingDate=billing, DcrDate=dcr, State=state, ControlNum=control, Package=package,
                           Senior=p["Age"] >= 60, isPHIC=0 if p["PHICNumber"] else 1, Days=days, Rate=rate,
                           RateClass=rclass, Patient=p, k=k))
    hosp = p["HospNum"]
    # Room and board per day, then ancillaries on slips.
    for d in range(days):
        line("I", idnum, hosp, next_slip(), "RB", "", "ROOM AND BOARD", 1, rate, adm + timedelta(days=d, hours=23), room)
    slip = next_slip()
    line("I", idnum, hosp, slip, "MS", "MS003", "ADMISSION KIT", 1, rates(350)["ABCDEFGH".index(rclass)], adm + timedelta(hours=1), room)
    line("I", idnum, hosp, slip, "LB", "LB001", "COMPLETE BLOOD COUNT", 1, rates(280)["ABCDEFGH".index(rclass)], adm + timedelta(hours=1), room, reqdoc=doctor)
    line("I", idnum, hosp, slip, "LB", "LB002", "URINALYSIS", 1, rates(120)["ABCDEFGH".index(rclass)], adm + timedelta(hours=1), room, reqdoc=doctor)
    slip = next_slip()
    line("I", idnum, hosp, slip, "XR", "XR001", "CHEST PA", 1, rates(350)["ABCDEFGH".index(rclass)], adm + timedelta(hours=3), room, reqdoc=doctor)
    slip = next_slip()
    for item, name, base in rng.sample(OTHER["PH"], 3):
        qty = rng.choice([2, 3, 4, 6, 10])
        line("I", idnum, hosp, slip, "PH", item, name, qty, qty * rates(base)["ABCDEFGH".index(rclass)], adm + timedelta(hours=5), room, reqdoc=doctor)
    slip = next_slip()
    for item, name, base in rng.sample(OTHER["CS"], 2):
        qty = rng.choice([1, 2, 3])
        line("I", idnum, hosp, slip, "CS", item, name, qty, qty * rates(base)["ABCDEFGH".index(rclass)], adm + timedelta(hours=6), room)
    if k % 4 == 0:
        slip = next_slip()
        line("I", idnum, hosp, slip, "US", "US001", "WHOLE ABDOMEN ULTRASOUND", 1, rates(2200)["ABCDEFGH".index(rclass)], adm + timedelta(hours=20), room, reqdoc=doctor)
    if k == 9:
        # A complicated stay: ICU days, surgery and a long course of drugs.
        for d in range(10):
            line("I", idnum, hosp, next_slip(), "RB", "", "ROOM AND BOARD - ICU", 1, 6500.0, adm - timedelta(days=10 - d, hours=1), room)
        slip = next_slip()
        for rev, item, name, qty, price in (("OR", "OR001", "OR USE - MAJOR", 1, 8500), ("OR", "OR003", "RECOVERY ROOM", 2, 1500),
                                             ("CT", "CT002", "CT SCAN CHEST WITH CONTRAST", 2, 9800), ("HS", "HS001", "2D ECHO WITH DOPPLER", 1, 3500),
                                             ("PH", "PH002", "CEFUROXIME 750MG VIAL", 60, 450), ("PH", "PH003", "OMEPRAZOLE 40MG VIAL", 40, 380)):
            line("I", idnum, hosp, slip, rev, item, name, qty, float(qty * price), adm - timedelta(days=6), room, reqdoc=doctor)
    # One adjustment: an unused pharmacy item returned.
    if k % 5 == 2:
        item, name, base = OTHER["PH"][0]
        line("I", idnum, hosp, next_slip(), "PH", item, name + " (RETURNED)", -2, -2 * rates(base)["ABCDEFGH".index(rclass)], adm + timedelta(days=1), room)
    # Doctor's fee with its VAT line.
    fee = 5000.0 if rclass in "AB" else 8000.0
    line("I", idnum, hosp, "", "MD", doctor, "PROFESSIONAL FEE", 1, fee, adm + timedelta(days=1), room)
    line("I", idnum, hosp, "", "VT", doctor, "VAT ON PROFESSIONAL FEE", 1, vat_of(fee), adm + timedelta(days=1))
    if state != "open":
        when = billing - timedelta(hours=1)
        if p["PHICNumber"]:
            line("I", idnum, hosp, f"PH{idnum}", "PC", "", "PHILHEALTH BENEFIT", 1, 4200.0 + 600.0 * los, when)
        if k == 20:
            # A senior citizen who is also a PWD gets one of the two: the PWD discount as the discount
            # window saves it. Per revenue code the VAT comes off, then 20 % of what is left; the
            # doctor's fee's own VAT line is exempted and 20 % of the fee (the price without its
            # VAT) is the doctor's share.
            ref = f"D{2000 + k}"
            hospital = {}
            for x in ledger:
                if x[1] == idnum and x[9] == "D" and x[10] == "H":
                    hospital[x[4]] = hospital.get(x[4], 0.0) + x[8]
            vat = sum(vat_of(a) for a in hospital.values())
            discount = sum(discount_of(a - vat_of(a)) for a in hospital.values())
            line("I", idnum, hosp, ref, "FD", doctor, "DOCTOR'S SHARE OF THE DISCOUNT", 1, discount_of(fee), when,
                 drcr="P", lgrp="S")
            line("I", idnum, hosp, ref, "VT", "", "VALUE-ADDED TAX", 1, vat, when, drcr="C", lgrp="D")
            line("I", idnum, hosp, ref, "VT", doctor, "VALUE-ADDED TAX", 1, vat_of(fee), when, drcr="C", lgrp="D")
            line("I", idnum, hosp, ref, "PW", "", "PWD DISCOUNT", 1, discount, when)
        elif p["Age"] >= 60:
            line("I", idnum, hosp, f"D{2000 + k}", "CF", "", "SENIOR CITIZEN DISCOUNT", 1, 1850.0 + 35 * k, when)
        if k == 22:
            line("I", idnum, hosp, f"D{2100 + k}", "EM", "", "EMPLOYEE DISCOUNT", 1, 3000.0, when)
        if account in HMOS:
            line("I", idnum, hosp, f"HM{idnum}", "HM", "", "HMO SHARE", 1, 8000.0, when, account=account)
            hmo_lines.append((idnum, "RB", "", "", account, "", 0.0, 0.0, 8000.0, 0.0, USERS_CLERK, when))
        # Payments at the cashier for the discharged; a deposit for the billed.
        if state == "discharged":
            orn = next_or()
            receipts.append((orn, hosp, idnum, "CASH", 15000.0 + 500 * k, p["FirstName"] + " " + p["LastName"], 0, 0, "E1003", billing + timedelta(hours=2)))
            line("I", idnum, hosp, orn, "PY", "", "PAYMENT - O.R. " + orn, 1, 15000.0 + 500 * k, billing + timedelta(hours=2), user="E1003")
            orn = next_or()
            receipts.append((orn, hosp, idnum, "CASH", fee, p["FirstName"] + " " + p["LastName"], 0, 0, "E1003", billing + timedelta(hours=2)))
            line("I", idnum, hosp, orn, "PP", doctor, "PAYMENT - DOCTOR'S FEE", 1, fee, billing + timedelta(hours=2), user="E1003")
    if state == "open" and k % 3 == 0:
        orn = next_or()
        receipts.append((orn, hosp, idnum, "CASH", 10000.0, p["FirstName"] + " " + p["LastName"], 1, 0, "E1003", adm + timedelta(hours=2)))
        deposits.append((len(deposits) + 1, orn, hosp, "", 10000.0, "E1003", adm + timedelta(hours=2)))
        if k % 2 == 0:
            allocations.append((len(allocations) + 1, len(deposits), idnum, 5000.0, USERS_CLERK, adm + timedelta(days=1)))
            line("I", idnum, hosp, orn, "DP", "", "DEPOSIT APPLIED - O.R. " + orn, 1, 5000.0, adm + timedelta(days=1))
    # Discharge notices: every billed or discharged stay, and three open ones awaiting clearance.
    if state != "open" or k in (3, 7, 11):
        notice_at = (billing or TODAY) - timedelta(hours=6)
        cleared = state != "open"
        clear = [notice_at + timedelta(hours=1 + j % 3) if (cleared or j % 3 == 0) else None for j in range(25)]
        printed = billing - timedelta(minutes=30) if cleared else None
        notices.append((idnum, hosp, ROOM_BY_ID[room][3], notice_at, "N2001", "C" if cleared else "P",
                        2 if state == "discharged" else (1 if cleared else 0), printed, "E1002" if printed else None,
                        (billing + timedelta(hours=12)) if state == "billed" and k % 3 == 0 else None,
                        150.0 if state == "billed" and k % 3 == 0 else None,
                        "E1002" if state == "billed" and k % 3 == 0 else None,
                        "E1002" if cleared else None, 1 if cleared else 0, *clear))
    if k in (2, 9, 15):
        old = rooms_free[(k * 5 + 7) % len(rooms_free)]
        room_transfers.append((idnum, hosp, old, room, adm + timedelta(days=1, hours=4), "N2001"))

pd.comment("In-patient admissions: 14 open, 9 billed, 9 billed and discharged")
pd.insert("tbPatient", ["IDNum", "HospNum", "AdmDate", "RoomID", "AccountNum", "AttendingDoctor1", "ServiceID", "PatientClass",
                        "AdmittingClerk", "BillingDate", "BillingClerk", "DcrDate", "DischargeClerk", "CreditLine", "Remarks",
                        "ControlNum", "isPHIC", "IsSendSMS", "cashbasis"],
          [(a["IDNum"], a["HospNum"], a["AdmDate"], a["RoomID"], a["AccountNum"], a["Doctor"], a["ServiceID"], a["PatientClass"],
            "E1005", a["BillingDate"], USERS_CLERK if a["BillingDate"] else "", a["DcrDate"],
            USERS_CLERK if a["DcrDate"] else "", 50000.0 if a["AccountNum"] else 0.0,
            "FOR CASH BASIS - NO DEPOSIT" if a["k"] == 12 else "", a["ControlNum"], a["isPHIC"],
            1 if a["State"] == "discharged" and a["Patient"]["CellNum"] else 0, 1 if a["k"] == 12 else 0)
           for a in admissions])
pd.comment("Departments that serve two open stays on cash only")
pd.lines.append("UPDATE tbPatient SET Okeyph = 0, okeylab = 0 WHERE IDNum = '260313';")
pd.lines.append("UPDATE tbPatient SET okeylab = 0, okeyxray = 0 WHERE IDNum = '260305';")
pd.insert("tbPatient2", ["IDNum", "PackageID", "VIP", "SeniorCitizen", "PWD", "PHICMemberType"],
          [(a["IDNum"], a["Package"], 1 if a["k"] == 8 else 0, 1 if a["Senior"] else 0, 1 if a["k"] == 20 else 0,
            "M" if a["Patient"]["PHICNumber"] else None) for a in admissions])
pd.comment("Room transfers")
pd.insert("tbAdmRoomTransfer", ["IDNum", "HospNum", "OldRoomID", "NewRoomID", "TransferDate", "UserID"], room_transfers)

# Out-patient visits: 30, of 30 patients (18 of them also admitted some time).
visits = []
for v in range(30):
    # Two visits were consolidated into an open admission of the same patient.
    consolidated_into = admissions[v % 14] if v in (13, 27) else None
    p = consolidated_into["Patient"] if consolidated_into else patients[(v * 3 + 20) % 50]
    idnum = f"{260401 + v}B"
    when = TODAY - timedelta(days=v % 10, hours=2 + v % 6)
    billed = v >= 12
    account = HMOS[v % len(HMOS)] if v % 5 == 0 else ""
    is_er = v % 4 == 1
    consolidated = consolidated_into["IDNum"] if consolidated_into else None
    visits.append(dict(IDNum=idnum, HospNum=p["HospNum"], AdmDate=when, AccountNum=account, Doctor=DOCTORS[(v + 3) % 15][0],
                       BillingDate=when + timedelta(hours=3) if billed else None, IsER=is_er, AdmNum=consolidated,
                       # Most billed visits have gone home; the first four billed ones are still in the clinic.
                       DcrDate=when + timedelta(hours=3, minutes=30) if v >= 16 and consolidated is None else None,
                       Senior=p["Age"] >= 60, Patient=p, v=v))
    hosp = p["HospNum"]
    slip = next_slip()
    if is_er:
        line("O", idnum, hosp, slip, "ER", "ER001", "ER FEE", 1, 500.0, when + timedelta(minutes=10), "ER")
    for item, name, base in [OTHER_ITEM for OTHER_ITEM in (EXAMS["LB"][v % 10], EXAMS["XR"][v % 6])][: 1 + v % 2]:
        line("O", idnum, hosp, slip, item[:2], item, name, 1, float(rates(base)[0 if not account else 2]), when + timedelta(minutes=30), "OPD")
    line("O", idnum, hosp, "", "MD", DOCTORS[(v + 3) % 15][0], "PROFESSIONAL FEE", 1, 800.0, when + timedelta(hours=1), "OPD")
    line("O", idnum, hosp, "", "VT", DOCTORS[(v + 3) % 15][0], "VAT ON PROFESSIONAL FEE", 1, vat_of(800), when + timedelta(hours=1))
    discount = 0.0
    if billed and p["Age"] >= 60:
        discount = round(0.2 * sum(x[8] for x in ledger if x[1] == idnum and x[4] not in ("MD", "VT")), 2)
    if billed and not account:
        orn = next_or()
        total = 800.0 + sum(x[8] for x in ledger if x[1] == idnum and x[4] not in ("MD", "VT")) - discount
        receipts.append((orn, hosp, idnum, "CASH", total, p["FirstName"] + " " + p["LastName"], 0, 0, "E1003", when + timedelta(hours=3)))
        line("O", idnum, hosp, orn, "PY", "", "PAYMENT - O.R. " + orn, 1, total, when + timedelta(hours=3), user="E1003")
    if discount:
        line("O", idnum, hosp, f"D{3000 + v}", "CF", "", "SENIOR CITIZEN DISCOUNT", 1, discount, when + timedelta(hours=2, minutes=50))

pd.comment("Out-patient visits: 12 open, 18 billed (13 of them gone home); two consolidated into an admission")
pd.insert("tbOutPatient", ["IDNum", "HospNum", "AdmDate", "AccountNum", "DoctorID", "ServiceID", "IsER", "BillingDate",
                           "DcrDate", "BillingClerk", "CreditLine", "isPHIC", "SeniorCitizen", "PackageID", "AdmNum", "ControlNum"],
          [(x["IDNum"], x["HospNum"], x["AdmDate"], x["AccountNum"], x["Doctor"], "MED", x["IsER"], x["BillingDate"], x["DcrDate"],
            USERS_CLERK if x["BillingDate"] else "", 5000.0 if x["AccountNum"] else None, 0, 1 if x["Senior"] else 0,
            "PKG004" if x["v"] == 6 else None, x["AdmNum"],
            f"OPD{x['BillingDate'].year}{x['BillingDate'].month:02d}{x['v']:06d}" if x["BillingDate"] and x["v"] % 3 == 0 else None)
           for x in visits])

pd.comment("Loyalty cards")
cards = [patients[i]["HospNum"] for i in (0, 4, 9, 21)]
pd.insert("tbCardMaster", ["HospNum", "CardNumber", "IssueDate", "Status"], [(c, c, datetime(2024, 6, 1), "A") for c in cards])
pd.comment("Control-number counters")
pd.insert("PxControlNum", ["IPD", "OPD"], [(control_ipd, 27)])
pd.write()

# ---------------------------------------------------------------- Medicare (claims)
med.comment("Claim forms and milestones")
med.insert("tbMedForm1", ["IDNum", "HospNum", "PHICNumber", "MemberType", "SubmittedDate", "UserID"],
           [(a["IDNum"], a["HospNum"], a["Patient"]["PHICNumber"], "M", a["DcrDate"], "E1004")
            for a in admissions if a["State"] == "discharged" and a["Patient"]["PHICNumber"]])
med.insert("tbQualityObjective", ["IDNum", "Form1UserID", "Form1Date"],
           [(a["IDNum"], "E1004" if a["k"] % 2 else "", a["DcrDate"]) for a in admissions if a["State"] == "discharged"])
med.comment("Estimated PhilHealth benefit of the billed stays")
rows = []
for a in admissions:
    if a["State"] != "open" and a["Patient"]["PHICNumber"]:
        los = a["k"] % 5 + 2
        rows.append((a["IDNum"], "RB", "", a["Rate"] * los, 600.0 * los, "A", "M", "E1004", a["BillingDate"]))
        rows.append((a["IDNum"], "DM", "", 3000.0, 3000.0, "A", "M", "E1004", a["BillingDate"]))
        rows.append((a["IDNum"], "XL", "", 1200.0, 1200.0, "A", "M", "E1004", a["BillingDate"]))
med.insert("tbMedPHICEstimate", ["IDNum", "BenefitGroup", "DoctorID", "ActualCharges", "Benefit", "CaseCategory", "MemberType", "UserID", "TransDate"], rows)
med.write()

# ---------------------------------------------------------------- Station
st = Script("Station", "discharge notices and nurse requests")
clear_cols = ["XR", "US", "CT", "PA", "PT", "LB", "CS", "DT", "NU", "Cancer", "OR", "HS", "NIC", "DR", "AU", "DI", "PH",
              "IC", "ER", "EL", "MM", "EY", "RT", "CCU", "LR"]
st.comment("Discharge notices with departmental clearance")
st.insert("tbNurseDischargeNotice",
          ["IDNum", "HospNum", "StationID", "NoticeDate", "NurseID", "Status", "HBPSStatus", "PrintingDate", "PrintedBy",
           "BillUpTo", "HourlyRate", "UpdBillUpToClerk", "ClearedBy", "AllCleared"] + [c + "ClearDate" for c in clear_cols],
          notices)
st.comment("Nurse and ER requests; an empty RecordStatus is pending")
rows = []
for x in visits[:12]:
    if x["v"] % 4 == 1:
        rows.append((x["IDNum"], x["HospNum"], "ERS", "LB", "LB001", 1, x["AdmDate"] + timedelta(minutes=40), "", "N2002"))
for x in visits[12:16]:
    rows.append((x["IDNum"], x["HospNum"], "ERS", "XR", "XR001", 1, x["AdmDate"] + timedelta(minutes=40), "X", "N2002"))
for a in admissions[:4]:
    rows.append((a["IDNum"], a["HospNum"], ROOM_BY_ID[a["RoomID"]][3], "PH", "PH001", 10, a["AdmDate"] + timedelta(hours=8), "", "N2001"))
st.insert("tbNurseCommunicationFile", ["IDNum", "HospNum", "StationID", "RevenueID", "ItemID", "Quantity", "RequestDate", "RecordStatus", "UserID"], rows)
st.write()

# ---------------------------------------------------------------- Prepaid
pp = Script("Prepaid", "package charges")
pp.comment("Package charges of the delivery-package admission")
a = admissions[5]
pp.insert("tbPreBillingCharges", ["IDNum", "HospNum", "RequestNum", "ItemID", "Amount", "DoctorID", "UserID", "RefNum",
                                  "AccountNum", "RevenueID", "PackageID", "Quantity", "TransDate"],
          [(a["IDNum"], a["HospNum"], f"RQ{8000 + i}", item, float(amount * qty), a["Doctor"] if rev == "OB" else "",
            USERS_CLERK, "PK1001", a["AccountNum"], rev, "PKG001", qty, a["AdmDate"] + timedelta(hours=2))
           for i, (rev, item, desc, qty, amount) in enumerate(PACKAGES[0][4], 1)])
pp.write()

# ---------------------------------------------------------------- Billing
bl = Script("Billing", "users, rights, counters, the ledger, payments and documents")
USERS = [
    # user id, employee code, name, position, rights letters, check settings, password, form-2 flags
    ("admin", "E1001", "MARIBEL S. DIZON", "BILLING SUPERVISOR", "ACEKST", 1, "admin2026", "all"),
    ("clerk", "E1002", "JOANNA P. MANALO", "BILLING CLERK", "T", 0, "clerk2026", "clerk"),
    ("cashier", "E1003", "RONALD T. DE LEON", "CASHIER", "K", 0, "cashier2026", "cashier"),
    ("phic", "E1004", "LEA M. PINEDA", "PHILHEALTH CLAIMS OFFICER", "E", 0, "phic2026", "phic"),
    ("auditor", "E1005", "ARTURO G. SIBAL", "INTERNAL AUDITOR", "S", 0, "auditor2026", "auditor"),
    ("viewer", "E1006", "KAREN V. TOLENTINO", "ACCOUNTING ASSISTANT", "", 0, "viewer2026", None),
]
FLAGS = ["Verify", "Reports", "BuildFile", "Discharge", "Consolidate", "PartitionAccount", "UpdateAccount", "SOA",
         "UpdateBill", "AdjustBill", "ClearanceSlip", "ClearanceOverride", "HPBS", "RevokeHBPS", "PaymentRequest",
         "ComputeDiscount", "ORCancellation", "Refund", "ComputerizedOR", "ManualOR", "TemporaryOR", "MasterFile",
         "PatientLedger", "Allocation", "BlockList", "ManualAR", "CIFile", "RecomputeBill", "RoomUpgrade", "RUVComputation"]
BILLING_TAB = {"Verify", "Reports", "BuildFile", "Discharge", "Consolidate", "PartitionAccount", "UpdateAccount", "SOA",
               "UpdateBill", "AdjustBill", "ClearanceSlip", "ClearanceOverride", "HPBS", "RevokeHBPS", "PaymentRequest",
               "ComputeDiscount", "RoomUpgrade", "RUVComputation"}
PROFILE_FLAGS = {
    "all": BILLING_TAB,
    "clerk": {"Reports", "Discharge", "UpdateAccount", "SOA", "UpdateBill", "AdjustBill", "ClearanceSlip", "HPBS",
              "ComputeDiscount", "RoomUpgrade"},
    "cashier": {"Reports", "SOA", "PaymentRequest", "Consolidate"},
    "phic": {"Reports", "SOA", "ComputeDiscount", "RUVComputation"},
    "auditor": {"Verify", "Reports", "SOA", "ClearanceOverride", "PartitionAccount"},
}
bl.comment("Login users; the demo passwords are listed in database/README.md")
rows = []
for u in USERS:
    salt, digest = hash_parts(u[6], "user:" + u[0])
    rows.append((u[0], u[1], u[2], u[3], "2", u[4], u[5], salt, digest, ITERATIONS, 1))
bl.insert("tbSecUser", ["UserID", "EmployeeCode", "EmployeeName", "Position", "DepartmentCode", "UserRights",
                        "CheckUserSettings", "PasswordSalt", "PasswordHash", "HashIterations", "Active"], rows)
bl.comment("Rights rows of the BILLING module (form type 2); the viewer has none")
rows = []
for u in USERS:
    if u[7]:
        granted = PROFILE_FLAGS[u[7]]
        rows.append((u[1], "2", *[1 if f in granted else 0 for f in FLAGS]))
rows.append(("E1003", "1", *[1 if f in {"Reports", "ComputerizedOR", "ManualOR", "Refund", "ClearanceSlip"} else 0 for f in FLAGS]))
bl.insert("tbFinancialUserSettings", ["UserID", "FormType"] + FLAGS, rows)

bl.comment("Approval passwords (the auditor's is compared in capitals, so its hash is of the capitals)")
bl.insert("tbBillPasswords", ["Auditor", "PackageEdit"],
          [(encoded_hash("AUDIT2026", "Auditor"), encoded_hash(" PLOVMIT", "PackageEdit"))])

bl.comment("Number series: the last number issued")
bl.insert("tbBillChargeSlip", ["LastChargeSlipNumber"], [(charge_slip,)])
bl.insert("tbParsLastNumber", ["ControlNum"], [(2031,)])
bl.insert("tbParsLastCertNum", ["CertNum"], [(2,)])
bl.insert("tbBillRefundVoucherNumber", ["LastRVNum"], [(1,)])
bl.insert("tbBillRoomUpgrade", ["ControlNum"], [(1,)])

bl.comment("Login log")
bl.insert("tbBilling_UserLogin", ["logsequence", "EmployeeID", "LoginDate", "LogOutDate", "Remarks"],
          [(1, "E1002", TODAY - timedelta(days=1, hours=1), TODAY - timedelta(hours=16),
            "LogIn (BILLING):Click Save(Transaction Entry);Exit program;"),
           (2, "E1001", TODAY - timedelta(days=1), TODAY - timedelta(hours=15), "LogIn (BILLING):Exit program;")])

bl.comment("The ledger: charges, adjustments, credits and payments of every admission and visit")
# Doctor-fee lines and their VAT lines carry the charge slip of their admission's first slip.
bl.insert("tbBillDailyBill", ["PatientType", "IDNum", "HospNum", "RefNum", "RevenueID", "ItemID", "Description", "Quantity",
                              "Amount", "DrCr", "Lgrp", "UserID", "TransDate", "RoomID", "RequestDocID", "AccountNum",
                              "PackageMarker", "PackageID"], ledger)
bl.comment("Official receipts, deposits and their allocation")
bl.insert("tbBillOfficialReceipt", ["ORNumber", "HospNum", "IDNum", "PaymentType", "Amount", "Payor", "IsDeposit", "Cancelled",
                                    "UserID", "TransDate"], receipts)
bl.insert("tbBillDeposit", ["DepositID", "RefNum", "HospNum", "AccountNum", "Amount", "UserID", "TransDate"], deposits)
bl.insert("tbBillDepositAllocation", ["AllocationID", "DepositID", "IDNum", "Amount", "UserID", "TransDate"], allocations)
bl.comment("HMO shares")
bl.insert("tbBillHMOCharges", ["IDNum", "RevenueID", "ItemID", "RefNum", "PrimaryAccount", "SecondaryAccount", "PrimaryAmount",
                               "SecondaryAmount", "PrimaryInCost", "SecondaryInCost", "UserID", "TransDate"], hmo_lines)
bl.comment("A bill split over the patient and a company, each share within what is owed on its part")
a = next(x for x in admissions if x["State"] == "billed" and not x["AccountNum"])
owed = {"H": 0, "F": 0}
for l in ledger:
    if l[1] == a["IDNum"]:
        credit = l[9] == "C" or l[10] == "S"
        part = "F" if l[10] == "F" or (l[10] == "S" and l[9] == "P") else "H"
        owed[part] += -l[8] if credit else l[8]
fee = next(l for l in ledger if l[1] == a["IDNum"] and l[10] == "F")
hospital_share, fee_share = 3000.0, 2000.0
assert hospital_share <= owed["H"] and fee_share <= owed["F"]
bl.insert("tbParsMultipleCompanyMaster", ["IDNum", "PrimaryAccount", "PrimaryAccountAmount", "HospBillPrimary", "ProfFeePrimary",
                                          "Account1", "Account1Amount", "HospBill1", "ProfFee1", "UserID", "TransDate"],
          [(a["IDNum"], "", round(owed["H"] + owed["F"] - hospital_share - fee_share, 2), round(owed["H"] - hospital_share, 2),
            round(owed["F"] - fee_share, 2), "C0002", hospital_share + fee_share, hospital_share, fee_share, USERS_CLERK,
            a["BillingDate"])])
bl.insert("tbParsMultipleCompanyProfFee", ["IDNum", "ItemID", "AccountNum", "PrimaryAccount", "Amount", "UserID", "TransDate"],
          [(a["IDNum"], fee[5], "C0002", "", fee_share, USERS_CLERK, a["BillingDate"])])
bl.comment("Senior-citizen discount details of the billed seniors")
rows = []
for a in admissions:
    # 260321 has the PWD discount instead.
    if a["State"] != "open" and a["Senior"] and a["k"] != 20:
        rows.append((a["IDNum"], a["HospNum"], a["Patient"]["SeniorCitizenID"], "PH", 1500.0, 160.71, 267.86, USERS_CLERK, a["BillingDate"]))
bl.insert("tbBillSeniorDiscountDetails", ["IDNum", "HospNum", "SeniorCitizenID", "RevenueID", "Gross", "VATExempt", "Discount", "UserID", "TransDate"], rows)
bl.comment("Package deal of the delivery admission")
a = admissions[5]
bl.insert("tbPackage_Transaction", ["IDNum", "HospNum", "PackageID", "RevenueID", "ItemID", "Description", "Quantity", "Amount",
                                    "ActualQuantity", "ActualAmount", "RefNum", "UserID", "TransDate"],
          [(a["IDNum"], a["HospNum"], "PKG001", rev, item, desc, qty, float(amount * qty), qty if rev != "RB" else 1,
            float(amount * (qty if rev != "RB" else 1)), "PK1001", USERS_CLERK, a["AdmDate"] + timedelta(hours=2))
           for rev, item, desc, qty, amount in PACKAGES[0][4]])
bl.comment("Documents: a statement footer, a claim slip, a promissory note, a refund voucher, certificates")
billed = [x for x in admissions if x["State"] == "billed"]
bl.insert("tbBillFooter", ["IDNum", "Footer1", "UserID1", "Footer2", "UserID2"],
          [(billed[0]["IDNum"], "PLEASE SETTLE YOUR ACCOUNT AT THE CASHIER.", "E1002", "THANK YOU FOR CHOOSING SRMC.", "E1002")])
bl.insert("tbBillClaimSlip", ["IDNum", "Status", "TransDate", "BillingClerk", "CallReceivedTime", "CallReceivedDate", "Window",
                              "PickUpTime", "RoomTime"],
          [(billed[1]["IDNum"], "S", billed[1]["BillingDate"], "E1002", "10:30 AM", billed[1]["BillingDate"].strftime("%m/%d/%Y"),
            "3", "1:00 PM", "3:00 PM")])
pn = billed[2]
bl.insert("tbParsPromisory", ["IDNum", "PnNumber", "HospNum", "dcrDate", "DueDate", "PromisoryDate", "MakerName", "Amount",
                              "Remarks", "InterestRate", "hospbill", "ARBalance", "ApprovedBy", "BillingStaff", "Collateral",
                              "Terms", "MakerCode", "UserID", "TransDate"],
          [(pn["IDNum"], "00000001", pn["HospNum"], "", TODAY + timedelta(days=30), TODAY - timedelta(hours=4),
            pn["Patient"]["FirstName"] + " " + pn["Patient"]["LastName"], 25000.0, "BALANCE AFTER PHILHEALTH", 0.0,
            25000.0, 25000.0, "ROSALINDA M. CUNANAN", "JOANNA P. MANALO", "NONE", "MONTHLY, 5 INSTALLMENTS", "CM0001",
            USERS_CLERK, TODAY - timedelta(hours=4))])
bl.insert("tbParsCoMaker", ["CoMakerCode", "Name", "Address", "ZipCode", "TelNo"],
          [("CM0001", pn["Patient"]["FirstName"] + " " + pn["Patient"]["LastName"], pn["Patient"]["HouseStreet"], pn["Patient"]["ZipCode"], "0917-555-2211"),
           ("CM0002", "LORNA C. DAVID", "PUROK 2, SAN JOSE", "2300", "0918-555-3344")])
d = next(x for x in admissions if x["State"] == "discharged")
bl.insert("tbBillRefundVoucher", ["VoucherNum", "IDNum", "HospNum", "Payee", "Amount", "Reason", "UserID", "TransDate"],
          [("RV1", d["IDNum"], d["HospNum"], d["Patient"]["FirstName"] + " " + d["Patient"]["LastName"], 500.0,
            "OVERPAYMENT", USERS_CLERK, d["DcrDate"] + timedelta(days=1))])
line("I", d["IDNum"], d["HospNum"], "RV1", "RV", "", "REFUND - RV1", 1, 500.0, d["DcrDate"] + timedelta(days=1))
bl.insert("tbBillDailyBill", ["PatientType", "IDNum", "HospNum", "RefNum", "RevenueID", "ItemID", "Description", "Quantity",
                              "Amount", "DrCr", "Lgrp", "UserID", "TransDate", "RoomID", "RequestDocID", "AccountNum",
                              "PackageMarker", "PackageID"], ledger[-1:])
bl.insert("tbBillProcCert", ["RecordCount", "ReportType", "IDNum", "LastName", "FirstName", "MiddleName", "PxName", "ProcName",
                             "Amount", "Company", "UserID", "Transdate"],
          [(1, 1, d["IDNum"], d["Patient"]["LastName"], d["Patient"]["FirstName"], d["Patient"]["MiddleName"], "", "APPENDECTOMY",
            65000.0, "PCSO TARLAC", USERS_CLERK, TODAY - timedelta(days=3)),
           (2, 4, billed[0]["IDNum"], "", "", "", billed[0]["Patient"]["LastName"] + ", " + billed[0]["Patient"]["FirstName"], "",
            0.0, "PCSO TARLAC", USERS_CLERK, TODAY - timedelta(days=1))])
bl.insert("tbBillClearanceLog", ["Transdate", "CutOffTime", "UserID"], [(datetime(2026, 1, 2, 8, 5, 0), datetime(2026, 1, 1, 14, 0, 0), "E1001")])
bl.insert("tbBillRoomTransferHistory", ["IDNum", "OldRoomID", "NewRoomID", "UserID", "Status", "TransDate", "DebitMemo"],
          [(room_transfers[0][0], room_transfers[0][2], room_transfers[0][3], USERS_CLERK, "P", room_transfers[0][4] + timedelta(hours=2), "RU1")])
bl.comment("Payment requests and notices sent: 1 notice for payment, 2 notice to the patient, 3 notice to the doctor")
bl.insert("tbBillPaymentRequestNotice", ["IDNum", "NoticeKind", "UserID", "TransDate"],
          [(admissions[k]["IDNum"], kind, USERS_CLERK, TODAY - timedelta(days=days, hours=2))
           for k, kind, days in ((0, "1", 2), (1, "1", 1), (4, "2", 1), (6, "1", 3), (6, "3", 1), (10, "2", 2), (15, "1", 1), (17, "3", 2))])
bl.comment("Loyalty points")
bl.insert("CardTransaction", ["CardNumber", "IDNum", "RefNum", "Amount", "Points", "UserID", "TransDate"],
          [(c, "", f"C{1000 + i}BI", 12000.0, 120.0 + 35 * i, USERS_CLERK, datetime(2025, 8 + i % 4, 10)) for i, c in enumerate(cards)])
bl.insert("DoctorsLoyaltyTrans", ["DoctorID", "IDNum", "RefNum", "Amount", "HospitalPoints", "UserID", "TransDate"],
          [(dd[0], "", f"DL{100 + i}", 50000.0, 500.0 + 100 * i, USERS_CLERK, datetime(2025, 12, 1)) for i, dd in enumerate(DOCTORS[:5])])
bl.write()

print("demo data written:", len(patients), "patients,", len(admissions), "admissions,", len(visits), "visits,", len(ledger), "ledger lines")
