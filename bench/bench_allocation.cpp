// The patient search of the deposit list on a hospital-size database: the self-pay stays (an empty
// account key) whose last name starts with three letters, through the connection and the embedded
// procedure, every value of every row read; against the same query stepped straight on SQLite.
// Goal at 1,000,000 patients: under 50 ms.
// Find with an empty box (every self-pay stay): the time until the window's first batch of rows is
// read (EmptyBoxFirstRows: what the grid shows first) and until the last is (EmptyBoxWhole, read in
// the window's batches, held as the grid holds them; `MB` the memory the rows take), against the
// same query stepped by hand to its first row and to its last.
//
// The list of out-patient visits awaiting consolidation (ConsolidationList: the in-house patients'
// visits not consolidated, each with what it owes on each part and in all), against the same list by
// hand, each visit's sums read from its own ledger lines.
//
// The database is generated once (BENCH_PATIENTS patients, default 1,000,000) into BENCH_ALLOCATION_DB,
// default /tmp/billing-bench-allocation-<patients>, and reused by later runs.
#include "BenchSupport.h"
#include "GeneratedHospital.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <limits>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const char *const kPrefix = "GON";

db::Connection &connection() { return generatedHospitalConnection("BENCH_ALLOCATION_DB", "allocation"); }

// Every value of every row, as the window's grid reads a cell's text.
qint64 readAll(db::Recordset &rs)
{
    qint64 n = 0;
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            n += rs.stringAt(r, c).size();
    return n;
}

// What a competent engineer would write by hand for the same list: the two kinds of stays merged in
// the list's order, each read through its name index (the stays' own copy of their patient's name).
#define RAW_BRANCH(table, alias, room, condition)                                                                      \
    "SELECT " alias ".HospNum, " alias ".ListLastName || ', ' || " alias ".ListFirstName || ' ' || " alias ".ListMiddleName, " room "," \
    " ifnull(c.Company, ''), " alias ".AccountNum, " alias ".IDNum, ifnull(strftime('%m/%d/%Y', " alias ".AdmDate), ''),"        \
    " ifnull(strftime('%m/%d/%Y', " alias ".DcrDate), ''), " alias ".ListLastName AS L, " alias ".ListFirstName AS F, " alias ".AdmDate AS D" \
    " FROM Patient_Data." table " " alias " LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = " alias ".AccountNum"      \
    " WHERE +" alias ".AccountNum = '' AND " condition
const char *const kRaw =
    RAW_BRANCH("tbPatient", "p", "p.RoomID", "p.ListLastName >= ?1 AND p.ListLastName < ?1 || char(65535)")
    " UNION ALL " RAW_BRANCH("tbOutPatient", "o", "'OPD'", "o.ListLastName >= ?1 AND o.ListLastName < ?1 || char(65535)")
    " ORDER BY L, F, D DESC";

qint64 rawRead()
{
    static sqlite3_stmt *st = nullptr;
    if (!st)
        sqlite3_prepare_v3(engineHandle(connection()), kRaw, -1, SQLITE_PREPARE_PERSISTENT,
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

// The empty box by hand: the self-pay stays in the list's order.
const char *const kRawAll =
    RAW_BRANCH("tbPatient", "p", "p.RoomID", "p.ListLastName IS NOT NULL")
    " UNION ALL " RAW_BRANCH("tbOutPatient", "o", "'OPD'", "o.ListLastName IS NOT NULL")
    " ORDER BY L, F, D DESC";

db::Statement emptyBox()
{
    return db::Statement("Billing..sp_Billing_ListOfPatientsForAllocatedAccount ?, ?, ?, ?,  ?, ?").arg("").arg("").arg("").arg("").arg("P").arg("");
}

// The window's batches: a screenful first, then 4,096 rows at a time.
constexpr int kFirstRows = 64;
constexpr int kBatchRows = 4096;

struct Enough {};

qint64 residentKb() { return processStatusKb("VmRSS:"); }

void EmptyBoxFirstRows(benchmark::State &state)
{
    for (auto _ : state) {
        int rows = 0;
        try {
            connection().executeInBatches(emptyBox(), kBatchRows, [&](const db::Recordset &batch) {
                for (int r = 0; r < batch.recordCount(); ++r)
                    rows += batch.stringAt(r, 5).size();
                throw Enough{};
            }, kFirstRows);
        } catch (const Enough &) {
        }
        benchmark::DoNotOptimize(rows);
    }
}
// The empty box by hand, stepped to its `limit`-th row.
qint64 rawEmptyBox(int limit)
{
    static sqlite3_stmt *st = nullptr;
    if (!st)
        sqlite3_prepare_v3(engineHandle(connection()), kRawAll, -1, SQLITE_PREPARE_PERSISTENT, &st,
                           nullptr);
    qint64 n = 0;
    for (int r = 0; r < limit && sqlite3_step(st) == SQLITE_ROW; ++r)
        n += sqlite3_column_bytes(st, 5);
    sqlite3_reset(st);
    return n;
}
void RawEmptyBoxFirstRows(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rawEmptyBox(kFirstRows));
}
void EmptyBoxWhole(benchmark::State &state)
{
    qint64 rows = 0, kb = 0;
    for (auto _ : state) {
        std::vector<db::Recordset> held;
        const qint64 before = residentKb();
        rows = 0;
        connection().executeInBatches(emptyBox(), kBatchRows, [&](const db::Recordset &batch) {
            held.push_back(batch);
            rows += batch.recordCount();
        }, kFirstRows);
        kb = std::max(kb, residentKb() - before);
    }
    state.counters["rows"] = double(rows);
    state.counters["MB"] = double(kb) / 1024.0;
}
void RawEmptyBoxWhole(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rawEmptyBox(std::numeric_limits<int>::max()));
}

// The awaiting-consolidation list by hand: the same visits, each part's due summed over the visit's
// lines (a doctor's fee and his settlements the professional part, the rest the hospital's).
#define RAW_DUE(part)                                                                                                  \
    "(SELECT coalesce(sum(CASE WHEN b.DrCr = 'C' OR b.Lgrp = 'S' THEN -b.Amount ELSE b.Amount END), 0)"                \
    " FROM Billing.tbBillDailyBill b WHERE b.IDNum = o.IDNum" part ")"
const char *const kRawConsolidation =
    "SELECT o.HospNum, o.IDNum, p.IDNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, o.AdmDate, "
    RAW_DUE(" AND NOT (b.Lgrp = 'F' OR (b.Lgrp = 'S' AND b.DrCr = 'P'))") ", "
    RAW_DUE(" AND (b.Lgrp = 'F' OR (b.Lgrp = 'S' AND b.DrCr = 'P'))") ", " RAW_DUE("")
    " FROM Patient_Data.tbPatient p JOIN Patient_Data.tbOutPatient o ON o.HospNum = p.HospNum"
    " JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum"
    " WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND IFNULL(o.AdmNum, '') = '' ORDER BY p.IDNum, o.IDNum";

void ConsolidationList(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        const db::Connection::LongRead longRead(connection());
        db::Recordset rs = connection().execute(db::Statement("Billing..sp_BILLING_LoadPatientForConsolidation"));
        rows = rs.recordCount();
        benchmark::DoNotOptimize(readAll(rs));
    }
    state.counters["rows"] = rows;
}
void RawConsolidationList(benchmark::State &state)
{
    static sqlite3_stmt *st = nullptr;
    if (!st)
        sqlite3_prepare_v3(engineHandle(connection()), kRawConsolidation, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    int rows = 0;
    for (auto _ : state) {
        qint64 n = 0;
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                n += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))).size();
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(n);
    }
    state.counters["rows"] = rows;
}

BENCHMARK(PatientSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(RawPatientSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyBoxFirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK(RawEmptyBoxFirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyBoxWhole)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RawEmptyBoxWhole)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ConsolidationList)->Unit(benchmark::kMillisecond);
BENCHMARK(RawConsolidationList)->Unit(benchmark::kMillisecond);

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
    reporter.printRatio("EmptyBoxFirstRows", "RawEmptyBoxFirstRows", "empty box, first rows: the procedure against the raw query");
    reporter.printRatio("EmptyBoxWhole/iterations:1", "RawEmptyBoxWhole/iterations:1", "empty box, every row: the procedure against the raw query");
    reporter.printRatio("ConsolidationList", "RawConsolidationList", "the awaiting-consolidation list: the procedure against the raw query");
    if (reporter.times.count("PatientSearch"))
        std::printf("PatientSearch: %.1f ms (goal: under 50)\n", reporter.times["PatientSearch"]);
    return 0;
}
