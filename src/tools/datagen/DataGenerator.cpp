#include "DataGenerator.h"

#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <utility>
#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace datagen {

namespace {

using db::DbError;

[[noreturn]] void fail(sqlite3 *db, const char *what)
{
    throw DbError(QStringLiteral("%1: %2").arg(QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

void exec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString message = QString::fromUtf8(err ? err : "unknown error");
        sqlite3_free(err);
        throw DbError(message);
    }
}

std::int64_t scalar(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        fail(db, sql);
    std::int64_t value = 0;
    if (sqlite3_step(st) == SQLITE_ROW)
        value = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return value;
}

// Runs one demo script on its database file alone, inside one transaction.
void runScriptOnFile(const QString &folder, const QString &database)
{
    QFile file(QStringLiteral(":/database/demo/%1.sql").arg(database));
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Cannot read the demo data of database '%1'.").arg(database));
    const QByteArray script = file.readAll();
    const QString path = QDir(folder).filePath(db::EmbeddedBackend::fileName(database));
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_close_v2(handle);
        throw DbError(QStringLiteral("Cannot open database \"%1\": %2").arg(database, message));
    }
    sqlite3_busy_timeout(handle, 10000);
    db::registerServerCollation(handle);
    char *err = nullptr;
    const QByteArray wrapped = "BEGIN;\n" + script + "\n;COMMIT;";
    if (sqlite3_exec(handle, wrapped.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString message = QString::fromUtf8(err ? err : "unknown error");
        sqlite3_free(err);
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(handle);
        throw DbError(QStringLiteral("The demo data of database '%1' could not be loaded: %2").arg(database, message));
    }
    sqlite3_close_v2(handle);
}

// 'yyyy-MM-dd HH:mm:ss' of seconds since 1970-01-01 00:00:00 (the stored date-time form).
std::string dateTimeText(std::int64_t seconds)
{
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Civil date from a day count (Howard Hinnant's algorithm).
    days += 719468;
    const std::int64_t era = days / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    const int year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, int(rest / 3600),
                  int(rest % 3600 / 60), int(rest % 60));
    return buffer;
}

// One prepared insert, its values bound by position and stepped.
class Insert {
public:
    Insert(sqlite3 *db, const char *sql) : m_db(db)
    {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_st, nullptr) != SQLITE_OK)
            fail(db, sql);
    }
    ~Insert() { sqlite3_finalize(m_st); }
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;

    Insert &text(const std::string &value)
    {
        sqlite3_bind_text(m_st, ++m_index, value.data(), int(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert &integer(std::int64_t value)
    {
        sqlite3_bind_int64(m_st, ++m_index, value);
        return *this;
    }
    // Money in centavos.
    Insert &money(std::int64_t centavos)
    {
        if (centavos % 100 == 0)
            sqlite3_bind_int64(m_st, ++m_index, centavos / 100);
        else
            sqlite3_bind_double(m_st, ++m_index, double(centavos) / 100.0);
        return *this;
    }
    Insert &null()
    {
        sqlite3_bind_null(m_st, ++m_index);
        return *this;
    }
    void step()
    {
        if (sqlite3_step(m_st) != SQLITE_DONE)
            fail(m_db, sqlite3_sql(m_st));
        sqlite3_reset(m_st);
        m_index = 0;
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_st = nullptr;
    int m_index = 0;
};

struct Room {
    std::string id;
    int classIndex;              // 0..7 for rate classes A..H
    std::int64_t rateCentavos;
};

struct Item {
    std::string revenue;
    std::string code;
    std::string name;
    std::array<std::int64_t, 8> rates;  // centavos, classes A..H
};

std::vector<Room> loadRooms(sqlite3 *db)
{
    std::vector<Room> rooms;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT RoomID, RoomClassID, RoomRate FROM Build_File.tbCoRoom WHERE Active = 1 ORDER BY RoomID", -1,
                       &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        const auto *cls = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
        rooms.push_back({reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), cls && *cls ? (*cls - 'A') & 7 : 0,
                         std::int64_t(sqlite3_column_double(st, 2) * 100.0 + 0.5)});
    }
    sqlite3_finalize(st);
    if (rooms.empty())
        throw DbError(QStringLiteral("The code tables hold no rooms."));
    return rooms;
}

std::vector<Item> loadItems(sqlite3 *db, const char *sql)
{
    std::vector<Item> items;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        Item item;
        item.revenue = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        item.code = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
        item.name = reinterpret_cast<const char *>(sqlite3_column_text(st, 2));
        for (int c = 0; c < 8; ++c)
            item.rates[c] = std::int64_t(sqlite3_column_double(st, 3 + c) * 100.0 + 0.5);
        items.push_back(std::move(item));
    }
    sqlite3_finalize(st);
    if (items.empty())
        throw DbError(QStringLiteral("The code tables hold no chargeable items."));
    return items;
}

std::vector<std::string> loadCodes(sqlite3 *db, const char *sql)
{
    std::vector<std::string> codes;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        codes.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return codes;
}

const char *const kLastNames[] = {
    "DELA CRUZ", "GARCIA", "REYES", "RAMOS", "MENDOZA", "SANTOS", "FLORES", "GONZALES", "BAUTISTA", "VILLANUEVA",
    "FERNANDEZ", "CRUZ", "DE GUZMAN", "LOPEZ", "PEREZ", "CASTILLO", "FRANCISCO", "RIVERA", "AQUINO", "CASTRO",
    "SANCHEZ", "TORRES", "DE LEON", "DOMINGO", "MARTINEZ", "RODRIGUEZ", "SANTIAGO", "SORIANO", "DELOS SANTOS", "DIAZ",
    "HERNANDEZ", "TOLENTINO", "VALDEZ", "RAMIREZ", "MORALES", "MERCADO", "AGUILAR", "NAVARRO", "MANALO", "GUTIERREZ",
    "DIZON", "CUNANAN", "MANGALINDAN", "LACSON", "YAP", "OCAMPO", "SALVADOR", "PANGILINAN", "DAVID", "SIBAL",
    "MACARAEG", "ESPIRITU", "LIWANAG", "PINEDA", "QUIAMBAO", "GALANG", "ZAMORA", "TAN", "LIM", "SY"};
const char *const kMaleNames[] = {"JOSE", "JUAN", "ANTONIO", "PEDRO", "RICARDO", "EDUARDO", "ROBERTO", "MARK ANTHONY",
                                  "JOHN PAUL", "ROMEO", "ERNESTO", "DANILO", "RODEL", "JAYSON", "CARLO", "ARNEL"};
const char *const kFemaleNames[] = {"MARIA", "ANA", "ROSARIO", "CRISTINA", "LORNA", "MA. TERESA", "JOCELYN", "MARICEL",
                                    "ROWENA", "AIZA", "KRISTINE JOY", "MARY GRACE", "LEONORA", "CORAZON", "ELENA", "NORMA"};
const char *const kBarangays[] = {"SAN VICENTE", "SAN ISIDRO", "SAN NICOLAS", "POBLACION", "MALIWALO", "SAN RAFAEL",
                                  "STO. CRISTO", "MATATALAIB", "SAN SEBASTIAN", "CUT-CUT", "BALIBAGO", "SAN JOSE"};

template <typename T, std::size_t N>
const char *pick(std::mt19937 &rng, const T (&list)[N])
{
    return list[rng() % N];
}

// Secondary indexes of the bulk tables are dropped while the rows go in and built again after:
// sorting once is much faster than keeping them up to date row by row.
class DeferredIndexes {
public:
    DeferredIndexes(sqlite3 *db, const std::vector<std::pair<std::string, std::string>> &tables) : m_db(db)
    {
        for (const auto &[database, table] : tables) {
            const std::string query = "SELECT name, sql FROM " + database +
                                      ".sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL";
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) != SQLITE_OK)
                fail(db, query.c_str());
            sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW) {
                const std::string name = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
                std::string sql = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
                const auto at = sql.find("INDEX ");
                if (at == std::string::npos)
                    continue;
                sql.insert(at + 6, database + ".");
                m_drops.push_back("DROP INDEX " + database + "." + name);
                m_creates.push_back(std::move(sql));
            }
            sqlite3_finalize(st);
        }
        for (const std::string &drop : m_drops)
            exec(m_db, drop.c_str());
    }
    void rebuild()
    {
        for (const std::string &create : m_creates)
            exec(m_db, create.c_str());
    }

private:
    sqlite3 *m_db;
    std::vector<std::string> m_drops;
    std::vector<std::string> m_creates;
};

// The demo's "today": the newest stay of a generated hospital begins shortly before it.
constexpr std::int64_t kToday = 1773651600;        // 2026-03-16 09:00:00
constexpr std::int64_t kSpan = 5LL * 365 * 86400;  // five years of history

} // namespace

void installDemoData(const QString &folder)
{
    db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::CreateIfMissing);  // schemas
    for (const QString &name : db::EmbeddedBackend::databaseNames())
        runScriptOnFile(folder, name);
}

GeneratedCounts generateHospitalData(const QString &folder, std::int64_t patients, std::uint32_t seed)
{
    if (patients < 0)
        throw DbError(QStringLiteral("The number of patients cannot be negative."));
    {
        auto backend = db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::CreateIfMissing);
        if (scalar(backend->handle(), "SELECT count(*) FROM Patient_Data.tbMaster") > 0)
            throw DbError(QStringLiteral("The folder '%1' already holds patients.").arg(QDir::toNativeSeparators(folder)));
        if (scalar(backend->handle(), "SELECT count(*) FROM Build_File.tbCoRevenueCode") == 0) {
            backend.reset();
            runScriptOnFile(folder, QStringLiteral("Build_File"));
        }
    }

    auto backend = db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist);
    sqlite3 *db = backend->handle();
    for (const QString &name : db::EmbeddedBackend::databaseNames())
        exec(db, QStringLiteral("PRAGMA %1.cache_size = -131072;").arg(name).toUtf8().constData());

    const std::vector<Room> rooms = loadRooms(db);
    const std::vector<Item> exams = loadItems(
        db, "SELECT RevenueID, ExamID, Description, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH"
            " FROM Build_File.tbCoExam WHERE Active = 1 ORDER BY RevenueID, ExamID");
    const std::vector<Item> supplies = loadItems(
        db, "SELECT RevenueID, ItemID, OtherRevenue, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH"
            " FROM Build_File.tbCoOtherRevenue WHERE Active = 1 AND RevenueID IN ('PH', 'CS') ORDER BY RevenueID, ItemID");
    std::vector<std::string> doctors = loadCodes(db, "SELECT DoctorID FROM Build_File.tbCoDoctor WHERE Active = 1 ORDER BY DoctorID");
    std::vector<std::string> accounts =
        loadCodes(db, "SELECT AccountNum FROM Build_File.tbCoCompany WHERE Status = 'A' ORDER BY AccountNum");
    std::vector<std::string> zipCodes = loadCodes(db, "SELECT ZipCode FROM Build_File.tbCoAddress ORDER BY ZipCode");
    if (doctors.empty())
        doctors.emplace_back("");
    if (zipCodes.empty())
        zipCodes.emplace_back("");

    std::mt19937 rng(seed);
    GeneratedCounts counts;

    exec(db, "BEGIN IMMEDIATE");
    try {
        if (scalar(db, "SELECT count(*) FROM Patient_Data.tbHospitalInfo") == 0)
            exec(db, "INSERT INTO Patient_Data.tbHospitalInfo (Company, Address1, tinno, ContactNo, MTSServerName, ClientName,"
                     " Administrator, isChargeUnusedPackageItems, isHMOItemized, isHMOTabular, isLoyaltyCard, isSOAColumnar,"
                     " IsAllowSendSMS, ActivatePHICPNF, CutOffClearanceTime) VALUES ('ST. RAPHAEL MEDICAL CENTER',"
                     " 'ROMULO BLVD., SAN RAFAEL, TARLAC CITY, TARLAC 2300', '004-512-338-000', '(045) 982-0011',"
                     " 'SRMC-APP01', 'SRMC', 'DR. ERNESTO L. PANGILINAN, MHA', 0, 1, 1, 1, 0, 0, 1, '2026-01-01 14:00:00')");

        DeferredIndexes deferred(db, {{"Patient_Data", "tbMaster"},
                                      {"Patient_Data", "tbPatient"},
                                      {"Patient_Data", "tbOutPatient"},
                                      {"Billing", "tbBillDailyBill"},
                                      {"Billing", "tbBillOfficialReceipt"},
                                      {"Station", "tbNurseDischargeNotice"}});
        Insert master(db, "INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate,"
                          " CivilStatus, Religion, Nationality, HouseStreet, Barangay, ZipCode, CellNum, SeniorCitizenID,"
                          " PHICNumber, DateCreated) VALUES (?, ?, ?, ?, ?, ?, ?, 'RC', 'FIL', ?, ?, ?, ?, ?, ?, ?)");
        Insert admission(db, "INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum, AttendingDoctor1,"
                             " ServiceID, PatientClass, BillingDate, DcrDate, BillingClerk, DischargeClerk, isPHIC)"
                             " VALUES (?, ?, ?, ?, ?, ?, 'MED', 'P', ?, ?, ?, ?, ?)");
        Insert admission2(db, "INSERT INTO Patient_Data.tbPatient2 (IDNum, SeniorCitizen) VALUES (?, ?)");
        Insert visit(db, "INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, AccountNum, DoctorID, ServiceID,"
                         " BillingDate, BillingClerk, SeniorCitizen) VALUES (?, ?, ?, ?, ?, 'MED', ?, ?, ?)");
        Insert ledger(db, "INSERT INTO Billing.tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID,"
                          " Description, Quantity, Amount, DrCr, Lgrp, UserID, TransDate, RoomID, RequestDocID, AccountNum)"
                          " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Insert receipt(db, "INSERT INTO Billing.tbBillOfficialReceipt (ORNumber, HospNum, IDNum, PaymentType, Amount, Payor,"
                           " UserID, TransDate) VALUES (?, ?, ?, 'CASH', ?, ?, 'E1003', ?)");
        Insert notice(db, "INSERT INTO Station.tbNurseDischargeNotice (IDNum, HospNum, NoticeDate, Status, HBPSStatus,"
                          " PrintingDate, AllCleared, XRClearDate, LBClearDate, PHClearDate) VALUES (?, ?, ?, 'C', 2, ?, 1, ?, ?, ?)");

        std::int64_t slip = 0;
        std::int64_t orNumber = 0;
        std::int64_t admissionNumber = 1000000;
        std::int64_t visitNumber = 2000000;

        auto line = [&](const char *type, const std::string &idnum, const std::string &hosp, const std::string &ref,
                        const std::string &revenue, const std::string &item, const std::string &description,
                        std::int64_t quantity, std::int64_t centavos, const char *drcr, const char *lgrp, const char *user,
                        const std::string &when, const std::string &room, const std::string &doctor,
                        const std::string &account) {
            ledger.text(type).text(idnum).text(hosp).text(ref).text(revenue).text(item).text(description).integer(quantity)
                .money(centavos).text(drcr).text(lgrp).text(user).text(when).text(room).text(doctor).text(account);
            ledger.step();
            ++counts.chargeLines;
        };
        auto nextSlip = [&] { return "C" + std::to_string(++slip) + "BI"; };
        auto nextReceipt = [&] {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%08lld", static_cast<long long>(++orNumber));
            return std::string(buffer);
        };

        for (std::int64_t i = 0; i < patients; ++i) {
            const std::string hosp = std::to_string(5000000 + i);
            const bool male = (rng() & 1) != 0;
            const int age = int(rng() % 90) + 1;
            // Patients come in the order they were first seen: dates grow with the number.
            const std::int64_t seen = kToday - kSpan + (patients > 1 ? kSpan * i / patients : 0);
            const std::string last = pick(rng, kLastNames);
            const std::string first = male ? pick(rng, kMaleNames) : pick(rng, kFemaleNames);
            const bool senior = age >= 60;
            const bool withPhic = rng() % 5 != 0;
            master.text(hosp).text(last).text(first).text(pick(rng, kLastNames)).text(male ? "M" : "F")
                .text(dateTimeText(seen - std::int64_t(age) * 365 * 86400)).text(age < 25 ? "S" : "M")
                .text("PUROK " + std::to_string(1 + rng() % 7)).text(pick(rng, kBarangays)).text(zipCodes[rng() % zipCodes.size()]);
            if (rng() % 4)
                master.text("0917" + std::to_string(1000000 + rng() % 9000000));
            else
                master.null();
            if (senior)
                master.text("SC-" + hosp);
            else
                master.null();
            if (withPhic)
                master.text("19-" + std::to_string(100000000 + i) + "-" + std::to_string(i % 10));
            else
                master.null();
            master.text(dateTimeText(seen));
            master.step();
            ++counts.patients;

            // Three in ten patients were admitted once.
            if (i % 10 < 3) {
                const std::string idnum = std::to_string(++admissionNumber);
                const Room &room = rooms[rng() % rooms.size()];
                const std::string &doctor = doctors[rng() % doctors.size()];
                const std::string account = !accounts.empty() && rng() % 6 == 0 ? accounts[rng() % accounts.size()] : std::string();
                const std::int64_t admitted = seen + std::int64_t(rng() % 86400);
                const int days = 1 + int(rng() % 6);
                const std::int64_t billedAt = admitted + std::int64_t(days) * 86400 + 7200;
                const bool open = billedAt > kToday;
                const std::string admittedText = dateTimeText(admitted);
                admission.text(idnum).text(hosp).text(admittedText).text(room.id).text(account).text(doctor);
                if (open)
                    admission.null().null().text("").text("");
                else
                    admission.text(dateTimeText(billedAt)).text(dateTimeText(billedAt + 10800)).text("E1002").text("E1002");
                admission.integer(withPhic ? 0 : 1);
                admission.step();
                admission2.text(idnum).integer(senior ? 1 : 0);
                admission2.step();
                ++counts.admissions;

                const int stayedDays = open ? std::max<int>(1, int((kToday - admitted) / 86400)) : days;
                for (int d = 0; d < stayedDays; ++d)
                    line("I", idnum, hosp, nextSlip(), "RB", "", "ROOM AND BOARD", 1, room.rateCentavos, "D", "H", "E1002",
                         dateTimeText(admitted + std::int64_t(d) * 86400 + 3600), room.id, "", account);
                std::int64_t hospitalBill = room.rateCentavos * stayedDays;
                const std::string chargeSlip = nextSlip();
                const std::string chargeTime = dateTimeText(admitted + 5400);
                for (int n = 0; n < 3; ++n) {
                    const Item &exam = exams[rng() % exams.size()];
                    line("I", idnum, hosp, chargeSlip, exam.revenue, exam.code, exam.name, 1, exam.rates[room.classIndex], "D",
                         "H", "E1002", chargeTime, room.id, doctor, account);
                    hospitalBill += exam.rates[room.classIndex];
                }
                for (int n = 0; n < 3; ++n) {
                    const Item &supply = supplies[rng() % supplies.size()];
                    const int quantity = 1 + int(rng() % 6);
                    line("I", idnum, hosp, chargeSlip, supply.revenue, supply.code, supply.name, quantity,
                         supply.rates[room.classIndex] * quantity, "D", "H", "E1002", chargeTime, room.id, doctor, account);
                    hospitalBill += supply.rates[room.classIndex] * quantity;
                }
                const std::int64_t fee = room.classIndex < 2 ? 500000 : 800000;
                const std::int64_t vat = (fee * 12 + 56) / 112;
                line("I", idnum, hosp, "", "MD", doctor, "PROFESSIONAL FEE", 1, fee, "P", "F", "E1002", chargeTime, room.id, "", "");
                line("I", idnum, hosp, "", "VT", doctor, "VAT ON PROFESSIONAL FEE", 1, vat, "P", "F", "E1002", chargeTime, "", "", "");
                if (!open) {
                    const std::string billedText = dateTimeText(billedAt);
                    std::int64_t due = hospitalBill + vat;
                    if (withPhic) {
                        const std::int64_t benefit = std::min<std::int64_t>(hospitalBill, 420000 + 60000 * days);
                        line("I", idnum, hosp, "PH" + idnum, "PC", "", "PHILHEALTH BENEFIT", 1, benefit, "C", "D", "E1004",
                             billedText, "", "", "");
                        due -= benefit;
                    }
                    const std::string paidText = dateTimeText(billedAt + 7200);
                    if (due > 0) {
                        const std::string orn = nextReceipt();
                        receipt.text(orn).text(hosp).text(idnum).money(due).text(first + " " + last).text(paidText);
                        receipt.step();
                        ++counts.receipts;
                        line("I", idnum, hosp, orn, "PY", "", "PAYMENT - O.R. " + orn, 1, due, "C", "S", "E1003", paidText, "", "",
                             "");
                    }
                    const std::string orn = nextReceipt();
                    receipt.text(orn).text(hosp).text(idnum).money(fee).text(first + " " + last).text(paidText);
                    receipt.step();
                    ++counts.receipts;
                    line("I", idnum, hosp, orn, "PP", doctor, "PAYMENT - DOCTOR'S FEE", 1, fee, "P", "S", "E1003", paidText, "",
                         "", "");
                    const std::string noticeText = dateTimeText(billedAt - 21600);
                    const std::string clearText = dateTimeText(billedAt - 14400);
                    notice.text(idnum).text(hosp).text(noticeText).text(dateTimeText(billedAt - 1800)).text(clearText)
                        .text(clearText).text(clearText);
                    notice.step();
                    ++counts.dischargeNotices;
                }
            }

            // Four in five patients had an out-patient visit.
            if (i % 5 != 4) {
                const std::string idnum = std::to_string(++visitNumber) + "B";
                const std::int64_t when = seen + std::int64_t(rng() % 43200);
                const std::string whenText = dateTimeText(when);
                const std::string &doctor = doctors[rng() % doctors.size()];
                const bool billed = when + 10800 < kToday;
                visit.text(idnum).text(hosp).text(whenText).text("").text(doctor);
                if (billed)
                    visit.text(dateTimeText(when + 10800)).text("E1002");
                else
                    visit.null().text("");
                visit.integer(senior ? 1 : 0);
                visit.step();
                ++counts.visits;

                const Item &exam = exams[rng() % exams.size()];
                line("O", idnum, hosp, nextSlip(), exam.revenue, exam.code, exam.name, 1, exam.rates[0], "D", "H", "E1002",
                     whenText, "OPD", doctor, "");
                line("O", idnum, hosp, "", "MD", doctor, "PROFESSIONAL FEE", 1, 80000, "P", "F", "E1002", whenText, "OPD", "",
                     "");
                line("O", idnum, hosp, "", "VT", doctor, "VAT ON PROFESSIONAL FEE", 1, (80000 * 12 + 56) / 112, "P", "F",
                     "E1002", whenText, "", "", "");
                if (billed) {
                    const std::string orn = nextReceipt();
                    const std::string paidText = dateTimeText(when + 10800);
                    const std::int64_t total = exam.rates[0] + 80000 + (80000 * 12 + 56) / 112;
                    receipt.text(orn).text(hosp).text(idnum).money(total).text(first + " " + last).text(paidText);
                    receipt.step();
                    ++counts.receipts;
                    line("O", idnum, hosp, orn, "PY", "", "PAYMENT - O.R. " + orn, 1, total, "C", "S", "E1003", paidText, "", "",
                         "");
                }
            }
        }

        deferred.rebuild();

        // The counters continue after the generated numbers.
        Insert counter(db, "INSERT OR REPLACE INTO Billing.tbBillChargeSlip (RowID, LastChargeSlipNumber) VALUES (1, ?)");
        counter.integer(slip);
        counter.step();
        exec(db, "INSERT OR IGNORE INTO Billing.tbParsLastNumber (ControlNum) VALUES (0);"
                 "INSERT OR IGNORE INTO Billing.tbParsLastCertNum (CertNum) VALUES (0);"
                 "INSERT OR IGNORE INTO Billing.tbBillRefundVoucherNumber (LastRVNum) VALUES (0);"
                 "INSERT OR IGNORE INTO Billing.tbBillRoomUpgrade (ControlNum) VALUES (0);"
                 "INSERT OR IGNORE INTO Patient_Data.PxControlNum (IPD, OPD) VALUES (0, 0);");
        exec(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    exec(db, "PRAGMA analysis_limit = 1000; ANALYZE;");
    return counts;
}

} // namespace datagen
