// Statements through Connection and the T-SQL adapter (translation cached, results fetched into a
// Recordset and every value read) against what one would write by hand on SQLite: the same query
// prepared once, then bind, step and read every column. Same database, same run.
// Goals: a key look-up at most 1.3 times raw, the finder's name query at most 1.2 times raw.
#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/StatementWrites.h"

#include <QCoreApplication>

#include <chrono>
#include <iterator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

constexpr int kPatients = 50000;

// One admission by its number.
const char *kLookup = "Select IDNum, HospNum, RoomID, AccountNum, AttendingDoctor1 From Patient_Data..tbPatient Where IDNum = ?";
const char *kRawLookup = "SELECT IDNum, HospNum, RoomID, AccountNum, AttendingDoctor1 FROM Patient_Data.tbPatient WHERE IDNum = ?1";

// The finder's query by name: the patients whose surname lies in a range, with their admissions.
const char *kFinder =
    "Select P.IDNum, M.LastName, M.FirstName, M.MiddleName, P.AccountNum, P.HospNum, P.RoomID"
    " From Patient_Data..tbMaster M join Patient_Data..tbPatient P on P.HospNum = M.HospNum"
    " Where M.LastName >= ? and M.LastName < ? Order by M.LastName, M.FirstName, P.AdmDate desc";
const char *kRawFinder =
    "SELECT P.IDNum, M.LastName, M.FirstName, M.MiddleName, P.AccountNum, P.HospNum, P.RoomID"
    " FROM Patient_Data.tbMaster M JOIN Patient_Data.tbPatient P ON P.HospNum = M.HospNum"
    " WHERE M.LastName >= ?1 AND M.LastName < ?2 ORDER BY M.LastName, M.FirstName, P.AdmDate DESC";

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> conn;
    Fixture()
    {
        conn = db::Connection::open(db::DatabaseSettings::embedded(dir.path()));
        auto &b = static_cast<db::EmbeddedBackend &>(conn->backend());
        b.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                             " INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName) SELECT printf('H%07d', i),"
                             " char(65 + i % 26) || char(65 + (i / 26) % 26) || 'NAME' || (i % 97), 'FIRST' || (i % 13) FROM n;"
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                             " INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, RoomID, AdmDate) SELECT printf('%06d', i), printf('H%07d', i),"
                             " CASE WHEN i % 3 = 0 THEN '' ELSE 'R' || (i % 300) END,"
                             " printf('2025-%02d-%02d 08:00:00', 1 + i % 12, 1 + i % 28) FROM n;")
                  .arg(kPatients),
              {});
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

sqlite3 *handle() { return static_cast<db::EmbeddedBackend &>(fixture().conn->backend()).handle(); }

// Reads every value of every row as text (all text here), as a caller fills its fields.
qint64 readAll(db::Recordset &rs)
{
    qint64 n = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        for (int c = 0; c < rs.fieldCount(); ++c)
            n += rs.text(c).size();
    return n;
}

// The hand-written form: prepared once, then bind, step and read every column as text.
struct RawQuery {
    sqlite3_stmt *st = nullptr;
    explicit RawQuery(const char *sql) { sqlite3_prepare_v3(handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr); }
    ~RawQuery() { sqlite3_finalize(st); }
    qint64 run(const std::vector<std::string> &args)
    {
        for (size_t i = 0; i < args.size(); ++i)
            sqlite3_bind_text(st, int(i + 1), args[i].c_str(), int(args[i].size()), SQLITE_TRANSIENT);
        qint64 n = 0;
        const int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c)
                n += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c)).size();
        sqlite3_reset(st);
        return n;
    }
};

// Admission numbers spread over the table.
const std::vector<std::string> &keys()
{
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (int k = 0; k < 1024; ++k)
            out.push_back(QString::asprintf("%06d", 1 + (k * 7919) % kPatients).toStdString());
        return out;
    }();
    return list;
}

void LookupThroughAdapter(benchmark::State &state)
{
    auto &conn = *fixture().conn;
    QStringList ids;
    for (const std::string &k : keys())
        ids.push_back(QString::fromStdString(k));
    size_t k = 0;
    for (auto _ : state) {
        db::Recordset rs = conn.execute(db::Statement(kLookup).arg(ids[qsizetype(k++ % ids.size())]));
        benchmark::DoNotOptimize(readAll(rs));
    }
}

void LookupRaw(benchmark::State &state)
{
    RawQuery q(kRawLookup);
    size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(q.run({keys()[k++ % keys().size()]}));
}

void FinderThroughAdapter(benchmark::State &state)
{
    auto &conn = *fixture().conn;
    for (auto _ : state) {
        db::Recordset rs = conn.execute(db::Statement(kFinder).arg("SA").arg("SB"));
        benchmark::DoNotOptimize(readAll(rs));
    }
}

void FinderRaw(benchmark::State &state)
{
    RawQuery q(kRawFinder);
    for (auto _ : state)
        benchmark::DoNotOptimize(q.run({"SA", "SB"}));
}

// What the server backend reads of a statement before it sends it (the tables it would write, for
// the save gate), each text read before: against the raw key look-up, the cheapest statement there is
// (a statement to the server costs a round trip besides).
void WritesReadBeforeSending(benchmark::State &state)
{
    db::WrittenTables written;
    const QString texts[] = {QString::fromUtf8(kLookup), QString::fromUtf8(kFinder), QStringLiteral("Billing..sp_PARS_SaveCharges ?, ?, ?"),
                             QStringLiteral("update Patient_Data..tbPatient set Remarks = ? where IDNum = ?")};
    const QString billing = QStringLiteral("BILLING");
    for (const QString &t : texts)
        written.of(t, billing);
    size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(written.of(texts[k++ % std::size(texts)], billing).size());
}

// The same for a text not read before (its reading not yet kept): each run a text of its own, the
// four shapes above in turn, told apart by a comment.
void WritesReadBeforeSendingNewText(benchmark::State &state)
{
    db::WrittenTables written;
    const QString texts[] = {QString::fromUtf8(kLookup), QString::fromUtf8(kFinder), QStringLiteral("Billing..sp_PARS_SaveCharges ?, ?, ?"),
                             QStringLiteral("update Patient_Data..tbPatient set Remarks = ? where IDNum = ?")};
    const QString billing = QStringLiteral("BILLING");
    qint64 k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString text = texts[k % std::size(texts)] + QStringLiteral(" /* %1 */").arg(k);
        ++k;
        state.ResumeTiming();
        benchmark::DoNotOptimize(written.of(text, billing).size());
    }
}

BENCHMARK(LookupThroughAdapter)->Unit(benchmark::kMicrosecond);
BENCHMARK(LookupRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(FinderThroughAdapter)->Unit(benchmark::kMicrosecond);
BENCHMARK(FinderRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(WritesReadBeforeSending)->Unit(benchmark::kMicrosecond);
BENCHMARK(WritesReadBeforeSendingNewText)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("LookupThroughAdapter", "LookupRaw", "goal: at most 1.3");
    reporter.printRatio("FinderThroughAdapter", "FinderRaw", "goal: at most 1.2");
    reporter.printRatio("WritesReadBeforeSending", "LookupRaw", "goal: at most 0.1");

    // Hostile shapes, each text new to the adapter's cache: a chain of 10,000 terms (answered) and
    // parentheses 10,000 deep (refused). The goal is well under 50 ms each.
    int serial = 0;
    auto worstMilliseconds = [&](const QString &head, const QString &tail) {
        double worst = 0;
        for (int k = 0; k < 5; ++k) {
            const QString text = head + QString::number(++serial) + tail;
            const auto start = std::chrono::steady_clock::now();
            try {
                fixture().conn->execute(db::Statement(text));
            } catch (const db::DbError &) {
            }
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            worst = std::max(worst, took.count());
        }
        return worst;
    };
    const double chain = worstMilliseconds(QStringLiteral("select ") + QStringLiteral("1 + ").repeated(9999), QStringLiteral(" as n"));
    const double nesting = worstMilliseconds(QStringLiteral("select ") + QStringLiteral("(").repeated(10000),
                                             QStringLiteral(")").repeated(10000));
    std::printf("10,000-term chain: %.1f ms; 10,000-deep nesting: %.1f ms (goal well under 50 ms)\n", chain, nesting);
    benchmark::Shutdown();
    return 0;
}
