// The reports and the save that read a stay's balance, in a hospital-size database: each report's
// data fetched through the report engine (its statements through the connection and the adapter),
// and the receivable save through its procedure, against the same rows read by hand-written SQL
// stepped straight on SQLite, doing the same work: each stay's balance read from its kept row
// (tbBillBalance), as the program reads it. Goals: a report or save about one stay at most 2x the
// hand-written query and under 50 ms; a list over the in-house patients under 1 s; Discharges With
// Open Bills, whole, under 300 ms and its window's last page under 1 s.
//
// The database is generated once (BENCH_PATIENTS patients, default 1,000,000) into
// BENCH_STAYREPORTS_DB, default /tmp/billing-bench-stayreports-<patients>, and reused by later runs.
#include "BenchSupport.h"
#include "GeneratedHospital.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportViewerWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

db::Connection &connection() { return generatedHospitalConnection("BENCH_STAYREPORTS_DB", "stayreports"); }
sqlite3 *handle() { return engineHandle(connection()); }

// The stays the reports are about, chosen once from the data.
struct Subjects {
    QString stay;     // an in-house admission
    QString patient;  // a patient with an admission and a visit
};

QString single(const char *sql)
{
    return connection().execute(db::Statement(sql)).value(0).toString();
}

const Subjects &subjects()
{
    static const Subjects s = [] {
        Subjects s;
        s.stay = single("SELECT TOP 1 IDNum FROM Patient_Data..tbPatient WHERE DcrDate IS NULL ORDER BY IDNum");
        s.patient = single("SELECT TOP 1 p.HospNum FROM Patient_Data..tbPatient p JOIN Patient_Data..tbOutPatient o ON o.HospNum = p.HospNum"
                           " ORDER BY p.IDNum");
        // Five payment notices to in-house patients, written again on every start.
        db::Connection &c = connection();
        c.beginTrans();
        c.execute(db::Statement("DELETE FROM Billing..tbBillPaymentRequestNotice WHERE UserID = 'BENCH'"));
        c.execute(db::Statement("INSERT INTO Billing..tbBillPaymentRequestNotice (IDNum, NoticeKind, UserID, TransDate)"
                                " SELECT TOP 5 IDNum, '1', 'BENCH', '2026-12-01 08:00:00' FROM Patient_Data..tbPatient"
                                " WHERE DcrDate IS NULL ORDER BY IDNum"));
        c.commitTrans();
        std::printf("stay %s, patient %s, in-house admissions %s\n", qPrintable(s.stay), qPrintable(s.patient),
                    qPrintable(single("SELECT count(*) FROM Patient_Data..tbPatient WHERE DcrDate IS NULL")));
        return s;
    }();
    return s;
}

// The report opened by its file name and its data fetched whole, as a print from the program does
// (OpenReport, then the report window): the file is looked up and its definition read at every call.
qsizetype fetch(const char *file, const QVariantList &parameters)
{
    std::unique_ptr<reportengine::Report> report = reportengine::Report::open(QString::fromLatin1(file));
    report->setParameters(parameters);
    const reportengine::Document doc = report->fetch(connection());
    qsizetype rows = 0;
    for (const db::Recordset &rs : doc.dataSets)
        rows += rs.recordCount();
    return rows;
}

// A hand-written statement on the benchmark's connection.
struct Raw : RawStatement {
    explicit Raw(const char *sql) : RawStatement(handle(), sql) {}
};

// A stay's charges, credits and balance from its kept balance row, in pesos.
#define KEPT(alias, what)                                                                                                   \
    "(SELECT " what " / 10000.0 FROM Billing.tbBillBalance B WHERE B.IDNum = " alias ".IDNum AND B.PatientType = 'I')"
#define STAY_BALANCE(alias) KEPT(alias, "(B.ChargeUnits - B.CreditUnits)")

void RequestRefund(benchmark::State &state)
{
    const Subjects &s = subjects();
    for (auto _ : state)
        benchmark::DoNotOptimize(fetch("RequestRefund.rpt", {s.stay}));
}
void RawRequestRefund(benchmark::State &state)
{
    Raw raw("SELECT coalesce(sum(ChargeUnits - CreditUnits), 0) / 10000.0 FROM Billing.tbBillBalance WHERE IDNum = ?");
    const Subjects &s = subjects();
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.run({s.stay}));
}

void ConfinementBalances(benchmark::State &state)
{
    const Subjects &s = subjects();
    for (auto _ : state)
        benchmark::DoNotOptimize(fetch("ConfinementBalances.rpt", {s.patient}));
}
void RawConfinementBalances(benchmark::State &state)
{
    Raw raw("SELECT S.IDNum, S.Kind, S.AdmDate, S.BillingDate, coalesce(B.ChargeUnits, 0) / 10000.0, coalesce(B.CreditUnits, 0) / 10000.0,"
            " coalesce(B.ChargeUnits - B.CreditUnits, 0) / 10000.0"
            " FROM (SELECT IDNum, 'IN' AS Kind, AdmDate, BillingDate, 'I' AS PatientType FROM Patient_Data.tbPatient WHERE HospNum = ?1"
            "       UNION ALL SELECT IDNum, 'OUT', AdmDate, BillingDate, 'O' FROM Patient_Data.tbOutPatient WHERE HospNum = ?1) S"
            " LEFT JOIN Billing.tbBillBalance B ON B.IDNum = S.IDNum AND B.PatientType = S.PatientType"
            " ORDER BY S.AdmDate, S.IDNum");
    const Subjects &s = subjects();
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.run({s.patient}));
}

void ReceivableSave(benchmark::State &state)
{
    const Subjects &s = subjects();
    db::Connection &c = connection();
    for (auto _ : state) {
        c.beginTrans();
        c.execute(db::Statement("Billing..spPars_UpdateReceivableInfo ?, NULL, ?").arg(s.stay).arg("BENCH"));
        c.commitTrans();
    }
}
void RawReceivableSave(benchmark::State &state)
{
    Raw raw("INSERT OR REPLACE INTO Billing.tbBillReceivable (IDNum, PatientType, Charges, Credits, Balance, UserID, TransDate)"
            " SELECT ?1, coalesce(B.PatientType, 'I'), coalesce(B.ChargeUnits, 0) / 10000.0, coalesce(B.CreditUnits, 0) / 10000.0,"
            " coalesce(B.ChargeUnits - B.CreditUnits, 0) / 10000.0, 'BENCH', datetime('now', 'localtime')"
            " FROM (SELECT 1) LEFT JOIN Billing.tbBillBalance B ON B.IDNum = ?1");
    const Subjects &s = subjects();
    for (auto _ : state) {
        sqlite3_exec(handle(), "BEGIN", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(raw.run({s.stay}));
        sqlite3_exec(handle(), "COMMIT", nullptr, nullptr, nullptr);
    }
}

void PaymentNoticeCensus(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fetch("PatientCensuswithNotice.rpt", {QStringLiteral("1")}));
}
void RawPaymentNoticeCensus(benchmark::State &state)
{
    Raw raw("SELECT ifnull(S.Station, '') AS Station, P.IDNum, M.LastName || ', ' || M.FirstName || ' ' || M.MiddleName, P.RoomID,"
            " P.AdmDate, ifnull(C.Company, 'PERSONAL'), count(*), max(N.TransDate), ifnull(" STAY_BALANCE("P") ", 0)"
            " FROM Billing.tbBillPaymentRequestNotice N JOIN Patient_Data.tbPatient P ON P.IDNum = N.IDNum"
            " JOIN Patient_Data.tbMaster M ON M.HospNum = P.HospNum LEFT JOIN Build_File.tbCoRoom R ON R.RoomID = P.RoomID"
            " LEFT JOIN Build_File.tbCoStation S ON S.StationID = R.StationID LEFT JOIN Build_File.tbCoCompany C ON C.AccountNum = P.AccountNum"
            " WHERE N.NoticeKind = '1' AND P.DcrDate IS NULL"
            " GROUP BY S.Station, P.IDNum ORDER BY S.Station, M.LastName, M.FirstName");
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.run());
}

void RequestForPayment(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fetch("RequestForPayment.rpt", {QString(), QStringLiteral("A"), 0}));
}
void RawRequestForPayment(benchmark::State &state)
{
    Raw raw("SELECT * FROM (SELECT CASE WHEN p.AccountNum = '' OR p.AccountNum = p.HospNum THEN 'SELF-PAY'"
            " ELSE p.AccountNum || ' - ' || ifnull(c.Company, '') END AS Account, p.IDNum,"
            " m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName, p.RoomID, p.AdmDate, p.CreditLine, "
            "ifnull(" STAY_BALANCE("p") ", 0) AS Balance"
            " FROM Patient_Data.tbPatient p JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum"
            " LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = p.AccountNum WHERE p.DcrDate IS NULL)"
            " WHERE Balance > ? ORDER BY Account, PatientName");
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.run({}, 0, true));
}

// The discharged admissions whose kept balance is still to collect, found through the open balances.
void DischargesWithOpenBills(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fetch("DischargesWithOpenBills.rpt", {}));
}
void RawDischargesWithOpenBills(benchmark::State &state)
{
    Raw raw("SELECT P.IDNum, M.LastName || ', ' || M.FirstName || ' ' || M.MiddleName, P.AdmDate, P.DcrDate,"
            " ifnull(C.Company, 'PERSONAL'), B.ChargeUnits / 10000.0, B.CreditUnits / 10000.0, (B.ChargeUnits - B.CreditUnits) / 10000.0"
            " FROM Billing.tbBillBalance B JOIN Patient_Data.tbPatient P ON P.IDNum = B.IDNum"
            " JOIN Patient_Data.tbMaster M ON M.HospNum = P.HospNum LEFT JOIN Build_File.tbCoCompany C ON C.AccountNum = P.AccountNum"
            " WHERE B.PatientType = 'I' AND B.ChargeUnits > B.CreditUnits AND P.DcrDate IS NOT NULL ORDER BY P.DcrDate, P.IDNum");
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.run());
}

// The same report as the report window fills it (offscreen): the time until its first page is laid
// out and shown (its rows read in the window's batches, then the first ones laid out); `whole_ms`
// until the whole report is.
void DischargesWithOpenBillsFirstPage(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<reportengine::Report> report = reportengine::Report::open(QStringLiteral("DischargesWithOpenBills.rpt"));
        report->setParameters({QString()});
        reportengine::ReportViewerWidget viewer;
        viewer.resize(1200, 900);
        viewer.show();
        qint64 firstPage = -1;
        int rows = 0;
        QObject::connect(&viewer, &reportengine::ReportViewerWidget::rowsRead, &viewer, [&](int read) { rows = read; });
        // The first page is shown once the rows are read, as the whole begins to be laid out.
        QObject::connect(&viewer, &reportengine::ReportViewerWidget::pagesLaid, &viewer, [&](int) {
            if (firstPage < 0 && viewer.pageCount() > 0)
                firstPage = clock.nsecsElapsed();
        });
        viewer.fill(*report, connection());
        const qint64 whole = clock.nsecsElapsed();
        state.SetIterationTime(double(firstPage < 0 ? whole : firstPage) / 1e9);
        state.counters["whole_ms"] = double(whole) / 1e6;
        state.counters["rows"] = rows;
        state.counters["pages"] = viewer.pageCount();
    }
}

BENCHMARK(RequestRefund)->Unit(benchmark::kMillisecond);
BENCHMARK(RawRequestRefund)->Unit(benchmark::kMillisecond);
BENCHMARK(ConfinementBalances)->Unit(benchmark::kMillisecond);
BENCHMARK(RawConfinementBalances)->Unit(benchmark::kMillisecond);
BENCHMARK(ReceivableSave)->Unit(benchmark::kMillisecond);
BENCHMARK(RawReceivableSave)->Unit(benchmark::kMillisecond);
BENCHMARK(PaymentNoticeCensus)->Unit(benchmark::kMillisecond);
BENCHMARK(RawPaymentNoticeCensus)->Unit(benchmark::kMillisecond);
BENCHMARK(RequestForPayment)->Unit(benchmark::kMillisecond);
BENCHMARK(RawRequestForPayment)->Unit(benchmark::kMillisecond);
BENCHMARK(DischargesWithOpenBills)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RawDischargesWithOpenBills)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(DischargesWithOpenBillsFirstPage)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    if (qEnvironmentVariableIsEmpty("BILLING_REPORTS_DIR"))
        qputenv("BILLING_REPORTS_DIR", BENCH_REPORTS_FOLDER);
    // The report window's benchmark shows it offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    subjects();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char *name : {"RequestRefund", "ConfinementBalances", "ReceivableSave", "PaymentNoticeCensus"}) {
        reporter.printRatio(name, std::string("Raw") + name, "goal: at most 2, and under 50 ms");
        if (reporter.times.count(name))
            std::printf("%s: %.3f ms\n", name, reporter.times[name]);
    }
    reporter.printRatio("RequestForPayment", "RawRequestForPayment", "goal: under 1 s");
    reporter.printRatio("DischargesWithOpenBills", "RawDischargesWithOpenBills", "goal: under 300 ms");
    for (const char *name : {"RequestForPayment", "DischargesWithOpenBills", "DischargesWithOpenBillsFirstPage"})
        if (reporter.times.count(name))
            std::printf("%s: %.1f ms\n", name, reporter.times[name]);
    return 0;
}
