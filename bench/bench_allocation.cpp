// The patient search of the deposit list on a hospital-size database: the self-pay stays (an empty
// account key) whose last name starts with three letters, through the connection and the embedded
// procedure, every value of every row read; against the same query stepped straight on SQLite.
// Goal at 1,000,000 patients: under 50 ms.
//
// The database is generated once (BENCH_PATIENTS patients, default 1,000,000) into BENCH_ALLOCATION_DB,
// default /tmp/billing-bench-allocation-<patients>, and reused by later runs.
#include "BenchSupport.h"
#include "GeneratedHospital.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const char *const kPrefix = "GON";

QString benchFolder()
{
    static const QString folder = generatedHospital("BENCH_ALLOCATION_DB", "allocation");
    return folder;
}

db::Connection &connection()
{
    static std::unique_ptr<db::Connection> conn =
        std::make_unique<db::Connection>(db::EmbeddedBackend::open(benchFolder(), db::EmbeddedBackend::OpenMode::MustExist));
    return *conn;
}

qint64 readAll(db::Recordset &rs)
{
    qint64 n = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        for (int c = 0; c < rs.fieldCount(); ++c)
            n += rs.value(c).toString().size();
    return n;
}

// What a competent engineer would write by hand for the same list.
const char *const kRaw =
    "SELECT s.HospNum, s.PatientName, s.RoomID, ifnull(c.Company, ''), s.AccountNum, s.IDNum,"
    " ifnull(strftime('%m/%d/%Y', s.AdmDate), ''), ifnull(strftime('%m/%d/%Y', s.DcrDate), '')"
    " FROM (SELECT p.HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName, p.RoomID, p.AccountNum,"
    "              p.IDNum, p.AdmDate, p.DcrDate, m.LastName, m.FirstName"
    "         FROM Patient_Data.tbMaster m JOIN Patient_Data.tbPatient p ON p.HospNum = m.HospNum"
    "        WHERE +p.AccountNum = '' AND m.LastName >= ?1 AND m.LastName < ?1 || char(65535)"
    "       UNION ALL"
    "       SELECT o.HospNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, 'OPD', o.AccountNum,"
    "              o.IDNum, o.AdmDate, o.DcrDate, m.LastName, m.FirstName"
    "         FROM Patient_Data.tbMaster m JOIN Patient_Data.tbOutPatient o ON o.HospNum = m.HospNum"
    "        WHERE +o.AccountNum = '' AND m.LastName >= ?1 AND m.LastName < ?1 || char(65535)) s"
    " LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = s.AccountNum"
    " ORDER BY s.LastName, s.FirstName, s.AdmDate DESC";

qint64 rawRead()
{
    static sqlite3_stmt *st = nullptr;
    if (!st)
        sqlite3_prepare_v3(static_cast<db::EmbeddedBackend &>(connection().backend()).handle(), kRaw, -1, SQLITE_PREPARE_PERSISTENT,
                           &st, nullptr);
    sqlite3_bind_text(st, 1, kPrefix, -1, SQLITE_STATIC);
    qint64 n = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            n += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))).size();
    sqlite3_reset(st);
    return n;
}

db::Statement patientSearch()
{
    return db::Statement("Billing..sp_Billing_ListOfPatientsForAllocatedAccount ?, ?, ?, ?,  ?, ?")
        .arg("")
        .arg(kPrefix)
        .arg("")
        .arg("")
        .arg("P")
        .arg("");
}

void PatientSearch(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        db::Recordset rs = connection().execute(patientSearch());
        rows = rs.recordCount();
        benchmark::DoNotOptimize(readAll(rs));
    }
    state.counters["rows"] = rows;
}
void RawPatientSearch(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rawRead());
}

BENCHMARK(PatientSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(RawPatientSearch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Both paths start from the same warm page cache.
    rawRead();
    {
        db::Recordset rs = connection().execute(patientSearch());
        readAll(rs);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("PatientSearch", "RawPatientSearch", "the procedure against the raw query");
    if (reporter.times.count("PatientSearch"))
        std::printf("PatientSearch: %.1f ms (goal: under 50)\n", reporter.times["PatientSearch"]);
    return 0;
}
