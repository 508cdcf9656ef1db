// The patient finder's searches on a hospital-size database: through the finder's own procedure and
// Recordset, against the same query stepped straight on SQLite (goal: within 1.5 times the raw
// query); and the whole search as the clerk waits for it, through the finder window itself
// (offscreen): the procedure, the list filled and sorted. Goals at 1,000,000 patients: a surname alone
// ("SANTOS") under 50 ms, "SURNAME, FIRST" under 10 ms.
//
// The database is generated once (BENCH_PATIENTS patients, default 1,000,000) into BENCH_FINDER_DB,
// default /tmp/billing-bench-finder-<patients>, and reused by later runs.
#include "BenchSupport.h"
#include "GeneratedHospital.h"
#include "core/Globals.h"
#include "finder/frmLookUp.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeView>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>

namespace {

QString benchFolder()
{
    static const QString folder = generatedHospital("BENCH_FINDER_DB", "finder");
    return folder;
}

db::Connection &connection()
{
    static std::unique_ptr<db::Connection> conn =
        std::make_unique<db::Connection>(db::EmbeddedBackend::open(benchFolder(), db::EmbeddedBackend::OpenMode::MustExist));
    return *conn;
}

// The finder window as a clerk has it after signing in: shown (offscreen), in-patients chosen. Closed
// by main() while the application still runs.
std::unique_ptr<finder::frmLookUp> finderWindow;

finder::frmLookUp &window()
{
    static companions::clsCurrentUser user;
    if (!finderWindow) {
        user.adoptConnection(db::Connection::open(db::DatabaseSettings::embedded(benchFolder())));
        core::g().CurrentUser = &user;
        finderWindow = std::make_unique<finder::frmLookUp>();
        finderWindow->show();
        finderWindow->findChild<QRadioButton *>(QStringLiteral("optPatientType(0)"))->setChecked(true);
    }
    return *finderWindow;
}

// One search typed into the finder: the procedure, the list filled and sorted.
int windowSearch(const char *text)
{
    window().searchBox()->setText(QString::fromLatin1(text));
    window().cmdFind_Click();
    return window().list()->model()->rowCount();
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
    // Prepared once per text, as one would by hand.
    static std::map<const char *, sqlite3_stmt *> prepared;
    sqlite3_stmt *&st = prepared[sql];
    if (!st)
        sqlite3_prepare_v3(static_cast<db::EmbeddedBackend &>(connection().backend()).handle(), sql, -1, SQLITE_PREPARE_PERSISTENT,
                           &st, nullptr);
    for (size_t i = 0; i < args.size(); ++i)
        sqlite3_bind_text(st, int(i + 1), args[i].c_str(), -1, SQLITE_TRANSIENT);
    qint64 n = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            n += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))).size();
    sqlite3_reset(st);
    return n;
}

// By hand on the same index the procedure walks: the admissions' copy of their patient's name.
const char *kRawByName =
    "SELECT p.IDNum, p.ListLastName, p.ListFirstName, p.ListMiddleName, IFNULL(strftime('%m/%d/%Y', p.BillingDate), ''),"
    " IFNULL(strftime('%m/%d/%Y', p.DcrDate), ''), p.AccountNum, p.HospNum, p.RoomID"
    " FROM Patient_Data.tbPatient p"
    " WHERE p.ListLastName >= ?1 AND p.ListLastName < ?1 || CHAR(65535) AND p.ListFirstName >= ?2 AND p.ListFirstName < ?2 || CHAR(65535)"
    " ORDER BY p.ListLastName, p.ListFirstName, p.AdmDate DESC";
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

void WindowBySurname(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state)
        rows = windowSearch("SANTOS");
    state.counters["rows"] = rows;
}
void ProcedureBySurname(benchmark::State &state)
{
    for (auto _ : state) {
        db::Recordset rs = connection().execute(db::Statement("Billing..sp_Billing_LoadInPatients ?,?,?, ?").arg("SANTOS").arg("").arg("").arg(""));
        benchmark::DoNotOptimize(readAll(rs));
    }
}
void RawBySurname(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rawRead(kRawByName, {"SANTOS", ""}));
}
void WindowBySurnameAndFirst(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state)
        rows = windowSearch("SANTOS, AIZA");
    state.counters["rows"] = rows;
}

BENCHMARK(WindowBySurname)->Unit(benchmark::kMillisecond);
BENCHMARK(ProcedureBySurname)->Unit(benchmark::kMillisecond);
BENCHMARK(RawBySurname)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowBySurnameAndFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(FinderByName)->Unit(benchmark::kMillisecond);
BENCHMARK(RawByName)->Unit(benchmark::kMillisecond);
BENCHMARK(FinderByNumber)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawByNumber)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    connection();
    // Every path starts from the same warm page cache.
    rawRead(kRawByName, {"SANTOS", ""});
    rawRead(kRawByNumber, {"1000777"});
    windowSearch("SANTOS");
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("FinderByName", "RawByName", "goal: at most 1.5");
    reporter.printRatio("FinderByNumber", "RawByNumber", "goal: at most 1.5");
    reporter.printRatio("ProcedureBySurname", "RawBySurname", "goal: at most 1.5");
    reporter.printRatio("WindowBySurname", "ProcedureBySurname", "the list's own share");
    for (const char *name : {"WindowBySurname", "WindowBySurnameAndFirst"})
        if (reporter.times.count(name))
            std::printf("%s: %.1f ms (goal: %s)\n", name, reporter.times[name], std::string(name) == "WindowBySurname" ? "under 50" : "under 10");
    finderWindow.reset();
    core::resetGlobals();
    return 0;
}
