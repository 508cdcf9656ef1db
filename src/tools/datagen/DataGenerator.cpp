#include "DataGenerator.h"

#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/ServerFunctions.h"
#include "platform/db/Vat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <optional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace datagen {

namespace {

using db::DbError;


// A disk out of room is said as the program says it.
void refuseIfFull(sqlite3 *db, int rc)
{
    if ((rc & 0xff) == SQLITE_FULL || sqlite3_errcode(db) == SQLITE_FULL)
        throw DbError(db::EmbeddedBackend::diskFullText(), SQLITE_FULL);
}

[[noreturn]] void fail(sqlite3 *db, const char *what)
{
    refuseIfFull(db, SQLITE_OK);
    throw DbError(QStringLiteral("%1: %2").arg(QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(db))), sqlite3_extended_errcode(db));
}

void exec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err); rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(err ? err : "unknown error");
        sqlite3_free(err);
        refuseIfFull(db, rc);
        throw DbError(message, rc);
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

struct CloseConnection {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using ConnectionPtr = std::unique_ptr<sqlite3, CloseConnection>;

// One database file of the folder alone, with the server's collation and functions.
ConnectionPtr openFile(const QString &folder, const QString &database)
{
    const QString path = QDir(folder).filePath(db::EmbeddedBackend::fileName(database));
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_close_v2(handle);
        throw DbError(QStringLiteral("Cannot open database \"%1\": %2").arg(database, message));
    }
    ConnectionPtr db(handle);
    sqlite3_busy_timeout(handle, 10000);
    db::registerServerCollation(handle);
    db::registerServerFunctions(handle);
    return db;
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
    ConnectionPtr db = openFile(folder, database);
    char *err = nullptr;
    const QByteArray wrapped = "BEGIN;\n" + script + "\n;COMMIT;";
    if (const int rc = sqlite3_exec(db.get(), wrapped.constData(), nullptr, nullptr, &err); rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(err ? err : "unknown error");
        sqlite3_free(err);
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        refuseIfFull(db.get(), rc);
        throw DbError(QStringLiteral("The demo data of database '%1' could not be loaded: %2").arg(database, message));
    }
}

constexpr int kDateTimeSize = 19;

struct CivilDate {
    int year, month, day;
};

// The calendar date of a day count since 1970-01-01 (Howard Hinnant's algorithm).
CivilDate civilDate(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    return {int(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

// Whole days since 1970-01-01 of a moment, rounded down (a moment before 1970 too).
std::int64_t dayOf(std::int64_t seconds) { return seconds / 86400 - (seconds % 86400 < 0 ? 1 : 0); }

bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Age in whole years on a day, by the calendar, as the program counts it: a birthday on 29 February
// comes on the 28th in other years.
int ageOn(std::int64_t birthDay, std::int64_t day)
{
    const CivilDate born = civilDate(birthDay);
    const CivilDate on = civilDate(day);
    int years = on.year - born.year;
    const int birthdayThisYear = born.month == 2 && born.day == 29 && !isLeapYear(on.year) ? 28 : born.day;
    if (on.month < born.month || (on.month == born.month && on.day < birthdayThisYear))
        --years;
    return years;
}

// 'yyyy-MM-dd HH:mm:ss' of seconds since 1970-01-01 00:00:00 (the stored date-time form).
void writeDateTime(char *out, std::int64_t seconds)
{
    // Whole days down, so that a moment before 1970 keeps a time of day from 00:00:00 on.
    const std::int64_t days = dayOf(seconds);
    const int rest = int(seconds - days * 86400);
    const CivilDate date = civilDate(days);
    auto two = [](char *p, int v) {
        p[0] = char('0' + v / 10);
        p[1] = char('0' + v % 10);
    };
    two(out, date.year / 100);
    two(out + 2, date.year % 100);
    out[4] = '-';
    two(out + 5, date.month);
    out[7] = '-';
    two(out + 8, date.day);
    out[10] = ' ';
    two(out + 11, rest / 3600);
    out[13] = ':';
    two(out + 14, rest % 3600 / 60);
    out[16] = ':';
    two(out + 17, rest % 60);
}

// A small, fast generator (splitmix64). Every patient has its own stream, drawn from the seed and the
// patient's number, so patients can be made in any order and on any thread with the same result.
class Rng {
public:
    Rng(std::uint64_t seed, std::uint64_t stream) : m_state(mix(seed * 0x9E3779B97F4A7C15ULL + mix(stream + 1))) {}
    std::uint64_t next() { return mix(m_state += 0x9E3779B97F4A7C15ULL); }
    // Uniform in [0, n).
    std::uint32_t below(std::uint32_t n) { return std::uint32_t(((next() >> 32) * n) >> 32); }

private:
    static std::uint64_t mix(std::uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t m_state;
};

// Text made while generating: blocks that never move, so rows can point into them until the
// block set is reused for the next batch.
class Arena {
public:
    char *allocate(std::size_t n)
    {
        if (m_inUse == 0 || m_used + n > kBlock) {
            if (m_inUse == m_blocks.size())
                m_blocks.push_back(std::make_unique<char[]>(kBlock));
            ++m_inUse;
            m_used = 0;
        }
        char *p = m_blocks[m_inUse - 1].get() + m_used;
        m_used += n;
        return p;
    }
    void clear()
    {
        m_inUse = 0;
        m_used = 0;
    }

private:
    static constexpr std::size_t kBlock = 256 * 1024;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_inUse = 0;
    std::size_t m_used = 0;
};

// One bound value of a generated row. Charge slip and receipt numbers are counted within their batch
// and numbered for good by the writer, which takes the batches in order.
struct Field {
    // ReceiptID: the receipt's number as an integer (a deposit's key); DepositNote: the applied
    // deposit's line text.
    enum class Kind : std::uint8_t { Null, Text, Integer, Money, Slip, Receipt, ReceiptNote, ReceiptID, DepositNote };
    const char *text = nullptr;
    std::int64_t value = 0;   // integer; centavos; number within the batch
    std::uint32_t size = 0;
    Kind kind = Kind::Null;
};

// The rows of one table in a batch, their values one after the other.
class Rows {
public:
    explicit Rows(int arity) : m_arity(arity) {}
    int arity() const { return m_arity; }
    std::size_t count() const { return m_fields.size() / std::size_t(m_arity); }
    const Field *row(std::size_t r) const { return m_fields.data() + r * std::size_t(m_arity); }
    void clear() { m_fields.clear(); }

    // Text that outlives the batch (literals, code tables) or lives in its arena.
    Rows &text(std::string_view v)
    {
        m_fields.push_back({v.data(), 0, std::uint32_t(v.size()), Field::Kind::Text});
        return *this;
    }
    Rows &integer(std::int64_t v)
    {
        m_fields.push_back({nullptr, v, 0, Field::Kind::Integer});
        return *this;
    }
    Rows &money(std::int64_t centavos)
    {
        m_fields.push_back({nullptr, centavos, 0, Field::Kind::Money});
        return *this;
    }
    Rows &null()
    {
        m_fields.push_back({});
        return *this;
    }
    Rows &numbered(Field::Kind kind, std::int64_t number)
    {
        m_fields.push_back({nullptr, number, 0, kind});
        return *this;
    }

private:
    int m_arity;
    std::vector<Field> m_fields;
};

struct Room {
    std::string id;
    int classIndex;              // 0..7 for rate classes A..H
    std::int64_t rateCentavos;
    int beds;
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
    sqlite3_prepare_v2(db, "SELECT RoomID, RoomClassID, RoomRate, Beds FROM tbCoRoom WHERE Active = 1 ORDER BY RoomID", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        const auto *cls = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
        rooms.push_back({reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), cls && *cls ? (*cls - 'A') & 7 : 0,
                         std::int64_t(sqlite3_column_double(st, 2) * 100.0 + 0.5), std::max(1, sqlite3_column_int(st, 3))});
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

// A package deal's hospital items (its doctors' fees are the doctors' own lines), amounts per unit.
struct PackageItem {
    std::string revenue, item, description;
    int quantity;
    std::int64_t amount;
};
struct Package {
    std::string id, name, gender;
    std::int64_t price;
    std::vector<PackageItem> items;
};

std::vector<Package> loadPackages(sqlite3 *db)
{
    std::vector<Package> packages;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT p.PackageID, p.Package, p.Gender, p.TotalGross, i.RevenueID, i.ItemID, i.Description, i.Quantity, i.Amount"
                           " FROM tbCoAdmPackage p JOIN tbCoAdmPackage_Items i ON i.PackageID = p.PackageID"
                           " JOIN tbCoRevenueCode r ON r.RevenueID = i.RevenueID AND r.DrCr = 'D' AND r.LGRP = 'H'"
                           " WHERE p.Active = 1 ORDER BY p.PackageID, i.ItemNo",
                       -1, &st, nullptr);
    auto text = [&](int c) { return std::string(reinterpret_cast<const char *>(sqlite3_column_text(st, c))); };
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        if (packages.empty() || packages.back().id != text(0))
            packages.push_back({text(0), text(1), text(2), std::int64_t(sqlite3_column_double(st, 3) * 100.0 + 0.5), {}});
        packages.back().items.push_back({text(4), text(5), text(6), std::max(1, sqlite3_column_int(st, 7)),
                                         std::int64_t(sqlite3_column_double(st, 8) * 100.0 + 0.5)});
    }
    sqlite3_finalize(st);
    return packages;
}

// The code tables the patients are made from.
struct CodeTables {
    std::vector<Room> rooms;
    std::vector<std::int64_t> bedsUpTo;  // per room, the beds of the rooms before it and its own
    std::vector<Item> exams;
    std::vector<Item> supplies;
    std::vector<std::string> doctors;
    std::vector<std::string> accounts;
    std::vector<std::string> zipCodes;
    std::vector<std::string> vatable;  // revenue codes whose charges hold the VAT
    std::vector<std::string> hmos;     // the active accounts that are HMOs
    std::vector<Package> packages;
    std::vector<std::string> categories;  // revenue code followed by its PhilHealth benefit category ('1' to '4')

    explicit CodeTables(sqlite3 *buildFile)
        : rooms(loadRooms(buildFile)),
          exams(loadItems(buildFile, "SELECT RevenueID, ExamID, Description, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH"
                                     " FROM tbCoExam WHERE Active = 1 ORDER BY RevenueID, ExamID")),
          supplies(loadItems(buildFile, "SELECT RevenueID, ItemID, OtherRevenue, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH"
                                        " FROM tbCoOtherRevenue WHERE Active = 1 AND RevenueID IN ('PH', 'CS') ORDER BY RevenueID, ItemID")),
          doctors(loadCodes(buildFile, "SELECT DoctorID FROM tbCoDoctor WHERE Active = 1 ORDER BY DoctorID")),
          accounts(loadCodes(buildFile, "SELECT AccountNum FROM tbCoCompany WHERE Status = 'A' ORDER BY AccountNum")),
          zipCodes(loadCodes(buildFile, "SELECT ZipCode FROM tbCoAddress ORDER BY ZipCode")),
          vatable(loadCodes(buildFile, "SELECT RevenueID FROM tbCoRevenueCode WHERE IsVATable = 1 ORDER BY RevenueID")),
          hmos(loadCodes(buildFile, "SELECT AccountNum FROM tbCoCompany WHERE Status = 'A' AND IsHMO = 1 ORDER BY AccountNum")),
          packages(loadPackages(buildFile)),
          categories(loadCodes(buildFile, "SELECT RevenueID || MedicareType FROM tbCoRevenueCode WHERE MedicareType IN ('1', '2', '3', '4')"
                                          " ORDER BY RevenueID"))
    {
        std::int64_t beds = 0;
        for (const Room &room : rooms)
            bedsUpTo.push_back(beds += room.beds);
        if (doctors.empty())
            doctors.emplace_back("");
        if (zipCodes.empty())
            zipCodes.emplace_back("");
    }
    bool isVatable(std::string_view revenue) const { return std::find(vatable.begin(), vatable.end(), revenue) != vatable.end(); }
    char categoryOf(std::string_view revenue) const
    {
        for (const std::string &c : categories)
            if (c.size() == revenue.size() + 1 && std::string_view(c).substr(0, revenue.size()) == revenue)
                return c.back();
        return 0;
    }
    // A room for a stay: each bed as likely as any other, so that a ward of six fills as six rooms do.
    const Room &pickRoom(Rng &rng) const
    {
        const auto bed = std::int64_t(rng.below(std::uint32_t(bedsUpTo.back())));
        return rooms[std::size_t(std::upper_bound(bedsUpTo.begin(), bedsUpTo.end(), bed) - bedsUpTo.begin())];
    }
};

constexpr std::string_view kLastNames[] = {
    "DELA CRUZ", "GARCIA", "REYES", "RAMOS", "MENDOZA", "SANTOS", "FLORES", "GONZALES", "BAUTISTA", "VILLANUEVA",
    "FERNANDEZ", "CRUZ", "DE GUZMAN", "LOPEZ", "PEREZ", "CASTILLO", "FRANCISCO", "RIVERA", "AQUINO", "CASTRO",
    "SANCHEZ", "TORRES", "DE LEON", "DOMINGO", "MARTINEZ", "RODRIGUEZ", "SANTIAGO", "SORIANO", "DELOS SANTOS", "DIAZ",
    "HERNANDEZ", "TOLENTINO", "VALDEZ", "RAMIREZ", "MORALES", "MERCADO", "AGUILAR", "NAVARRO", "MANALO", "GUTIERREZ",
    "DIZON", "CUNANAN", "MANGALINDAN", "LACSON", "YAP", "OCAMPO", "SALVADOR", "PANGILINAN", "DAVID", "SIBAL",
    "MACARAEG", "ESPIRITU", "LIWANAG", "PINEDA", "QUIAMBAO", "GALANG", "ZAMORA", "TAN", "LIM", "SY"};
constexpr std::string_view kMaleNames[] = {"JOSE", "JUAN", "ANTONIO", "PEDRO", "RICARDO", "EDUARDO", "ROBERTO", "MARK ANTHONY",
                                           "JOHN PAUL", "ROMEO", "ERNESTO", "DANILO", "RODEL", "JAYSON", "CARLO", "ARNEL"};
constexpr std::string_view kFemaleNames[] = {"MARIA", "ANA", "ROSARIO", "CRISTINA", "LORNA", "MA. TERESA", "JOCELYN", "MARICEL",
                                             "ROWENA", "AIZA", "KRISTINE JOY", "MARY GRACE", "LEONORA", "CORAZON", "ELENA", "NORMA"};
constexpr std::string_view kBarangays[] = {"SAN VICENTE", "SAN ISIDRO", "SAN NICOLAS", "POBLACION", "MALIWALO", "SAN RAFAEL",
                                           "STO. CRISTO", "MATATALAIB", "SAN SEBASTIAN", "CUT-CUT", "BALIBAGO", "SAN JOSE"};
constexpr std::string_view kPuroks[] = {"PUROK 1", "PUROK 2", "PUROK 3", "PUROK 4", "PUROK 5", "PUROK 6", "PUROK 7"};

template <typename T, std::size_t N>
const T &pick(Rng &rng, const T (&list)[N])
{
    return list[rng.below(std::uint32_t(N))];
}

template <typename T>
const T &pick(Rng &rng, const std::vector<T> &list)
{
    return list[rng.below(std::uint32_t(list.size()))];
}

// The demo's "today", the day a hospital is generated as of unless another is given: the newest
// stay of a generated hospital begins shortly before it.
constexpr std::int64_t kDemoToday = 1773651600;    // 2026-03-16 09:00:00
constexpr std::int64_t kSpan = 5LL * 365 * 86400;  // five years of history
constexpr std::int64_t kNewestSeen = 7200;         // the newest patient came this long before today

constexpr std::int64_t kFirstHospNum = 5000000;
constexpr std::int64_t kFirstAdmission = 1000001;
constexpr std::int64_t kFirstVisit = 2000001;

// Patients by number: three in ten were admitted, one in twenty twice when first seen long enough
// before today for a second stay after the first (see BatchMaker); four in five had an out-patient
// visit, the admitted patients as the others (one in five of them none).
bool admitted(std::int64_t patient) { return patient % 10 < 3; }
bool visited(std::int64_t patient) { return patient / 10 % 5 != 4; }
std::int64_t visitsBefore(std::int64_t patient) { return patient / 50 * 40 + std::min<std::int64_t>(patient % 50, 40); }
// A patient admitted twice was first seen at least this long before today: the longest first stay
// (61 days) ends well before, and the second comes after it.
constexpr std::int64_t kSecondStayRoom = 90LL * 86400;
// A discharged patient's bill is paid two hours after billing, and he leaves an hour later.
constexpr std::int64_t kPaidAfterBilling = 7200;
constexpr std::int64_t kDischargeAfterPayment = 3600;
// A visit is billed and paid this long after it began.
constexpr std::int64_t kVisitLength = 10800;

// The shares of a generated hospital (bench/README.md says them too).
constexpr std::uint32_t kLongStayOneIn = 200;       // an admission of 7 to 60 days with 5 to 40 more lines a day
constexpr std::uint32_t kOpenBillPercent = 7;       // a discharged bill left partly or wholly unpaid
constexpr std::uint32_t kOverpaidPercent = 2;       // a discharged bill paid beyond what was due
constexpr std::uint32_t kDepositOneIn = 20;         // an admission with a deposit, applied to its bill
constexpr std::uint32_t kSplitOneIn = 3;            // of the admissions charged to a company: split with the patient
constexpr std::uint32_t kPwdOneIn = 30;             // a patient with a PWD ID (discounted as one while under 60)
constexpr int kSeniorAge = 60;                      // a senior citizen from this birthday on
constexpr std::uint32_t kConsolidatedOneIn = 4;     // of the admitted patients' visits: the one that led to the admission
constexpr std::uint32_t kPaymentNoticeOneIn = 5;    // an in-house patient with a payment notice
constexpr std::uint32_t kRequestOneIn = 4;          // an in-house patient with pending pharmacy requests
constexpr std::uint32_t kDischargeOrderOneIn = 25;  // an in-house patient with a discharge order pending
constexpr std::uint32_t kSeniorOneIn = 7;           // a patient born 60 to 90 years before he was first seen
constexpr std::uint32_t kSecondHmoOneIn = 3;        // of the stays with HMO/company shares: a second HMO too
constexpr std::uint32_t kPackageOneIn = 50;         // a short stay with a package deal
constexpr std::int64_t kHmoPaysAfter = 60LL * 86400;  // an HMO's shares credited ('HM') this long after billing
constexpr std::uint32_t kHmoVisitOneIn = 20;        // a billed visit charged to an HMO, its share credited
constexpr std::uint32_t kShareAtCapFrom = 27;       // a share is 60% + a draw of 0 to 35 percent; from this draw on (1 in 4) all of what is left
constexpr std::uint32_t kNoteOneIn = 2;             // of the bills left open: the rest under a promissory note
constexpr std::uint32_t kRefundOneIn = 2;           // of the overpaid bills: refunded on a voucher
constexpr std::int64_t kShowcaseDays = 40;          // the showcase stay came this many days before today

// The package deal's own code on the ledger ('PK', under the package marker).
constexpr std::string_view kPackageCode = "PK";

// The VAT code's description, as the posting procedures take it from the revenue codes.
constexpr std::string_view kVatDescription = "VALUE-ADDED TAX";

// The rows of a run of consecutive patients, made by one thread and written by the writers in order.
struct Batch {
    Arena arena;
    Rows master{17};
    Rows admission{16};
    Rows admission2{4};
    Rows visit{14};
    Rows ledger{16};
    Rows receipt{8};
    Rows deposit{7};
    Rows allocation{5};
    Rows split{9};
    Rows discount{7};
    Rows seniorDiscount{8};
    Rows paymentNotice{4};
    Rows notice{10};
    Rows request{8};
    Rows share{11};
    Rows loa{9};
    Rows packageRecord{14};
    Rows packageLine{18};
    Rows estimate{10};
    Rows note{13};
    Rows voucher{11};
    std::int64_t slips = 0;      // charge slips used by the batch
    std::int64_t receipts = 0;   // receipt numbers used by the batch
    GeneratedCounts counts;

    void clear()
    {
        arena.clear();
        for (Rows *rows : {&master, &admission, &admission2, &visit, &ledger, &receipt, &deposit, &allocation, &split, &discount,
                            &seniorDiscount, &paymentNotice, &notice, &request, &share, &loa, &packageRecord, &packageLine, &estimate, &note,
                            &voucher})
            rows->clear();
        slips = receipts = 0;
        counts = {};
    }
};

class BatchMaker {
public:
    BatchMaker(const CodeTables &codes, std::int64_t patients, std::uint32_t seed, std::int64_t today)
        : m_codes(codes), m_patients(patients), m_seed(seed), m_today(today),
          m_secondStaysEnd(firstSeenAfter(patients, m_today - kSecondStayRoom)), m_showcase(showcase(patients))
    {
    }

    void make(Batch &b, std::int64_t first, std::int64_t end) const
    {
        b.clear();
        for (std::int64_t i = first; i < end; ++i)
            patient(b, i);
    }

private:
    // When patient i was first seen: the dates grow with the number over the years of history, the
    // newest two hours before today at the latest.
    std::int64_t seenAt(std::int64_t patients, std::int64_t i) const
    {
        return std::min(m_today - kNewestSeen, m_today - kSpan + (patients > 1 ? kSpan * i / patients : 0));
    }
    // The first patient seen after the moment (the first seen too late for a second stay, ...).
    std::int64_t firstSeenAfter(std::int64_t patients, std::int64_t moment) const
    {
        std::int64_t lo = 0, hi = patients;
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (seenAt(patients, mid) > moment)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }
    // The patient of the largest stay with shares: the first admitted patient seen in the showcase
    // stay's last days (a senior citizen in house under two HMOs, with a package deal and two HMO
    // credits); -1 in a hospital with none.
    std::int64_t showcase(std::int64_t patients) const
    {
        for (std::int64_t i = firstSeenAfter(patients, m_today - kShowcaseDays * 86400); i < patients; ++i)
            if (admitted(i))
                return i;
        return -1;
    }
    int admissionsOf(std::int64_t patient) const
    {
        return admitted(patient) ? (patient % 20 == 0 && patient < m_secondStaysEnd ? 2 : 1) : 0;
    }
    std::int64_t admissionsBefore(std::int64_t patient) const
    {
        return patient / 10 * 3 + std::min<std::int64_t>(patient % 10, 3) + (std::min(patient, m_secondStaysEnd) + 19) / 20;
    }

    static std::string_view number(Arena &arena, std::int64_t n, std::string_view prefix = {}, std::string_view suffix = {})
    {
        char digits[24];
        const auto [last, ec] = std::to_chars(digits, digits + sizeof digits, n);
        (void)ec;
        const std::size_t size = prefix.size() + std::size_t(last - digits) + suffix.size();
        char *p = arena.allocate(size);
        std::memcpy(p, prefix.data(), prefix.size());
        std::memcpy(p + prefix.size(), digits, std::size_t(last - digits));
        std::memcpy(p + prefix.size() + (last - digits), suffix.data(), suffix.size());
        return {p, size};
    }
    static std::string_view dateTime(Arena &arena, std::int64_t seconds)
    {
        char *p = arena.allocate(kDateTimeSize);
        writeDateTime(p, seconds);
        return {p, std::size_t(kDateTimeSize)};
    }
    static std::string_view prefixed(Arena &arena, std::string_view prefix, std::string_view v)
    {
        char *p = arena.allocate(prefix.size() + v.size());
        std::memcpy(p, prefix.data(), prefix.size());
        std::memcpy(p + prefix.size(), v.data(), v.size());
        return {p, prefix.size() + v.size()};
    }
    static std::string_view joined(Arena &arena, std::string_view a, std::string_view b)
    {
        char *p = arena.allocate(a.size() + 1 + b.size());
        std::memcpy(p, a.data(), a.size());
        p[a.size()] = ' ';
        std::memcpy(p + a.size() + 1, b.data(), b.size());
        return {p, a.size() + 1 + b.size()};
    }

    struct Line {
        std::string_view type, idnum, hosp;
        Field ref;
        std::string_view revenue, item, description;
        std::int64_t quantity, centavos;
        std::string_view drcr, lgrp, user, when, room, doctor, account;
    };
    static Field text(std::string_view v) { return {v.data(), 0, std::uint32_t(v.size()), Field::Kind::Text}; }
    static Field slip(Batch &b) { return {nullptr, ++b.slips, 0, Field::Kind::Slip}; }

    static void line(Batch &b, const Line &l, Field::Kind describe = Field::Kind::Text, std::int64_t receipt = 0)
    {
        Rows &r = b.ledger;
        r.text(l.type).text(l.idnum).text(l.hosp);
        if (l.ref.kind == Field::Kind::Text)
            r.text({l.ref.text, l.ref.size});
        else
            r.numbered(l.ref.kind, l.ref.value);
        r.text(l.revenue).text(l.item);
        if (describe == Field::Kind::ReceiptNote || describe == Field::Kind::DepositNote)
            r.numbered(describe, receipt);
        else
            r.text(l.description);
        r.integer(l.quantity).money(l.centavos).text(l.drcr).text(l.lgrp).text(l.user).text(l.when).text(l.room).text(l.doctor).text(l.account);
        ++b.counts.chargeLines;
    }

    // What a patient's stays share.
    struct Person {
        std::int64_t i;
        std::string_view hosp, last, first, middle, payor, seniorId;
        std::int64_t birthDay;  // days since 1970-01-01
        bool pwd, withPhic, male;  // pwd: a PWD ID on file
        // A senior citizen on the day of the moment: 60 or over by the calendar.
        bool seniorOn(std::int64_t seconds) const { return ageOn(birthDay, dayOf(seconds)) >= kSeniorAge; }
    };
    // A visit of the patient, made before its admission when it led to one.
    struct VisitPlan {
        std::int64_t when;
        std::string_view idnum, doctor;
        const Item *exam;
    };

    static std::int64_t vatOf(std::int64_t centavos) { return db::vatOf(db::Money::fromUnits(centavos * 100)).units() / 100; }
    // The senior citizen's and PWD's 20 %, rounded as the program rounds it.
    static std::int64_t twentyPercentOf(std::int64_t centavos)
    {
        return db::discountOf(db::Money::fromUnits(centavos * 100), 0.2).units() / 100;
    }

    static std::int64_t addTo(std::vector<std::pair<std::string_view, std::int64_t>> &groups, std::string_view revenue, std::int64_t amount)
    {
        for (auto &g : groups)
            if (g.first == revenue) {
                g.second += amount;
                return amount;
            }
        groups.emplace_back(revenue, amount);
        return amount;
    }

    // Senior citizen or PWD, saved as the discount window saves it under one reference: per revenue
    // code the VAT in a VATable code's charges exempted first, then 20% of what is left; the doctor's
    // fee line (VAT-exclusive, its VAT on a line of its own) 20% of the fee, its VAT line exempted.
    // Lines: the doctor's share of the discount ('FD'), the hospital's VAT and the fee's VAT ('VT',
    // the latter with the doctor as item), the discount itself (the kind). PhilHealth pays after.
    struct Discount {
        std::int64_t vatExempt = 0, discount = 0, feeOff = 0, feeVatExempt = 0;
    };
    Discount takeDiscount(Batch &b, const Person &p, bool senior, std::string_view type, std::string_view idnum, std::string_view ref,
                          const std::vector<std::pair<std::string_view, std::int64_t>> &groups, std::int64_t fee, std::int64_t feeVat,
                          std::string_view doctor, std::string_view room, std::string_view when) const
    {
        Discount d;
        const std::string_view kind = senior ? "CF" : "PW";
        auto detail = [&](std::string_view revenue, std::int64_t gross, std::int64_t off) {
            if (senior)
                b.seniorDiscount.text(idnum).text(p.hosp).text(p.seniorId).text(revenue).money(gross).money(off).text(ref).text(when);
            else
                b.discount.text(idnum).text(kind).text(revenue).text(ref).money(gross).money(off).text(when);
        };
        for (const auto &[revenue, gross] : groups) {
            // A package deal is worked at its price, VAT included.
            const std::int64_t vat = m_codes.isVatable(revenue) || revenue == kPackageCode ? vatOf(gross) : 0;
            const std::int64_t off = twentyPercentOf(gross - vat);
            d.vatExempt += vat;
            d.discount += off;
            detail(revenue, gross, off);
        }
        d.feeOff = twentyPercentOf(fee);
        d.feeVatExempt = feeVat;
        detail("MD", fee, d.feeOff);
        line(b, {type, idnum, p.hosp, text(ref), "FD", doctor, "DOCTOR'S SHARE OF DISCOUNT", 1, d.feeOff, "P", "S", "E1002", when, room, "", ""});
        line(b, {type, idnum, p.hosp, text(ref), "VT", "", kVatDescription, 1, d.vatExempt, "C", "D", "E1002", when, room, "", ""});
        line(b, {type, idnum, p.hosp, text(ref), "VT", doctor, kVatDescription, 1, d.feeVatExempt, "C", "D", "E1002", when, room, "", ""});
        line(b, {type, idnum, p.hosp, text(ref), kind, "", senior ? "SENIOR CITIZEN DISCOUNT" : "PWD DISCOUNT", 1, d.discount, "C", "D",
                 "E1002", when, room, "", ""});
        ++b.counts.discounts;
        return d;
    }

    // What the discount, PhilHealth and the HMOs take of one revenue code outside a package deal.
    struct Department {
        std::string_view revenue;
        std::int64_t gross = 0, net = 0, phic = 0;  // net: what the discount and its VAT leave
        std::string_view item;                      // the item a share names (the per-item window's), else none
    };

    // Each code's net of its discount (its VAT exempted first, then 20% of the rest), as the
    // discount's details record it.
    std::vector<Department> departments(const std::vector<std::pair<std::string_view, std::int64_t>> &groups, bool discounted) const
    {
        std::vector<Department> out;
        for (const auto &[revenue, gross] : groups) {
            if (revenue == kPackageCode)
                continue;
            const std::int64_t vat = discounted && m_codes.isVatable(revenue) ? vatOf(gross) : 0;
            out.push_back({revenue, gross, discounted ? gross - vat - twentyPercentOf(gross - vat) : gross, 0, {}});
        }
        std::sort(out.begin(), out.end(), [](const Department &a, const Department &b) { return a.revenue < b.revenue; });
        return out;
    }

    // PhilHealth's benefit worked out as the benefit window saves it: per benefit category up to what
    // the discount leaves of its departments (outside a package deal), each department its part in
    // code order. Writes the estimate and the benefit's credit per benefit group, and answers the benefit.
    std::int64_t estimate(Batch &b, std::string_view idnum, std::string_view hosp, std::vector<Department> &deps, std::int64_t benefit,
                          std::string_view when) const
    {
        static constexpr std::string_view kGroups[] = {"RB", "DM", "XL", "OR"};
        std::int64_t total = 0;
        for (char category = '1'; category <= '4'; ++category) {
            std::int64_t charges = 0;
            for (const Department &d : deps)
                if (m_codes.categoryOf(d.revenue) == category)
                    charges += d.net;
            const std::int64_t granted = std::min(charges, benefit - total);
            if (granted <= 0)
                continue;
            std::int64_t left = granted;
            for (Department &d : deps)
                if (m_codes.categoryOf(d.revenue) == category) {
                    d.phic = std::min(d.net, left);
                    left -= d.phic;
                }
            b.estimate.text(idnum).text(kGroups[category - '1']).text("").money(charges).money(granted).text("A").text("M").text("E1004")
                .text(when).money(charges - granted);
            ++b.counts.estimates;
            line(b, {"I", idnum, hosp, text(prefixed(b.arena, "PH", idnum)), "PC", kGroups[category - '1'], "PHILHEALTH BENEFIT", 1, granted,
                     "C", "D", "E1004", when, "", "", ""});
            total += granted;
        }
        return total;
    }

    // A doctor's fee as a share line names it: his fee code and his charges under it, and what his
    // share of the discount leaves of it.
    struct FeeShare {
        std::string_view revenue, doctor;
        std::int64_t gross = 0, net = 0;
    };

    // The HMO/company shares of a stay as the share window saves them: per department a part of what
    // its discount and PhilHealth leave (all of it, the share at its cap, on 1 stay in 4 and on the
    // showcase stay), the second HMO (if any) a part of each share; the showcase stay's doctor's fee
    // too (`fee`). Saved by the per-item window (`Detailed` 1) when the departments name their items.
    // Answers the primary's and the second HMO's totals.
    std::pair<std::int64_t, std::int64_t> shares(Batch &b, Rng &rng, std::string_view idnum, const std::vector<Department> &deps,
                                                 std::string_view primary, std::string_view second, std::string_view when,
                                                 bool wholeRoom = false, const FeeShare *fee = nullptr) const
    {
        const int detailed = !deps.empty() && !deps.front().item.empty() ? 1 : 0;
        const std::uint32_t draw = rng.below(36);
        const std::int64_t percent = wholeRoom || draw >= kShareAtCapFrom ? 100 : 60 + draw;
        std::int64_t first = 0, other = 0;
        auto save = [&](std::string_view revenue, std::string_view item, std::int64_t gross, std::int64_t room) {
            const std::int64_t share = room * percent / 100;
            if (share <= 0)
                return;
            const std::int64_t secondPart = second.empty() ? 0 : share * 3 / 10;
            b.share.text(idnum).text(revenue).text(item).text(primary).text(second).money(share - secondPart).money(secondPart).text("E1002")
                .text(when).money(gross).integer(detailed);
            ++b.counts.shares;
            first += share - secondPart;
            other += secondPart;
        };
        for (const Department &d : deps)
            save(d.revenue, d.item, d.gross, d.net - d.phic);
        if (fee)
            save(fee->revenue, fee->doctor, fee->gross, fee->net);
        return {first, other};
    }

    // The HMO's letter of authorization, received the day the patient came.
    void letterOfAuthorization(Batch &b, std::string_view idnum, std::int64_t amount, std::int64_t came) const
    {
        Arena &arena = b.arena;
        const std::int64_t limit = (amount / 100000 + 1) * 100000;
        b.loa.text(idnum).text(prefixed(arena, "LOA-", idnum)).money(limit).text(dateTime(arena, came + 1800))
            .text("M. SANTOS").text(dateTime(arena, came + 5400)).text("Covered").text("E1002").text(dateTime(arena, came + 5400));
        ++b.counts.loas;
    }

    // An 'HM' credit: what the HMO or company was credited of its shares.
    void hmoCredit(Batch &b, std::string_view type, std::string_view idnum, std::string_view hosp, std::string_view account,
                   std::int64_t amount, std::string_view when) const
    {
        if (amount <= 0)
            return;
        line(b, {type, idnum, hosp, text(prefixed(b.arena, "HM", idnum)), "HM", "", "HMO / COMPANY SHARE", 1,
                 amount, "C", "D", "E1002", when, "", "", account});
        ++b.counts.credits;
    }

    // One admission: its charges (a long stay's every day, a package deal's items), and when
    // discharged its discount, PhilHealth benefit, HMO/company shares or split, deposit and
    // payments; in house, what the wards and billing have pending for it (the showcase stay its
    // discount, shares and HMO credits too).
    // Answers when the bill was paid, 0 while the patient is in house.
    std::int64_t stay(Batch &b, Rng &rng, const Person &p, std::int64_t admissionNumber, std::int64_t admittedAt, bool showcase) const
    {
        Arena &arena = b.arena;
        const std::string_view idnum = number(arena, admissionNumber);
        const Room &room = m_codes.pickRoom(rng);
        const std::string_view doctor = pick(rng, m_codes.doctors);
        const bool company = showcase || (!m_codes.accounts.empty() && rng.below(6) == 0);
        const std::string_view account = showcase && !m_codes.hmos.empty() ? std::string_view(m_codes.hmos.front())
                                         : company                        ? std::string_view(pick(rng, m_codes.accounts))
                                                                          : std::string_view();
        // Of the stays charged to a company: split with the patient, or the company's shares saved
        // (a second HMO on some).
        const bool split = company && !showcase && rng.below(kSplitOneIn) == 0;
        const bool withShares = company && !split;
        std::string_view second;
        if (withShares && m_codes.hmos.size() > 1 && (showcase || rng.below(kSecondHmoOneIn) == 0)) {
            second = pick(rng, m_codes.hmos);
            if (second == account)
                second = m_codes.hmos[second == m_codes.hmos.front() ? 1 : 0];
        }
        const bool longStay = showcase || rng.below(kLongStayOneIn) == 0;
        const int days = showcase ? 60 : longStay ? 7 + int(rng.below(54)) : 1 + int(rng.below(6));
        const int perDay = showcase ? 40 : longStay ? 5 + int(rng.below(36)) : 0;
        const Package *package = nullptr;
        if (!m_codes.packages.empty() && (showcase || (!longStay && rng.below(kPackageOneIn) == 0))) {
            // A deal for the patient's sex or for both; the showcase stay the dearest for both.
            const std::string_view sex = p.male ? "M" : "F";
            package = &pick(rng, m_codes.packages);
            for (const Package &other : m_codes.packages)
                if (other.gender.empty() && (showcase ? other.price > package->price || !package->gender.empty()
                                                      : !package->gender.empty() && package->gender != sex))
                    package = &other;
        }
        const std::int64_t billedAt = admittedAt + std::int64_t(days) * 86400 + 7200;
        // A bill is closed, paid and the patient gone by today, or the patient is still in house.
        const bool open = billedAt + kPaidAfterBilling + kDischargeAfterPayment > m_today;
        // Marked a senior citizen's stay when he is 60 or over on the day he is admitted; a PWD's
        // otherwise, when he holds a PWD ID.
        const bool senior = p.seniorOn(admittedAt);
        const bool pwd = !senior && p.pwd;
        b.admission.text(idnum).text(p.hosp).text(dateTime(arena, admittedAt)).text(room.id).text(account).text(doctor)
            .text("MED").text("P");
        if (open)
            b.admission.null().null().text("").text("");
        else
            b.admission.text(dateTime(arena, billedAt)).text(dateTime(arena, billedAt + kPaidAfterBilling + kDischargeAfterPayment)).text("E1002").text("E1002");
        b.admission.integer(p.withPhic ? 0 : 1).text(p.last).text(p.first).text(p.middle);
        b.admission2.text(idnum).integer(senior ? 1 : 0).integer(pwd ? 1 : 0);
        if (package)
            b.admission2.text(package->id);
        else
            b.admission2.null();
        ++b.counts.admissions;

        // The hospital charges by revenue code: what the discount is worked out on.
        std::vector<std::pair<std::string_view, std::int64_t>> groups;
        const int stayedDays = open ? std::max<int>(1, int((m_today - admittedAt) / 86400)) : days;
        std::vector<std::pair<Field, std::string_view>> roomLines;  // the first days' slips and times, for a package deal
        for (int d = 0; d < stayedDays; ++d) {
            const Field daySlip = slip(b);
            const std::string_view when = dateTime(arena, admittedAt + std::int64_t(d) * 86400 + 3600);
            line(b, {"I", idnum, p.hosp, daySlip, "RB", "", "ROOM AND BOARD", 1, room.rateCentavos, "D", "H", "E1002", when, room.id, "",
                     account});
            if (package && d < 8)
                roomLines.emplace_back(daySlip, when);
        }
        addTo(groups, "RB", room.rateCentavos * stayedDays);
        auto charge = [&](const Item &item, int quantity, const Field &chargeSlip, std::string_view when) {
            const std::int64_t amount = item.rates[room.classIndex] * quantity;
            line(b, {"I", idnum, p.hosp, chargeSlip, item.revenue, item.code, item.name, quantity, amount, "D", "H", "E1002", when,
                     room.id, doctor, account});
            addTo(groups, item.revenue, amount);
        };
        const Field chargeSlip = slip(b);
        const std::string_view chargeTime = dateTime(arena, admittedAt + 5400);
        for (int n = 0; n < 3; ++n)
            charge(pick(rng, m_codes.exams), 1, chargeSlip, chargeTime);
        for (int n = 0; n < 3; ++n)
            charge(pick(rng, m_codes.supplies), 1 + int(rng.below(6)), chargeSlip, chargeTime);
        // A long stay's daily orders: medicines and supplies mostly, an examination now and then.
        for (int d = 1; d < stayedDays && perDay > 0; ++d) {
            const Field daySlip = slip(b);
            const std::string_view when = dateTime(arena, admittedAt + std::int64_t(d) * 86400 + 28800);
            for (int n = 0; n < perDay; ++n) {
                if (rng.below(5) == 0)
                    charge(pick(rng, m_codes.exams), 1, daySlip, when);
                else
                    charge(pick(rng, m_codes.supplies), 1 + int(rng.below(4)), daySlip, when);
            }
        }
        // A package deal as the package window saves it: its items charged on a slip of their own (its
        // room days are the stay's own room lines) and recorded with it, the deal's two summary rows,
        // and a 'PK' line for the price beyond (or below) its items. It is one sale: the discount
        // takes it whole, under the code 'PK'.
        if (package) {
            const Field packageSlip = slip(b);
            std::int64_t items = 0;
            for (const PackageItem &item : package->items) {
                if (item.revenue == "RB" && item.item.empty()) {
                    for (std::size_t d = 0; d < roomLines.size() && d < std::size_t(item.quantity); ++d) {
                        b.packageRecord.text(idnum).text(p.hosp).text(package->id).text("RB").text("").text("ROOM AND BOARD").integer(1)
                            .money(room.rateCentavos).integer(1).money(room.rateCentavos).numbered(Field::Kind::Slip, roomLines[d].first.value)
                            .text("E1002").text(roomLines[d].second).text("A");
                        items += room.rateCentavos;
                        groups.front().second -= room.rateCentavos;
                    }
                    continue;
                }
                const std::int64_t amount = item.amount * item.quantity;
                line(b, {"I", idnum, p.hosp, packageSlip, item.revenue, item.item, item.description, item.quantity, amount, "D", "H", "E1002",
                         chargeTime, room.id, doctor, account});
                b.packageRecord.text(idnum).text(p.hosp).text(package->id).text(item.revenue).text(item.item).text(item.description)
                    .integer(item.quantity).money(amount).integer(item.quantity).money(amount).numbered(Field::Kind::Slip, packageSlip.value)
                    .text("E1002").text(chargeTime).text("A");
                items += amount;
            }
            for (const std::int64_t amount : {items, package->price - items})
                b.packageRecord.text(idnum).text(p.hosp).text(package->id).text("").text("").text(package->name).integer(0).money(amount)
                    .integer(0).money(amount).text("").text("E1002").text(chargeTime).text("S");
            b.packageLine.text("I").text(idnum).text(p.hosp).numbered(Field::Kind::Slip, packageSlip.value).text(kPackageCode).text("")
                .text(package->name).integer(1).money(package->price - items).text("D").text("H").text("E1002").text(chargeTime)
                .text(room.id).text("").text(account).text("PK").text(package->id);
            ++b.counts.chargeLines;
            ++b.counts.packages;
            groups.emplace_back(kPackageCode, package->price);
        }
        std::int64_t hospitalBill = 0;
        for (const auto &g : groups)
            hospitalBill += g.second;
        const std::int64_t fee = room.classIndex < 2 ? 500000 : 800000;
        const std::int64_t feeVat = vatOf(fee);
        line(b, {"I", idnum, p.hosp, text(""), "MD", doctor, "PROFESSIONAL FEE", 1, fee, "P", "F", "E1002", chargeTime, room.id, "", ""});
        line(b, {"I", idnum, p.hosp, text(""), "VT", doctor, kVatDescription, 1, feeVat, "P", "F", "E1002", chargeTime, "", "", ""});

        // A deposit at admission, under a receipt of its own, applied to the bill when it is billed.
        std::int64_t depositLeft = 0, depositOrn = 0;
        const std::string_view admittedText = dateTime(arena, admittedAt + 1800);
        if (rng.below(kDepositOneIn) == 0) {
            depositLeft = std::int64_t(5 + rng.below(26)) * 100000;
            depositOrn = ++b.receipts;
            b.receipt.numbered(Field::Kind::Receipt, depositOrn).text(p.hosp).text("").text("DEPOSIT").money(depositLeft).text(p.payor)
                .text("E1003").text(admittedText);
            ++b.counts.receipts;
            b.deposit.numbered(Field::Kind::ReceiptID, depositOrn).numbered(Field::Kind::Receipt, depositOrn).text(p.hosp).text(account)
                .money(depositLeft).text("E1003").text(admittedText);
            ++b.counts.deposits;
        }
        auto applyDeposit = [&](std::int64_t due, std::string_view when) {
            const std::int64_t applied = std::min(due, depositLeft);
            if (applied <= 0)
                return std::int64_t(0);
            b.allocation.numbered(Field::Kind::ReceiptID, depositOrn).text(idnum).money(applied).text("E1003").text(when);
            line(b, {"I", idnum, p.hosp, {nullptr, depositOrn, 0, Field::Kind::Receipt}, "HM801", "", "", 1, applied, "C", "S", "E1003",
                     when, "", "", account},
                 Field::Kind::DepositNote, depositOrn);
            depositLeft -= applied;
            return applied;
        };

        // The bill as prepared: at billing, or for the showcase stay while in house.
        const std::string_view billedText = dateTime(arena, open ? m_today - 3600 : billedAt);
        const bool prepared = !open || showcase;
        Discount taken;
        std::vector<Department> deps = departments(groups, prepared && (senior || pwd));
        std::int64_t benefit = 0;
        std::pair<std::int64_t, std::int64_t> shared;
        if (prepared) {
            if (senior || pwd)
                taken = takeDiscount(b, p, senior, "I", idnum, number(arena, admissionNumber, "D"), groups, fee, feeVat, doctor, room.id,
                                     billedText);
            if (p.withPhic) {
                benefit = estimate(b, idnum, p.hosp, deps,
                                   std::min<std::int64_t>(hospitalBill - taken.vatExempt - taken.discount, 420000 + 60000 * days), billedText);
            }
        }
        if (withShares) {
            const FeeShare feeShare{"MD", doctor, fee, fee - taken.feeOff};
            shared = shares(b, rng, idnum, deps, account, second, open ? dateTime(arena, admittedAt + 7200) : billedText, showcase,
                            showcase ? &feeShare : nullptr);
            letterOfAuthorization(b, idnum, shared.first, admittedAt);
            // The HMOs' credits: the showcase stay's two while in house; a discharged bill's once the
            // HMOs paid, its last days' still owed.
            if (showcase || (!open && billedAt + kHmoPaysAfter <= m_today)) {
                hmoCredit(b, "I", idnum, p.hosp, account, shared.first, billedText);
                hmoCredit(b, "I", idnum, p.hosp, second, shared.second, billedText);
            }
        }

        if (open) {
            applyDeposit(hospitalBill / 2, admittedText);
            if (rng.below(kPaymentNoticeOneIn) == 0) {
                b.paymentNotice.text(idnum).text(rng.below(3) == 0 ? "2" : "1").text("E1002").text(dateTime(arena, m_today - 7200));
                ++b.counts.paymentNotices;
            }
            if (rng.below(kRequestOneIn) == 0) {
                const int requests = 1 + int(rng.below(3));
                for (int n = 0; n < requests; ++n) {
                    const Item &item = pick(rng, m_codes.supplies);
                    b.request.text(idnum).text(p.hosp).text(item.revenue).text(item.code).integer(1 + rng.below(5))
                        .text(dateTime(arena, m_today - 600 * std::int64_t(1 + rng.below(60)))).text("").text("N0001");
                    ++b.counts.requests;
                }
            }
            if (rng.below(kDischargeOrderOneIn) == 0) {
                b.notice.text(idnum).text(p.hosp).text(dateTime(arena, m_today - 3600 * std::int64_t(1 + rng.below(5)))).text("P")
                    .integer(0).null().integer(0).null().null().null();
                ++b.counts.dischargeNotices;
            }
            return 0;
        }

        const std::int64_t vatExempt = taken.vatExempt, discount = taken.discount, feeOff = taken.feeOff, feeVatExempt = taken.feeVatExempt;
        // The fee is paid to the doctor on a receipt of its own; the rest, with the fee's VAT left to
        // pay, on the patient's: what the HMOs' shares and the company's split part leave of the bill.
        const std::int64_t feePaid = fee - feeOff;
        const std::int64_t feeVatDue = feeVat - feeVatExempt;
        std::int64_t due = hospitalBill - vatExempt - discount + feeVatDue - benefit - shared.first - shared.second;
        if (split) {
            // The company takes 50% to 90% of the hospital bill, the patient the rest and the doctor's fee.
            const std::int64_t share = std::clamp<std::int64_t>((hospitalBill - vatExempt - discount) * (50 + rng.below(41)) / 100, 0,
                                                                std::max<std::int64_t>(0, due - feeVatDue));
            b.split.text(idnum).text("").money(due - share).money(due - share - feeVatDue).money(feeVatDue).text(account).money(share)
                .money(share).text(billedText);
            ++b.counts.splits;
            due -= share;
        }
        const std::string_view paidText = dateTime(arena, billedAt + kPaidAfterBilling);
        due -= applyDeposit(due, billedText);
        const std::uint32_t outcome = rng.below(100);
        std::int64_t paid = due;
        if (outcome < kOpenBillPercent)
            paid = due * std::int64_t(rng.below(80)) / 100;
        else if (outcome < kOpenBillPercent + kOverpaidPercent)
            paid = due + std::int64_t(1 + rng.below(50)) * 10000;
        if (paid > 0) {
            const std::int64_t orn = ++b.receipts;
            b.receipt.numbered(Field::Kind::Receipt, orn).text(p.hosp).text(idnum).text("CASH").money(paid).text(p.payor)
                .text("E1003").text(paidText);
            ++b.counts.receipts;
            line(b, {"I", idnum, p.hosp, {nullptr, orn, 0, Field::Kind::Receipt}, "PY", "", "", 1, paid, "C", "S", "E1003",
                     paidText, "", "", ""},
                 Field::Kind::ReceiptNote, orn);
        }
        // An unpaid rest under a promissory note; an overpayment refunded on a voucher (some of each).
        if (paid < due && rng.below(kNoteOneIn) == 0) {
            const std::string_view pn = number(arena, 100000000 + admissionNumber);
            b.note.text(idnum).text(pn.substr(1)).text(p.hosp).text(dateTime(arena, billedAt + 30 * 86400)).text(dateTime(arena, billedAt + 3600))
                .text(p.payor).money(due - paid).text("BALANCE OF THE HOSPITAL BILL").money(due - paid).money(due - paid)
                .text("MONTHLY, 3 INSTALLMENTS").text("E1002").text(dateTime(arena, billedAt + 3600));
            ++b.counts.notes;
        }
        const std::int64_t refundedAt = billedAt + kPaidAfterBilling + 86400;
        if (paid > due && refundedAt <= m_today && rng.below(kRefundOneIn) == 0) {
            const std::string_view voucher = number(arena, 100000000 + admissionNumber, {}, "B").substr(1);
            const std::string_view when = dateTime(arena, refundedAt);
            b.voucher.text(voucher).text(idnum).text(p.hosp).text(p.payor).money(paid - due).text("OVERPAYMENT").text("E1002").text(when)
                .text("A").text(p.payor).text("PATIENT");
            ++b.counts.vouchers;
            line(b, {"I", idnum, p.hosp, text(voucher), "RV", "", joined(arena, "REFUND -", voucher), 1, paid - due, "D", "H", "E1002", when,
                     "", "", ""});
        }
        const std::int64_t orn = ++b.receipts;
        b.receipt.numbered(Field::Kind::Receipt, orn).text(p.hosp).text(idnum).text("CASH").money(feePaid).text(p.payor).text("E1003")
            .text(paidText);
        ++b.counts.receipts;
        line(b, {"I", idnum, p.hosp, {nullptr, orn, 0, Field::Kind::Receipt}, "PP", doctor, "PAYMENT - DOCTOR'S FEE", 1, feePaid,
                 "P", "S", "E1003", paidText, "", "", ""});
        const std::string_view clearText = dateTime(arena, billedAt - 14400);
        b.notice.text(idnum).text(p.hosp).text(dateTime(arena, billedAt - 21600)).text("C").integer(2)
            .text(dateTime(arena, billedAt - 1800)).integer(1).text(clearText).text(clearText).text(clearText);
        ++b.counts.dischargeNotices;
        return billedAt + kPaidAfterBilling;
    }

    void patient(Batch &b, std::int64_t i) const
    {
        Arena &arena = b.arena;
        Rng rng(m_seed, std::uint64_t(i));
        const std::string_view hosp = number(arena, kFirstHospNum + i);
        const bool male = (rng.next() & 1) != 0;
        // Patients come in the order they were first seen: dates grow with the number. Born on a day
        // 60 to 90 years before for one patient in seven, 1 to 60 years before for the others (the
        // showcase patient 72 years before).
        const std::int64_t seen = seenAt(m_patients, i);
        const bool showcase = i == m_showcase;
        const bool old = showcase || rng.below(kSeniorOneIn) == 0;
        const std::int64_t birthDay = showcase ? dayOf(seen) - 72 * 365 - 100
                                      : old    ? dayOf(seen) - 60 * 365 - std::int64_t(rng.below(30 * 365))
                                               : dayOf(seen) - 365 - std::int64_t(rng.below(59 * 365));
        const int age = ageOn(birthDay, dayOf(seen));
        const std::string_view last = pick(rng, kLastNames);
        const std::string_view first = male ? pick(rng, kMaleNames) : pick(rng, kFemaleNames);
        const bool withPhic = rng.below(5) != 0;
        const std::string_view middle = pick(rng, kLastNames);
        b.master.text(hosp).text(last).text(first).text(middle).text(male ? "M" : "F")
            .text(dateTime(arena, birthDay * 86400)).text(age < 25 ? "S" : "M").text("RC").text("FIL")
            .text(pick(rng, kPuroks)).text(pick(rng, kBarangays)).text(pick(rng, m_codes.zipCodes));
        if (rng.below(4))
            b.master.text(number(arena, 1000000 + rng.below(9000000), "0917"));
        else
            b.master.null();
        // The IDs on file today: a senior citizen's from 60 on, a PWD's for one patient in thirty.
        std::string_view seniorId;
        if (ageOn(birthDay, dayOf(m_today)) >= kSeniorAge) {
            seniorId = number(arena, kFirstHospNum + i, "SC-");
            b.master.text(seniorId);
        } else {
            b.master.null();
        }
        std::string_view pwdId;
        if (rng.below(kPwdOneIn) == 0) {
            pwdId = number(arena, kFirstHospNum + i, "PWD-");
            b.master.text(pwdId);
        } else {
            b.master.null();
        }
        if (withPhic) {
            const char check[] = {'-', char('0' + i % 10)};
            b.master.text(number(arena, 100000000 + i, "19-", {check, 2}));
        } else {
            b.master.null();
        }
        b.master.text(dateTime(arena, seen));
        ++b.counts.patients;

        const Person person{i, hosp, last, first, middle, joined(arena, first, last), seniorId, birthDay, !pwdId.empty(), withPhic, male};
        const int admissions = admissionsOf(i);
        // Nothing is dated after today: the newest patients came in two hours before it, their stays'
        // first charges posted an hour and a half after they came.
        const std::int64_t latest = m_today - kNewestSeen;
        std::int64_t firstAdmittedAt = std::min(seen + std::int64_t(rng.below(86400)), latest);

        std::optional<VisitPlan> visit;
        bool consolidated = false;
        if (visited(i)) {
            VisitPlan v;
            v.idnum = number(arena, kFirstVisit + visitsBefore(i), {}, "B");
            consolidated = admissions > 0 && rng.below(kConsolidatedOneIn) == 0;
            if (!consolidated) {
                v.when = std::min(seen + std::int64_t(rng.below(43200)), latest);
                // A patient is never admitted during a visit of his own: the admission comes after the
                // visit has ended, or the visit is the one that led to it when today leaves no room.
                const std::int64_t free = v.when + kVisitLength + 3600;
                if (admissions > 0 && free <= latest)
                    firstAdmittedAt = std::min(free + std::int64_t(rng.below(86400)), latest);
                else if (admissions > 0)
                    consolidated = true;
            }
            // A visit that led to the admission came a few hours before it.
            if (consolidated)
                v.when = firstAdmittedAt - 3600 * std::int64_t(2 + rng.below(5));
            v.doctor = pick(rng, m_codes.doctors);
            v.exam = &pick(rng, m_codes.exams);
            visit = v;
        }

        std::int64_t firstPaidAt = 0;
        for (int a = 0; a < admissions; ++a) {
            // A second admission comes at any time between the day after the first stay's discharge
            // and today: a patient is in one bed at a time.
            const std::int64_t after = std::max(firstAdmittedAt, firstPaidAt + kDischargeAfterPayment) + 86400;
            const std::int64_t room = std::max<std::int64_t>(0, m_today - after - 86400);
            const std::int64_t at = a == 0 ? firstAdmittedAt : after + std::int64_t((rng.next() >> 11) % std::uint64_t(room + 1));
            const std::int64_t paidAt = stay(b, rng, person, kFirstAdmission + admissionsBefore(i) + a, at, showcase && a == 0);
            if (a == 0)
                firstPaidAt = paidAt;
        }

        if (visit) {
            const VisitPlan &v = *visit;
            const std::string_view idnum = v.idnum;
            const std::string_view whenText = dateTime(arena, v.when);
            const std::string_view doctor = v.doctor;
            // A visit is billed and paid three hours after it began and discharged an hour later; a
            // consolidated one ended when its patient was admitted, and is billed and paid when the
            // admission is, under a receipt of its own.
            const std::int64_t paidAt = consolidated ? firstPaidAt : v.when + kVisitLength;
            const bool billed = consolidated ? paidAt > 0 : paidAt + kDischargeAfterPayment <= m_today;
            // Some billed visits are charged to an HMO, which takes a share of the examination.
            const bool hmo = billed && !consolidated && !m_codes.hmos.empty() && rng.below(kHmoVisitOneIn) == 0;
            const std::string_view account = hmo ? std::string_view(pick(rng, m_codes.hmos)) : std::string_view();
            // A senior citizen's visit when he is 60 or over on its day; a PWD's otherwise, with his ID.
            const bool senior = person.seniorOn(v.when);
            const bool pwd = !senior && person.pwd;
            const std::int64_t dischargedAt = consolidated ? firstAdmittedAt : paidAt + kDischargeAfterPayment;
            const std::string_view paidText = billed ? dateTime(arena, paidAt) : std::string_view();
            b.visit.text(idnum).text(hosp).text(whenText).text(account).text(doctor).text("MED");
            if (billed)
                b.visit.text(paidText).text("E1002");
            else
                b.visit.null().text("");
            if (billed || consolidated)
                b.visit.text(dateTime(arena, dischargedAt));
            else
                b.visit.null();
            b.visit.integer(senior ? 1 : 0);
            if (consolidated)
                b.visit.text(number(arena, kFirstAdmission + admissionsBefore(i)));
            else
                b.visit.null();
            b.visit.text(person.last).text(person.first).text(person.middle);
            ++b.counts.visits;

            const Item &exam = *v.exam;
            constexpr std::int64_t fee = 80000;
            const std::int64_t vat = vatOf(fee);
            line(b, {"O", idnum, hosp, slip(b), exam.revenue, exam.code, exam.name, 1, exam.rates[0], "D", "H", "E1002", whenText,
                     "OPD", doctor, account});
            line(b, {"O", idnum, hosp, text(""), "MD", doctor, "PROFESSIONAL FEE", 1, fee, "P", "F", "E1002", whenText, "OPD", "", ""});
            line(b, {"O", idnum, hosp, text(""), "VT", doctor, kVatDescription, 1, vat, "P", "F", "E1002", whenText, "", "", ""});
            if (billed) {
                // A senior citizen's or PWD's visit is discounted at its billing as a stay is.
                const Discount taken = senior || pwd
                                           ? takeDiscount(b, person, senior, "O", idnum, number(arena, kFirstVisit + visitsBefore(i), "D"),
                                                          {{exam.revenue, exam.rates[0]}}, fee, vat, doctor, "OPD", paidText)
                                           : Discount{};
                std::int64_t total = exam.rates[0] + fee + vat - taken.vatExempt - taken.discount - taken.feeOff - taken.feeVatExempt;
                if (hmo) {
                    // The HMO's share of the examination, within what the discount leaves of it, credited at billing;
                    // every other patient's saved by the per-item window, naming the examination.
                    std::vector<Department> deps = departments({{exam.revenue, exam.rates[0]}}, senior || pwd);
                    if (i % 2 == 0)
                        deps.front().item = exam.code;
                    const std::int64_t share = shares(b, rng, idnum, deps, account, {}, paidText).first;
                    letterOfAuthorization(b, idnum, share, v.when);
                    hmoCredit(b, "O", idnum, hosp, account, share, paidText);
                    total -= share;
                }
                const std::int64_t orn = ++b.receipts;
                b.receipt.numbered(Field::Kind::Receipt, orn).text(hosp).text(idnum).text("CASH").money(total).text(person.payor)
                    .text("E1003").text(paidText);
                ++b.counts.receipts;
                line(b, {"O", idnum, hosp, {nullptr, orn, 0, Field::Kind::Receipt}, "PY", "", "", 1, total, "C", "S", "E1003",
                         paidText, "", "", ""},
                     Field::Kind::ReceiptNote, orn);
            }
        }
    }

    const CodeTables &m_codes;
    std::int64_t m_patients;
    std::uint32_t m_seed;
    std::int64_t m_today;
    std::int64_t m_secondStaysEnd;
    std::int64_t m_showcase;
};

// One prepared insert whose rows come from batches.
// Rows of a bulk table per insert statement.
constexpr int kRowsPerStatement = 32;

class Insert {
public:
    // `sql` ends in one VALUES group of '?'. Rows also go in groups of `rowsPerStatement` per statement,
    // which saves the cost of a statement per row.
    Insert(sqlite3 *db, const char *sql, int rowsPerStatement = 1) : m_db(db)
    {
        m_st = prepare(sql);
        const std::string one(sql);
        const auto values = one.rfind('(');
        if (rowsPerStatement > 1 && values != std::string::npos) {
            std::string many = one;
            for (int r = 1; r < rowsPerStatement; ++r)
                many += ", " + one.substr(values);
            m_many = prepare(many.c_str());
            m_rowsPerStatement = rowsPerStatement;
        }
        m_scratch.resize(std::size_t(sqlite3_bind_parameter_count(m_many ? m_many : m_st)));
    }
    ~Insert()
    {
        sqlite3_finalize(m_st);
        sqlite3_finalize(m_many);
    }
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;

    // Binds and steps every row; slip and receipt numbers continue from the bases given.
    void write(const Rows &rows, std::int64_t slipBase, std::int64_t receiptBase)
    {
        const int arity = rows.arity();
        const std::size_t count = rows.count();
        std::size_t r = 0;
        if (m_many) {
            const auto group = std::size_t(m_rowsPerStatement);
            for (; r + group <= count; r += group) {
                const Field *f = rows.row(r);
                for (int k = 0; k < arity * m_rowsPerStatement; ++k)
                    bind(m_many, k, f[k], slipBase, receiptBase);
                run(m_many);
            }
        }
        for (; r < count; ++r) {
            const Field *f = rows.row(r);
            for (int c = 0; c < arity; ++c)
                bind(m_st, c, f[c], slipBase, receiptBase);
            run(m_st);
        }
    }
    void step() { run(m_st); }
    sqlite3_stmt *statement() const { return m_st; }

private:
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            fail(m_db, sql);
        return st;
    }
    void run(sqlite3_stmt *st)
    {
        if (sqlite3_step(st) != SQLITE_DONE)
            fail(m_db, sqlite3_sql(st));
        sqlite3_reset(st);
    }

    void bind(sqlite3_stmt *st, int c, const Field &f, std::int64_t slipBase, std::int64_t receiptBase)
    {
        // The texts made here stay in m_scratch until the row is stepped.
        char *scratch = m_scratch[std::size_t(c)].data();
        switch (f.kind) {
        case Field::Kind::Null:
            sqlite3_bind_null(st, c + 1);
            break;
        case Field::Kind::Text:
            sqlite3_bind_text(st, c + 1, f.text ? f.text : "", int(f.size), SQLITE_STATIC);  // an empty view may hold no pointer
            break;
        case Field::Kind::Integer:
            sqlite3_bind_int64(st, c + 1, f.value);
            break;
        case Field::Kind::Money:
            if (f.value % 100 == 0)
                sqlite3_bind_int64(st, c + 1, f.value / 100);
            else
                sqlite3_bind_double(st, c + 1, double(f.value) / 100.0);
            break;
        case Field::Kind::Slip: {
            scratch[0] = 'C';
            char *end = std::to_chars(scratch + 1, scratch + 24, slipBase + f.value).ptr;
            end[0] = 'B';
            end[1] = 'I';
            sqlite3_bind_text(st, c + 1, scratch, int(end + 2 - scratch), SQLITE_STATIC);
            break;
        }
        case Field::Kind::ReceiptID:
            sqlite3_bind_int64(st, c + 1, receiptBase + f.value);
            break;
        case Field::Kind::Receipt:
        case Field::Kind::ReceiptNote:
        case Field::Kind::DepositNote: {
            static constexpr std::string_view payment = "PAYMENT - O.R. ";
            static constexpr std::string_view deposit = "DEPOSIT APPLIED - O.R. ";
            char *p = scratch;
            if (f.kind != Field::Kind::Receipt) {
                const std::string_view note = f.kind == Field::Kind::ReceiptNote ? payment : deposit;
                std::memcpy(p, note.data(), note.size());
                p += note.size();
            }
            // Eight digits, zero-padded.
            char digits[24];
            const char *end = std::to_chars(digits, digits + sizeof digits, receiptBase + f.value).ptr;
            const std::ptrdiff_t n = end - digits;
            for (std::ptrdiff_t k = n; k < 8; ++k)
                *p++ = '0';
            std::memcpy(p, digits, std::size_t(n));
            p += n;
            sqlite3_bind_text(st, c + 1, scratch, int(p - scratch), SQLITE_STATIC);
            break;
        }
        }
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_st = nullptr;
    sqlite3_stmt *m_many = nullptr;
    int m_rowsPerStatement = 1;
    std::vector<std::array<char, 48>> m_scratch;
};

// Schema objects of one type ("index" or "trigger") on the bulk tables, dropped while the rows go in and
// made again after from their own statements.
class DeferredSchema {
public:
    DeferredSchema(sqlite3 *db, const char *type, std::initializer_list<const char *> tables) : m_db(db)
    {
        sqlite3_stmt *st = nullptr;
        const char *query = "SELECT name, sql FROM sqlite_master WHERE type = ? AND tbl_name = ? AND sql IS NOT NULL";
        if (sqlite3_prepare_v2(db, query, -1, &st, nullptr) != SQLITE_OK)
            fail(db, query);
        std::vector<std::string> names;
        sqlite3_bind_text(st, 1, type, -1, SQLITE_STATIC);
        for (const char *table : tables) {
            sqlite3_bind_text(st, 2, table, -1, SQLITE_STATIC);
            while (sqlite3_step(st) == SQLITE_ROW) {
                names.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
                m_creates.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
            }
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        for (const std::string &name : names) {
            std::string quoted;
            for (char c : name)
                quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            exec(m_db, ("DROP " + std::string(type) + " \"" + quoted + "\"").c_str());
        }
    }
    void rebuild()
    {
        for (const std::string &create : m_creates)
            exec(m_db, create.c_str());
    }

protected:
    sqlite3 *m_db;

private:
    std::vector<std::string> m_creates;
};

// Secondary indexes of the bulk tables are dropped while the rows go in and built again after:
// sorting once is much faster than keeping them up to date row by row.
class DeferredIndexes : public DeferredSchema {
public:
    DeferredIndexes(sqlite3 *db, std::initializer_list<const char *> tables) : DeferredSchema(db, "index", tables) {}
    void rebuild()
    {
        // A smaller sort memory splits the sort into runs that the sorter's threads take in parallel;
        // the runs wait in temporary files, not in memory.
        exec(m_db, "PRAGMA cache_size = -16384; PRAGMA temp_store = FILE;");
        DeferredSchema::rebuild();
    }
};

// Batches made by several threads and written, in order, by one writer per database file. A batch's
// slot is made again once every writer has taken it.
class Pipeline {
public:
    Pipeline(const BatchMaker &maker, std::int64_t patients, int writers, int makers)
        : m_maker(maker), m_patients(patients), m_batches((patients + kBatch - 1) / kBatch), m_writers(writers),
          m_slots(std::size_t(2 * makers + 4))
    {
        const auto n = std::int64_t(m_slots.size());
        for (std::int64_t s = 0; s < n; ++s) {
            m_slots[std::size_t(s)].batch = s - n;
            m_slots[std::size_t(s)].taken = m_writers;
        }
    }

    std::int64_t batches() const { return m_batches; }

    // A maker's loop: the next batch not yet made, until all are.
    void make()
    {
        run([&] {
            for (;;) {
                std::int64_t k;
                Slot *slot;
                {
                    std::unique_lock lock(m_mutex);
                    if (m_failed || m_next >= m_batches)
                        return;
                    k = m_next++;
                    slot = &m_slots[std::size_t(k % std::int64_t(m_slots.size()))];
                    m_changed.wait(lock, [&] { return m_failed || slot->taken == m_writers; });
                    if (m_failed)
                        return;
                    slot->batch = k;
                    slot->ready = false;
                    slot->taken = 0;
                }
                m_maker.make(slot->rows, k * kBatch, std::min(m_patients, (k + 1) * kBatch));
                {
                    std::lock_guard lock(m_mutex);
                    slot->ready = true;
                }
                m_changed.notify_all();
            }
        });
    }

    // A writer's loop: every batch in order, handed to `write`.
    template <typename Write>
    void take(Write write)
    {
        run([&] {
            for (std::int64_t k = 0; k < m_batches; ++k) {
                Slot &slot = m_slots[std::size_t(k % std::int64_t(m_slots.size()))];
                {
                    std::unique_lock lock(m_mutex);
                    m_changed.wait(lock, [&] { return m_failed || (slot.batch == k && slot.ready); });
                    if (m_failed)
                        return;
                }
                write(static_cast<const Batch &>(slot.rows));
                {
                    std::lock_guard lock(m_mutex);
                    ++slot.taken;
                }
                m_changed.notify_all();
            }
        });
    }

    // Runs work that does not take batches, stopping the others when it fails.
    template <typename Work>
    void run(Work work)
    {
        try {
            work();
        } catch (...) {
            std::lock_guard lock(m_mutex);
            if (!m_error)
                m_error = std::current_exception();
            m_failed = true;
            m_changed.notify_all();
        }
    }

    void rethrow() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
    }

    static constexpr std::int64_t kBatch = 1024;

private:
    struct Slot {
        Batch rows;
        std::int64_t batch = 0;
        bool ready = false;
        int taken = 0;
    };

    const BatchMaker &m_maker;
    std::int64_t m_patients;
    std::int64_t m_batches;
    int m_writers;
    std::vector<Slot> m_slots;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::int64_t m_next = 0;
    bool m_failed = false;
    std::exception_ptr m_error;
};

// A file being filled: its own connection, tuned for a bulk load in one transaction.
ConnectionPtr openForLoad(const QString &folder, const QString &database, int sortThreads)
{
    ConnectionPtr db = openFile(folder, database);
    // Nothing else uses the fresh folder while it is filled, and a failure rolls the transaction back:
    // no need to wait for the disk on every commit. The next opening sets its own modes again.
    exec(db.get(), "PRAGMA synchronous = OFF; PRAGMA cache_size = -16384; PRAGMA temp_store = MEMORY;");
    exec(db.get(), ("PRAGMA threads = " + std::to_string(sortThreads)).c_str());
    exec(db.get(), "BEGIN IMMEDIATE");
    return db;
}

void writePatientData(sqlite3 *db, Pipeline &pipeline)
{
    if (scalar(db, "SELECT count(*) FROM tbHospitalInfo") == 0) {
        Insert info(db, "INSERT INTO tbHospitalInfo (Company, Address1, tinno, ContactNo, MTSServerName, ClientName,"
                        " Administrator, isChargeUnusedPackageItems, isHMOItemized, isHMOTabular, isLoyaltyCard, isSOAColumnar,"
                        " IsAllowSendSMS, ActivatePHICPNF, CutOffClearanceTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Rows row(15);
        row.text("ST. RAPHAEL MEDICAL CENTER").text("ROMULO BLVD., SAN RAFAEL, TARLAC CITY, TARLAC 2300").text("004-512-338-000")
            .text("(045) 982-0011").text("SRMC-APP01").text("SRMC").text("DR. ERNESTO L. PANGILINAN, MHA").integer(0).integer(1)
            .integer(1).integer(1).integer(0).integer(0).integer(1).text("2026-01-01 14:00:00");
        info.write(row, 0, 0);
    }
    DeferredIndexes deferred(db, {"tbMaster", "tbPatient", "tbOutPatient"});
    // The admission and visit rows carry their patient's name themselves; the name triggers would
    // otherwise look every new patient's stays up by a hospital number whose index is deferred.
    DeferredSchema triggers(db, "trigger", {"tbMaster", "tbPatient", "tbOutPatient"});
    Insert master(db, "INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, Religion,"
                      " Nationality, HouseStreet, Barangay, ZipCode, CellNum, SeniorCitizenID, PWDID, PHICNumber, DateCreated)"
                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", kRowsPerStatement);
    Insert admission(db, "INSERT INTO tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum, AttendingDoctor1, ServiceID,"
                         " PatientClass, BillingDate, DcrDate, BillingClerk, DischargeClerk, isPHIC, ListLastName, ListFirstName,"
                         " ListMiddleName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", kRowsPerStatement);
    Insert admission2(db, "INSERT INTO tbPatient2 (IDNum, SeniorCitizen, PWD, PackageID) VALUES (?, ?, ?, ?)", kRowsPerStatement);
    Insert visit(db, "INSERT INTO tbOutPatient (IDNum, HospNum, AdmDate, AccountNum, DoctorID, ServiceID, BillingDate,"
                     " BillingClerk, DcrDate, SeniorCitizen, AdmNum, ListLastName, ListFirstName, ListMiddleName)"
                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", kRowsPerStatement);
    pipeline.take([&](const Batch &b) {
        master.write(b.master, 0, 0);
        admission.write(b.admission, 0, 0);
        admission2.write(b.admission2, 0, 0);
        visit.write(b.visit, 0, 0);
    });
    deferred.rebuild();
    triggers.rebuild();
    exec(db, "INSERT OR IGNORE INTO PxControlNum (IPD, OPD) VALUES (0, 0)");
}

void writeBilling(sqlite3 *db, Pipeline &pipeline)
{
    DeferredIndexes deferred(db, {"tbBillDailyBill", "tbBillOfficialReceipt", "tbBillDeposit", "tbBillDepositAllocation",
                                  "tbParsMultipleCompanyMaster", "tbBillDiscountDetails", "tbBillSeniorDiscountDetails",
                                  "tbBillPaymentRequestNotice", "tbBillHMOCharges", "tbPackage_Transaction", "tbBillRefundVoucher"});
    // Each stay's balance is summed once from the whole ledger after the load; the balance triggers
    // (the ledger's, and the vouchers' that move a voucher's lines) would otherwise update it row by row.
    DeferredSchema triggers(db, "trigger", {"tbBillDailyBill", "tbBillRefundVoucher"});
    Insert ledger(db, "INSERT INTO tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity,"
                      " Amount, DrCr, Lgrp, UserID, TransDate, RoomID, RequestDocID, AccountNum)"
                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", kRowsPerStatement);
    Insert receipt(db, "INSERT INTO tbBillOfficialReceipt (ORNumber, HospNum, IDNum, PaymentType, Amount, Payor, UserID, TransDate)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?)", kRowsPerStatement);
    Insert deposit(db, "INSERT INTO tbBillDeposit (DepositID, RefNum, HospNum, AccountNum, Amount, UserID, TransDate)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?)", kRowsPerStatement);
    Insert allocation(db, "INSERT INTO tbBillDepositAllocation (DepositID, IDNum, Amount, UserID, TransDate) VALUES (?, ?, ?, ?, ?)",
                      kRowsPerStatement);
    Insert split(db, "INSERT INTO tbParsMultipleCompanyMaster (IDNum, PrimaryAccount, PrimaryAccountAmount, HospBillPrimary, ProfFeePrimary,"
                     " Account1, Account1Amount, HospBill1, UserID, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'E1002', ?)",
                 kRowsPerStatement);
    // The discount details as sp_BILLING_SaveDiscountDetails_New writes them.
    Insert discount(db, "INSERT INTO tbBillDiscountDetails (IDNum, DiscountType, RevenueID, RefNum, Gross, PHICShare, Discount, TransDate)"
                        " VALUES (?, ?, ?, ?, ?, 0, ?, ?)", kRowsPerStatement);
    Insert seniorDiscount(db, "INSERT INTO tbBillSeniorDiscountDetails (IDNum, HospNum, SeniorCitizenID, RevenueID, Gross, VATExempt,"
                              " Discount, RefNum, TransDate) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?)", kRowsPerStatement);
    Insert paymentNotice(db, "INSERT INTO tbBillPaymentRequestNotice (IDNum, NoticeKind, UserID, TransDate) VALUES (?, ?, ?, ?)",
                         kRowsPerStatement);
    Insert share(db, "INSERT INTO tbBillHMOCharges (IDNum, RevenueID, ItemID, PrimaryAccount, SecondaryAccount, PrimaryAmount, SecondaryAmount,"
                     " UserID, TransDate, Amount, Detailed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", kRowsPerStatement);
    Insert loa(db, "INSERT INTO tbBillLOA (IDNum, ApprovalNo, LOAAmount, LOADateInformed, LOAReceiver, LOADateReceived, LOAStatus, UserID,"
                   " TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", kRowsPerStatement);
    Insert packageRecord(db, "INSERT INTO tbPackage_Transaction (IDNum, HospNum, PackageID, RevenueID, ItemID, Description, Quantity, Amount,"
                             " ActualQuantity, ActualAmount, RefNum, UserID, TransDate, RowKind) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         kRowsPerStatement);
    Insert packageLine(db, "INSERT INTO tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity,"
                           " Amount, DrCr, Lgrp, UserID, TransDate, RoomID, RequestDocID, AccountNum, PackageMarker, PackageID)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Insert note(db, "INSERT INTO tbParsPromisory (IDNum, PnNumber, HospNum, DueDate, PromisoryDate, MakerName, Amount, Remarks, hospbill,"
                    " ARBalance, Terms, UserID, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Insert voucher(db, "INSERT INTO tbBillRefundVoucher (VoucherNum, IDNum, HospNum, Payee, Amount, Reason, UserID, TransDate, RefundType,"
                       " Recipient, Relationship) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    std::int64_t slips = 0;
    std::int64_t receipts = 0;
    pipeline.take([&](const Batch &b) {
        ledger.write(b.ledger, slips, receipts);
        receipt.write(b.receipt, slips, receipts);
        deposit.write(b.deposit, slips, receipts);
        allocation.write(b.allocation, slips, receipts);
        split.write(b.split, slips, receipts);
        discount.write(b.discount, slips, receipts);
        seniorDiscount.write(b.seniorDiscount, slips, receipts);
        paymentNotice.write(b.paymentNotice, slips, receipts);
        share.write(b.share, slips, receipts);
        loa.write(b.loa, slips, receipts);
        packageRecord.write(b.packageRecord, slips, receipts);
        packageLine.write(b.packageLine, slips, receipts);
        note.write(b.note, slips, receipts);
        voucher.write(b.voucher, slips, receipts);
        slips += b.slips;
        receipts += b.receipts;
    });
    deferred.rebuild();
    // The triggers' own arithmetic: the recount of every stay.
    exec(db, "INSERT INTO tbBillBalance (IDNum, PatientType, Lines, ChargeUnits, CreditUnits)"
             " SELECT IDNum, PatientType, Lines, ChargeUnits, CreditUnits FROM vwBillBalanceRecount");
    triggers.rebuild();

    // The counters continue after the generated numbers.
    Insert counter(db, "INSERT OR REPLACE INTO tbBillChargeSlip (RowID, LastChargeSlipNumber) VALUES (1, ?)");
    sqlite3_bind_int64(counter.statement(), 1, slips);
    counter.step();
    exec(db, "INSERT OR IGNORE INTO tbParsLastNumber (ControlNum) VALUES (0);"
             "INSERT OR IGNORE INTO tbParsLastCertNum (CertNum) VALUES (0);"
             "INSERT OR IGNORE INTO tbBillRefundVoucherNumber (LastRVNum) VALUES (0);"
             "UPDATE tbBillRefundVoucherNumber SET LastRVNum = max(coalesce(LastRVNum, 0), (SELECT coalesce(max(CAST(substr(VoucherNum, 1,"
             " length(VoucherNum) - 1) AS INTEGER)), 0) FROM tbBillRefundVoucher));"
             "INSERT OR IGNORE INTO tbBillRoomUpgrade (ControlNum) VALUES (0);");
}

void writeMedicare(sqlite3 *db, Pipeline &pipeline)
{
    Insert estimate(db, "INSERT INTO tbMedPHICEstimate (IDNum, BenefitGroup, DoctorID, ActualCharges, Benefit, CaseCategory, MemberType, UserID,"
                        " TransDate, PatientShare) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", kRowsPerStatement);
    pipeline.take([&](const Batch &b) { estimate.write(b.estimate, 0, 0); });
}

void writeStation(sqlite3 *db, Pipeline &pipeline)
{
    DeferredIndexes deferred(db, {"tbNurseDischargeNotice", "tbNurseCommunicationFile"});
    Insert notice(db, "INSERT INTO tbNurseDischargeNotice (IDNum, HospNum, NoticeDate, Status, HBPSStatus, PrintingDate, AllCleared,"
                      " XRClearDate, LBClearDate, PHClearDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", kRowsPerStatement);
    Insert request(db, "INSERT INTO tbNurseCommunicationFile (IDNum, HospNum, RevenueID, ItemID, Quantity, RequestDate, RecordStatus, UserID)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?)", kRowsPerStatement);
    pipeline.take([&](const Batch &b) {
        notice.write(b.notice, 0, 0);
        request.write(b.request, 0, 0);
    });
    deferred.rebuild();
}

// The wards' and rooms' size: about one patient in a thousand is in house on a day, and a
// hospital keeps a quarter of its beds free (four beds for three in-house patients).
constexpr std::int64_t kPatientsPerInHouse = 1000;
constexpr std::int64_t kBedsPerThreeInHouse = 4;

// The letters before a wing's room and station numbers: B, C, ... Z, BA, BB, ...
std::string wingPrefix(std::int64_t wing)
{
    std::string prefix;
    for (; wing > 0; wing /= 26)
        prefix.insert(prefix.begin(), char('A' + wing % 26));
    return prefix;
}

// More wings like the first (its stations and rooms, each under the wing's letters) until the beds
// hold the in-house patients of a hospital of this size.
void addWings(sqlite3 *buildFile, std::int64_t patients)
{
    const std::int64_t beds = scalar(buildFile, "SELECT ifnull(sum(Beds), 0) FROM tbCoRoom WHERE Active = 1");
    const std::int64_t needed = patients / kPatientsPerInHouse * kBedsPerThreeInHouse / 3;
    if (beds <= 0 || needed <= beds)
        return;
    exec(buildFile, "BEGIN IMMEDIATE;"
                    "CREATE TEMP TABLE FirstWing AS SELECT * FROM tbCoRoom WHERE Active = 1;"
                    "CREATE TEMP TABLE FirstWingStations AS SELECT * FROM tbCoStation WHERE StationID IN (SELECT StationID FROM FirstWing);");
    Insert stations(buildFile, "INSERT INTO tbCoStation (StationID, Station) SELECT ?1 || StationID, Station || ' - WING ' || ?1"
                               " FROM temp.FirstWingStations");
    Insert rooms(buildFile, "INSERT INTO tbCoRoom (RoomID, AccomodationID, RoomClassID, StationID, RoomRate, Beds, SurgicalFee,"
                            " AnesthesiologyFee, Active) SELECT ?1 || RoomID, AccomodationID, RoomClassID,"
                            " CASE WHEN StationID IN (SELECT StationID FROM temp.FirstWingStations) THEN ?1 || StationID ELSE StationID END,"
                            " RoomRate, Beds, SurgicalFee, AnesthesiologyFee, 1 FROM temp.FirstWing");
    const std::int64_t wings = (needed + beds - 1) / beds;
    for (std::int64_t wing = 1; wing < wings; ++wing) {
        const std::string prefix = wingPrefix(wing);
        for (Insert *insert : {&stations, &rooms}) {
            sqlite3_bind_text(insert->statement(), 1, prefix.c_str(), int(prefix.size()), SQLITE_TRANSIENT);
            insert->step();
        }
    }
    exec(buildFile, "DROP TABLE temp.FirstWing; DROP TABLE temp.FirstWingStations; COMMIT;");
}

// Every in-house patient in a bed of his own. In the order they came, a patient whose room is full
// moves to a free bed of its class (its rate and fees the same), his ledger lines with him; a class
// with no bed free gets another room like the full one.
void placeInHouse(sqlite3 *patientData, sqlite3 *billing, sqlite3 *buildFile, std::vector<Room> rooms)
{
    std::sort(rooms.begin(), rooms.end(), [](const Room &a, const Room &b) { return a.id < b.id; });
    std::vector<int> taken(rooms.size());
    auto find = [&](const std::string &id) {
        const auto it = std::lower_bound(rooms.begin(), rooms.end(), id, [](const Room &r, const std::string &v) { return r.id < v; });
        return it != rooms.end() && it->id == id ? std::size_t(it - rooms.begin()) : rooms.size();
    };
    struct Move {
        std::string idnum, from;
        std::size_t room;
    };
    std::vector<Move> moves;
    sqlite3_stmt *st = nullptr;
    const char *inHouse = "SELECT IDNum, RoomID FROM tbPatient WHERE BillingDate IS NULL ORDER BY AdmDate, IDNum";
    if (sqlite3_prepare_v2(patientData, inHouse, -1, &st, nullptr) != SQLITE_OK)
        fail(patientData, inHouse);
    while (sqlite3_step(st) == SQLITE_ROW) {
        Move m{reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), reinterpret_cast<const char *>(sqlite3_column_text(st, 1)), 0};
        m.room = find(m.from);
        if (m.room == rooms.size())
            continue;
        if (taken[m.room] < rooms[m.room].beds)
            ++taken[m.room];
        else
            moves.push_back(std::move(m));
    }
    sqlite3_finalize(st);
    if (moves.empty())
        return;
    // A generation stopped before its commits may have added the same room.
    Insert addRoom(buildFile, "INSERT OR IGNORE INTO tbCoRoom (RoomID, AccomodationID, RoomClassID, StationID, RoomRate, Beds, SurgicalFee,"
                              " AnesthesiologyFee, Active) SELECT ?1, AccomodationID, RoomClassID, StationID, RoomRate, Beds, SurgicalFee,"
                              " AnesthesiologyFee, Active FROM tbCoRoom WHERE RoomID = ?2");
    Insert admission(patientData, "UPDATE tbPatient SET RoomID = ?1 WHERE IDNum = ?2");
    Insert lines(billing, "UPDATE tbBillDailyBill SET RoomID = ?1 WHERE IDNum = ?2 AND PatientType = 'I' AND RoomID = ?3");
    int added = 0;
    for (Move &m : moves) {
        const Room full = rooms[m.room];
        std::size_t to = rooms.size();
        for (std::size_t r = 0; r < rooms.size() && to == rooms.size(); ++r)
            if (rooms[r].classIndex == full.classIndex && rooms[r].rateCentavos == full.rateCentavos && taken[r] < rooms[r].beds)
                to = r;
        if (to == rooms.size()) {
            const std::string id = full.id + "-" + std::to_string(++added);
            sqlite3_bind_text(addRoom.statement(), 1, id.c_str(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(addRoom.statement(), 2, full.id.c_str(), int(full.id.size()), SQLITE_TRANSIENT);
            addRoom.step();
            rooms.push_back(full);
            rooms.back().id = id;
            taken.push_back(0);
        }
        ++taken[to];
        const std::string &room = rooms[to].id;
        sqlite3_bind_text(admission.statement(), 1, room.c_str(), int(room.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(admission.statement(), 2, m.idnum.c_str(), int(m.idnum.size()), SQLITE_TRANSIENT);
        admission.step();
        sqlite3_bind_text(lines.statement(), 1, room.c_str(), int(room.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(lines.statement(), 2, m.idnum.c_str(), int(m.idnum.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(lines.statement(), 3, m.from.c_str(), int(m.from.size()), SQLITE_TRANSIENT);
        lines.step();
    }
}

// Written before a generation's first row and removed once its last file is committed and on the
// disk: a folder that holds it and no patient holds a generation that stopped part-way.
QString unfinishedMarker(const QString &folder) { return QDir(folder).filePath(QStringLiteral("generation-unfinished")); }

void syncFile(const QString &path)
{
    if (const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void markUnfinished(const QString &folder)
{
    QFile marker(unfinishedMarker(folder));
    if (!marker.open(QIODevice::WriteOnly) || marker.write("A generation of hospital data is under way, or stopped before it finished.\n") < 0
        || !marker.flush())
        throw DbError(QStringLiteral("Cannot write in the folder '%1': %2").arg(QDir::toNativeSeparators(folder), marker.errorString()));
    ::fsync(marker.handle());
    marker.close();
    syncFile(folder);
}

std::function<void(const QString &)> &commitObserver()
{
    static std::function<void(const QString &)> observer;
    return observer;
}

// Rows a generation writes in the files committed before the patients'.
bool holdsGeneratedRows(sqlite3 *station, sqlite3 *billing)
{
    return scalar(station, "SELECT EXISTS (SELECT 1 FROM tbNurseDischargeNotice) OR EXISTS (SELECT 1 FROM tbNurseCommunicationFile)")
           || scalar(billing, "SELECT EXISTS (SELECT 1 FROM tbBillDailyBill) OR EXISTS (SELECT 1 FROM tbBillOfficialReceipt)"
                              " OR EXISTS (SELECT 1 FROM tbBillDeposit)");
}

QString stoppedText(const QString &folder)
{
    return QStringLiteral("A generation in the folder '%1' stopped before it finished: some of its files hold that generation's "
                          "rows and the others none, and they cannot be made whole in place. Nothing was changed; generate "
                          "into a new folder.")
        .arg(QDir::toNativeSeparators(folder));
}

} // namespace

bool generationUnfinished(const QString &folder)
{
    // The patients' file is committed last: with patients, every file was.
    return QFileInfo::exists(unfinishedMarker(folder))
           && scalar(openFile(folder, QStringLiteral("Patient_Data")).get(), "SELECT count(*) FROM tbMaster") == 0;
}

bool generationStopped(const QString &folder)
{
    return generationUnfinished(folder)
           && holdsGeneratedRows(openFile(folder, QStringLiteral("Station")).get(), openFile(folder, QStringLiteral("Billing")).get());
}

void setCommitObserver(std::function<void(const QString &database)> observer) { commitObserver() = std::move(observer); }

void installDemoData(const QString &folder)
{
    db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::CreateIfMissing);  // schemas
    for (const QString &name : db::EmbeddedBackend::databaseNames())
        runScriptOnFile(folder, name);
}

GeneratedCounts generateHospitalData(const QString &folder, std::int64_t patients, std::uint32_t seed, const QDateTime &today)
{
    if (patients < 0)
        throw DbError(QStringLiteral("The number of patients cannot be negative."));
    {
        auto backend = db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::CreateIfMissing);
        if (scalar(backend->handle(), "SELECT count(*) FROM Patient_Data.tbMaster") > 0)
            throw DbError(QStringLiteral("The folder '%1' already holds patients.").arg(QDir::toNativeSeparators(folder)));
        // Upgrades may add a code of their own; the rooms come with the demo's code tables only.
        if (scalar(backend->handle(), "SELECT count(*) FROM Build_File.tbCoRoom") == 0) {
            backend.reset();
            runScriptOnFile(folder, QStringLiteral("Build_File"));
        }
    }

    addWings(openFile(folder, QStringLiteral("Build_File")).get(), patients);
    const CodeTables codes(openFile(folder, QStringLiteral("Build_File")).get());
    // The day's wall-clock time, counted as the stored dates are (no zone).
    const std::int64_t asOf = today.isValid() ? QDateTime(today.date(), today.time(), Qt::UTC).toSecsSinceEpoch() : kDemoToday;
    const BatchMaker maker(codes, patients, seed, asOf);

    // Each bulk file is filled by its own thread and connection, from batches that several threads make.
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int makers = std::clamp(cores - 3, 1, 4);
    const int sortThreads = std::clamp(cores / 2, 1, 4);
    ConnectionPtr patientData = openForLoad(folder, QStringLiteral("Patient_Data"), sortThreads);
    ConnectionPtr billing = openForLoad(folder, QStringLiteral("Billing"), sortThreads);
    ConnectionPtr station = openForLoad(folder, QStringLiteral("Station"), 1);
    ConnectionPtr medicare = openForLoad(folder, QStringLiteral("Medicare"), 1);
    // Once the transaction is open, a second generation in the same folder waits for this one.
    if (scalar(patientData.get(), "SELECT count(*) FROM tbMaster") > 0) {
        for (sqlite3 *db : {patientData.get(), billing.get(), station.get(), medicare.get()})
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw DbError(QStringLiteral("The folder '%1' already holds patients.").arg(QDir::toNativeSeparators(folder)));
    }
    // No other generation is under way here now: a marker is one that stopped. One stopped before its
    // first commit left nothing to clear, and this one does its work.
    try {
        if (QFileInfo::exists(unfinishedMarker(folder)) && holdsGeneratedRows(station.get(), billing.get()))
            throw DbError(stoppedText(folder));
        markUnfinished(folder);
    } catch (...) {
        for (sqlite3 *db : {patientData.get(), billing.get(), station.get(), medicare.get()})
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }

    Pipeline pipeline(maker, patients, 5, makers);  // four files and the counts
    GeneratedCounts counts;
    {
        std::vector<std::thread> threads;
        threads.emplace_back([&] { pipeline.run([&] { writePatientData(patientData.get(), pipeline); }); });
        threads.emplace_back([&] { pipeline.run([&] { writeBilling(billing.get(), pipeline); }); });
        threads.emplace_back([&] { pipeline.run([&] { writeStation(station.get(), pipeline); }); });
        threads.emplace_back([&] { pipeline.run([&] { writeMedicare(medicare.get(), pipeline); }); });
        // Counts are summed by a writer's loop so that every batch is counted once.
        threads.emplace_back([&] {
            pipeline.take([&](const Batch &b) {
                counts.patients += b.counts.patients;
                counts.admissions += b.counts.admissions;
                counts.visits += b.counts.visits;
                counts.chargeLines += b.counts.chargeLines;
                counts.receipts += b.counts.receipts;
                counts.dischargeNotices += b.counts.dischargeNotices;
                counts.deposits += b.counts.deposits;
                counts.discounts += b.counts.discounts;
                counts.splits += b.counts.splits;
                counts.paymentNotices += b.counts.paymentNotices;
                counts.requests += b.counts.requests;
                counts.shares += b.counts.shares;
                counts.loas += b.counts.loas;
                counts.credits += b.counts.credits;
                counts.packages += b.counts.packages;
                counts.estimates += b.counts.estimates;
                counts.notes += b.counts.notes;
                counts.vouchers += b.counts.vouchers;
            });
        });
        for (int m = 0; m < makers; ++m)
            threads.emplace_back([&] { pipeline.make(); });
        for (std::thread &t : threads)
            t.join();
    }
    try {
        pipeline.rethrow();
        placeInHouse(patientData.get(), billing.get(), openFile(folder, QStringLiteral("Build_File")).get(), codes.rooms);
        // The file whose patients mark a generated folder goes last.
        int committed = 0;
        try {
            for (const auto &[name, db] : {std::pair{QStringLiteral("Station"), station.get()}, std::pair{QStringLiteral("Medicare"), medicare.get()},
                                           std::pair{QStringLiteral("Billing"), billing.get()},
                                           std::pair{QStringLiteral("Patient_Data"), patientData.get()}}) {
                exec(db, "COMMIT");
                ++committed;
                if (commitObserver())
                    commitObserver()(name);
            }
        } catch (const DbError &e) {
            if (committed == 0)
                throw;
            // Some files are saved already: the folder is said to be unfinished, not untouched.
            const QString stopped = QStringLiteral("the generation in the folder '%1' stopped as its files were saved: some hold its rows "
                                                   "and the others none.")
                                        .arg(QDir::toNativeSeparators(folder));
            if ((e.nativeCode() & 0xff) == SQLITE_FULL)
                throw DbError(QStringLiteral("The disk that holds the database is full: %1 Free some space on it and generate into a new folder.")
                                  .arg(stopped),
                              e.nativeCode());
            throw DbError(QStringLiteral("%1 Because of it, %2 Generate into a new folder.").arg(e.description(), stopped), e.nativeCode());
        }
    } catch (...) {
        for (sqlite3 *db : {patientData.get(), billing.get(), station.get(), medicare.get()})
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    patientData.reset();
    billing.reset();
    station.reset();
    medicare.reset();
    // The files were filled without waiting for the disk: on it before the folder is called whole.
    for (const QString &name : db::EmbeddedBackend::databaseNames())
        syncFile(QDir(folder).filePath(db::EmbeddedBackend::fileName(name)));
    QFile::remove(unfinishedMarker(folder));
    syncFile(folder);

    auto backend = db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist);
    // The stays written closed keep what their close keeps (codes, room rates), as a close would.
    backend->keepClosedStays();
    exec(backend->handle(), "PRAGMA analysis_limit = 1000; ANALYZE;");
    return counts;
}

} // namespace datagen
