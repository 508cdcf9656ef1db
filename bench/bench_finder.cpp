// The patient finder's searches on a hospital-size database: through the finder's own procedure and
// Recordset, against the same query stepped straight on SQLite. Goals: the finder's path within 1.5
// times the raw query, and a whole search under 50 ms.
//
// The database is generated once (BENCH_PATIENTS patients, default 1,000,000) into BENCH_FINDER_DB,
// default /tmp/billing-bench-finder-<patients>, and reused by later runs.
#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"
#include "tools/datagen/DataGenerator.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

db::Connection &connection()
{
    static std::unique_ptr<db::Connection> conn = [] {
        const qint64 patients = qEnvironmentVariableIsSet("BENCH_PATIENTS") ? qEnvironmentVariable("BENCH_PATIENTS").toLongLong() : 1000000;
        QString folder = qEnvironmentVariable("BENCH_FINDER_DB");
        if (folder.isEmpty())
            folder = QDir::temp().filePath(QStringLiteral("billing-bench-finder-%1").arg(patients));
        if (!QDir(folder).exists()) {
            std::printf("Generating %lld patients into %s ...\n", patients, qPrintable(folder));
            datagen::generateHospitalData(folder, patients);
        }
        return std::make_unique<db::Connection>(db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist));
    }();
    return *conn;
}

// Reads every value of every row, as the finder fills its list.
qint64 readAll(db::Recordset &rs)
{
    qint64 n = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        for (int c = 0; c < rs.fieldCount(); ++c)
            n += rs.value(c).toString().size();
    return n;
}

qint64 rawRead(const char *sql, const std::vector<std::string> &args)
{
    sqlite3 *h = static_cast<db::EmbeddedBackend &>(connection().backend()).handle();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    for (size_t i = 0; i < args.size(); ++i)
        sqlite3_bind_text(st, int(i + 1), args[i].c_str(), -1, SQLITE_TRANSIENT);
    qint64 n = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            n += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))).size();
    sqlite3_finalize(st);
    return n;
}

const char *kRawByName =
    "SELECT p.IDNum, m.LastName, m.FirstName, m.MiddleName, IFNULL(strftime('%m/%d/%Y', p.BillingDate), ''),"
    " IFNULL(strftime('%m/%d/%Y', p.DcrDate), ''), p.AccountNum, p.HospNum, p.RoomID"
    " FROM Patient_Data.tbMaster m JOIN Patient_Data.tbPatient p ON p.HospNum = m.HospNum"
    " WHERE m.LastName >= ?1 AND m.LastName < ?1 || CHAR(65535) AND m.FirstName >= ?2 AND m.FirstName < ?2 || CHAR(65535)"
    " ORDER BY m.LastName, m.FirstName, p.AdmDate DESC";
const char *kRawByNumber =
    "SELECT p.IDNum, m.LastName, m.FirstName, m.MiddleName, IFNULL(strftime('%m/%d/%Y', p.BillingDate), ''),"
    " IFNULL(strftime('%m/%d/%Y', p.DcrDate), ''), p.AccountNum, p.HospNum, p.RoomID"
    " FROM Patient_Data.tbPatient p JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum WHERE p.IDNum = ?1";

void FinderByName(benchmark::State &state)
{
    for (auto _ : state) {
        db::Recordset rs = connection().execute(db::Statement("Billing..sp_Billing_LoadInPatients ?,?,?, ?").arg("SANTOS, AIZA").arg("").arg("").arg(""));
        benchmark::DoNotOptimize(readAll(rs));
    }
}
void RawByName(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rawRead(kRawByName, {"SANTOS", "AIZA"}));
}
void FinderByNumber(benchmark::State &state)
{
    for (auto _ : state) {
        db::Recordset rs = connection().execute(db::Statement("Billing..sp_Billing_LoadInPatients ?,?,?, ?").arg("").arg("").arg("1000777").arg(""));
        benchmark::DoNotOptimize(readAll(rs));
    }
}
void RawByNumber(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rawRead(kRawByNumber, {"1000777"}));
}

BENCHMARK(FinderByName)->Unit(benchmark::kMillisecond);
BENCHMARK(RawByName)->Unit(benchmark::kMillisecond);
BENCHMARK(FinderByNumber)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawByNumber)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    connection();
    // Both paths start from the same warm page cache.
    rawRead(kRawByName, {"SANTOS", "AIZA"});
    rawRead(kRawByNumber, {"1000777"});
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("FinderByName", "RawByName", "goal: at most 1.5");
    reporter.printRatio("FinderByNumber", "RawByNumber", "goal: at most 1.5");
    return 0;
}
