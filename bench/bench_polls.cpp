// The main window's three polls run every minute on the user-interface thread and block the window
// while they run. Each poll's procedure call through the connection, against the same query stepped
// straight on SQLite, every row read. Goal: each poll under 10 ms on a 1,000,000-patient database.
//
// The database is generated once (BENCH_PATIENTS patients, default 1,000,000) into BENCH_POLLS_DB,
// default /tmp/billing-bench-polls-<patients>, and reused by later runs.
#include "BenchSupport.h"
#include "GeneratedHospital.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>

namespace {

db::Connection &connection()
{
    static std::unique_ptr<db::Connection> conn = [] {
        const QString folder = generatedHospital("BENCH_POLLS_DB", "polls");
        auto c = std::make_unique<db::Connection>(db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist));
        // What the stations have asked for and billing has not answered yet, written again on every
        // start: a discharge order for one in-house patient in 25, three pharmacy requests for one in 4.
        auto &engine = static_cast<db::EmbeddedBackend &>(c->backend());
        c->beginTrans();
        engine.run(QStringLiteral("DELETE FROM Station.tbNurseDischargeNotice WHERE NurseID = 'BENCH'"), {});
        engine.run(QStringLiteral("DELETE FROM Station.tbNurseCommunicationFile WHERE UserID = 'BENCH'"), {});
        engine.run(QStringLiteral(
            "INSERT INTO Station.tbNurseDischargeNotice (IDNum, HospNum, StationID, NoticeDate, NurseID, Status)"
            " SELECT p.IDNum, p.HospNum, IFNULL(r.StationID, ''), datetime('now', 'localtime', '-' || (CAST(p.IDNum AS INTEGER) % 300) || ' minutes'), 'BENCH', 'P'"
            "  FROM Patient_Data.tbPatient p LEFT JOIN Build_File.tbCoRoom r ON r.RoomID = p.RoomID"
            " WHERE p.DcrDate IS NULL AND CAST(p.IDNum AS INTEGER) % 25 = 0"
            "   AND NOT EXISTS (SELECT 1 FROM Station.tbNurseDischargeNotice n WHERE n.IDNum = p.IDNum)"), {});
        engine.run(QStringLiteral(
            "INSERT INTO Station.tbNurseCommunicationFile (IDNum, HospNum, StationID, RevenueID, ItemID, Quantity, RequestDate, UserID)"
            " SELECT p.IDNum, p.HospNum, IFNULL(r.StationID, ''), 'PH', i.ItemID, 1 + (CAST(p.IDNum AS INTEGER) + q.n) % 5,"
            "        datetime('now', 'localtime', '-' || q.n || ' hours'), 'BENCH'"
            "  FROM Patient_Data.tbPatient p LEFT JOIN Build_File.tbCoRoom r ON r.RoomID = p.RoomID"
            "  JOIN (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3) q"
            "  JOIN (SELECT ItemID, row_number() OVER (ORDER BY ItemID) - 1 AS k, count(*) OVER () AS items"
            "          FROM Build_File.tbCoOtherRevenue WHERE RevenueID = 'PH') i"
            "    ON i.k = (CAST(p.IDNum AS INTEGER) + q.n) % i.items"
            " WHERE p.DcrDate IS NULL AND CAST(p.IDNum AS INTEGER) % 4 = 0"), {});
        c->commitTrans();
        return c;
    }();
    return *conn;
}

// Whether the poll found rows: all it reads.
bool poll(const char *procedure) { return !connection().execute(db::Statement(procedure)).eof(); }

// The same query as the poll's procedure, stepped to the end with every column read, as the poll's
// result is fetched whole. Prepared once, as the program keeps its procedures' statements prepared,
// then reset and stepped on every call.
bool rawPoll(const char *sql)
{
    static std::map<const char *, sqlite3_stmt *> prepared;
    sqlite3_stmt *&st = prepared[sql];
    if (!st)
        sqlite3_prepare_v3(static_cast<db::EmbeddedBackend &>(connection().backend()).handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    qint64 rows = 0, sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            sum += sqlite3_column_type(st, c) == SQLITE_TEXT ? sqlite3_column_bytes(st, c) : sqlite3_column_int64(st, c);
    }
    sqlite3_reset(st);
    benchmark::DoNotOptimize(sum);
    return rows > 0;
}

const char *kRawDischargeNotices = "SELECT n.IDNum, n.HospNum, n.StationID, n.NoticeDate FROM Station.tbNurseDischargeNotice n"
                                   " WHERE n.Status <> 'R' AND n.PrintingDate IS NULL ORDER BY n.NoticeDate, n.IDNum";
const char *kRawConsolidation =
    "SELECT o.HospNum, o.IDNum, p.IDNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, o.AdmDate"
    " FROM Patient_Data.tbPatient p JOIN Patient_Data.tbOutPatient o ON o.HospNum = p.HospNum"
    " JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum"
    " WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND IFNULL(o.AdmNum, '') = '' ORDER BY p.IDNum, o.IDNum";
const char *kRawPharmacy =
    "SELECT c.IDNum, IFNULL(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, ''), IFNULL(st.Station, c.StationID), COUNT(*),"
    " SUM(c.Quantity * IFNULL(CASE IFNULL(r.RoomClassID, 'A') WHEN 'B' THEN i.RateB WHEN 'C' THEN i.RateC WHEN 'D' THEN i.RateD"
    " WHEN 'E' THEN i.RateE WHEN 'F' THEN i.RateF WHEN 'G' THEN i.RateG WHEN 'H' THEN i.RateH ELSE i.RateA END, 0))"
    " FROM Station.tbNurseCommunicationFile c LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = c.HospNum"
    " LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = c.IDNum LEFT JOIN Build_File.tbCoRoom r ON r.RoomID = p.RoomID"
    " LEFT JOIN Build_File.tbCoStation st ON st.StationID = c.StationID"
    " LEFT JOIN Build_File.tbCoOtherRevenue i ON i.RevenueID = c.RevenueID AND i.ItemID = c.ItemID"
    " WHERE c.RecordStatus = '' AND c.RevenueID = 'PH' GROUP BY c.IDNum ORDER BY c.IDNum";

void DischargeNoticePoll(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(poll("Billing..sp_BILLING_CheckDischargeNotices"));
}
void RawDischargeNotices(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rawPoll(kRawDischargeNotices));
}
void ConsolidationPoll(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(poll("Billing..sp_BILLING_CheckPatientsForConsolidation"));
}
void RawConsolidation(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rawPoll(kRawConsolidation));
}
void PharmacyPoll(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(poll("BILLING..spBilling_ReportTotalPharmacy"));
}
void RawPharmacy(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rawPoll(kRawPharmacy));
}

BENCHMARK(DischargeNoticePoll)->Unit(benchmark::kMillisecond);
BENCHMARK(RawDischargeNotices)->Unit(benchmark::kMillisecond);
BENCHMARK(ConsolidationPoll)->Unit(benchmark::kMillisecond);
BENCHMARK(RawConsolidation)->Unit(benchmark::kMillisecond);
BENCHMARK(PharmacyPoll)->Unit(benchmark::kMillisecond);
BENCHMARK(RawPharmacy)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    connection();
    for (const char *sql : {kRawDischargeNotices, kRawConsolidation, kRawPharmacy})
        rawPoll(sql);  // both paths start from the same warm page cache
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char *name : {"DischargeNoticePoll", "ConsolidationPoll", "PharmacyPoll"})
        if (reporter.times.count(name))
            std::printf("%s: %.2f ms (goal: under 10 ms)\n", name, reporter.times[name]);
    reporter.printRatio("DischargeNoticePoll", "RawDischargeNotices", "the poll against the bare query");
    reporter.printRatio("ConsolidationPoll", "RawConsolidation", "the poll against the bare query");
    reporter.printRatio("PharmacyPoll", "RawPharmacy", "the poll against the bare query");
    return 0;
}
