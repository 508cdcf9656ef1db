// Charge posting and the statement tab of the in-patient screen, on a generated database with one
// open admission of 2,000 charge lines over the departments, payments and a split over a company:
// (1) a 40-line slip (39 grid rows, one a doctor's fee with its VAT line) posted through SaveCharges
// on the real screen offscreen, against the statements the procedures run (counter step, look-ups,
// ledger inserts) stepped on SQLite in one transaction; (2) the statement tab's loading
// (LoadChargesSummary, LoadPayments, LoadReceivableDistribution, ComputeSummaryTotals) against the
// queries those loaders run, stepped on SQLite. Goal: each ratio at most 1.5.
//
// The database is generated afresh (BENCH_PATIENTS patients, default 2,000) into a temporary folder.
#include "BenchSupport.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "grid/FlexGrid.h"
#include "inpatient/frmInPatient.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"
#include "tools/datagen/DataGenerator.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

QTemporaryDir *folderDir = nullptr;
companions::clsCurrentUser *user = nullptr;
companions::clsBilling *billing = nullptr;
companions::clsPatientSearch *patientSearch = nullptr;
inpatient::frmInPatient *screen = nullptr;
QString admission, hospNum;

db::Connection &connection() { return user->SQLConnection(); }
sqlite3 *handle() { return static_cast<db::EmbeddedBackend &>(connection().backend()).handle(); }

void run(const QString &sql) { connection().execute(db::Statement(sql)); }

// One admission opened again, with 2,000 charge lines over the departments, payments and a split.
void prepareAdmission()
{
    db::Recordset rs = connection().execute(db::Statement("SELECT TOP 1 IDNum, HospNum FROM Patient_Data..tbPatient ORDER BY IDNum"));
    admission = rs.text(QStringLiteral("IDNum"));
    hospNum = rs.text(QStringLiteral("HospNum"));
    run(QStringLiteral("UPDATE Patient_Data..tbPatient SET BillingDate = NULL WHERE IDNum = '%1'").arg(admission));
    run(QStringLiteral("DELETE FROM Billing..tbBillDailyBill WHERE IDNum = '%1'").arg(admission));
    char *error = nullptr;
    sqlite3_exec(handle(),
                 QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999),"
                                " items AS (SELECT RevenueID, ItemID, Description, RateA, row_number() OVER (ORDER BY RevenueID, ItemID) - 1 AS k"
                                "           FROM (SELECT RevenueID, ExamID AS ItemID, Description, RateA FROM Build_File.tbCoExam"
                                "                 UNION ALL SELECT RevenueID, ItemID, OtherRevenue, RateA FROM Build_File.tbCoOtherRevenue)),"
                                " total AS (SELECT count(*) AS c FROM items)"
                                " INSERT INTO Billing.tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity,"
                                "   Amount, DrCr, Lgrp, UserID, TransDate, RoomID)"
                                " SELECT 'I', '%1', '%2', 'C' || (900000 + i / 10) || 'BI', it.RevenueID, it.ItemID, it.Description, 1, it.RateA,"
                                "   'D', 'H', 'BENCH', datetime('2026-03-01', '+' || (i % 14) || ' days'), '101'"
                                " FROM n JOIN total JOIN items AS it ON it.k = n.i % total.c;"
                                " INSERT INTO Billing.tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity,"
                                "   Amount, DrCr, Lgrp, UserID, TransDate)"
                                " VALUES ('I', '%1', '%2', 'OR1', 'PY', '', 'PAYMENT', 1, 20000, 'C', 'S', 'BENCH', '2026-03-10 10:00:00'),"
                                "        ('I', '%1', '%2', 'OR2', 'PY', '', 'PAYMENT', 1, 15000, 'C', 'S', 'BENCH', '2026-03-12 10:00:00'),"
                                "        ('I', '%1', '%2', 'PH1', 'PC', 'LB', 'PHILHEALTH', 1, 4000, 'C', 'D', 'BENCH', '2026-03-12 11:00:00');"
                                " INSERT OR REPLACE INTO Billing.tbParsMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, Account1Amount, UserID, TransDate)"
                                " VALUES ('%1', '', (SELECT AccountNum FROM Build_File.tbCoCompany LIMIT 1), 25000, 'BENCH', '2026-03-12 12:00:00');")
                     .arg(admission, hospNum)
                     .toUtf8()
                     .constData(),
                 nullptr, nullptr, &error);
    if (error) {
        std::printf("preparing the admission: %s\n", error);
        sqlite3_free(error);
    }
}

void openScreen()
{
    auto &g = core::g();
    user = new companions::clsCurrentUser;
    user->adoptConnection(std::make_unique<db::Connection>(db::EmbeddedBackend::open(folderDir->filePath(QStringLiteral("db")),
                                                                                     db::EmbeddedBackend::OpenMode::MustExist)));
    g.CurrentUser = user;
    g.EmployeeCode = QStringLiteral("BENCH");
    core::LoadHospitalInfo(connection());
    g.DbConnectionString = connection().connectionString();
    billing = new companions::clsBilling;
    billing->InitConnection(g.DbConnectionString);
    g.BillingClass = billing;
    patientSearch = new companions::clsPatientSearch;
    patientSearch->InitConnection(g.DbConnectionString, QString());
    g.PatientSearch = patientSearch;
    g.Admission = &patientSearch->Admission();
    prepareAdmission();
    screen = new inpatient::frmInPatient;
    screen->setHospNum(hospNum);
    screen->setAdmissionNumber(admission);
    screen->show();
    screen->selectFirstTab();
}

// The slip: 38 item rows over the departments without a Doc. Num, and a doctor's fee.
void fillSlip()
{
    screen->InitializeRevenueGrid();
    ui::FlexGrid *grid = screen->entryGrid();
    db::Recordset items = connection().execute(db::Statement("SELECT TOP 38 RevenueID, ExamID FROM Build_File..tbCoExam ORDER BY ExamID"));
    int row = 1;
    for (; !items.eof() && row <= 38; items.moveNext(), ++row) {
        grid->setTextMatrix(row, 1, items.text(QStringLiteral("RevenueID")));
        grid->setTextMatrix(row, 2, items.text(QStringLiteral("ExamID")));
        grid->setTextMatrix(row, 6, QStringLiteral("1"));
        grid->setTextMatrix(row, 7, QStringLiteral("1,250.00"));
        grid->setTextMatrix(row, 12, QStringLiteral("D"));
    }
    grid->setTextMatrix(39, 1, QStringLiteral("MD"));
    grid->setTextMatrix(39, 2, QStringLiteral("1001"));
    grid->setTextMatrix(39, 6, QStringLiteral("1"));
    grid->setTextMatrix(39, 7, QStringLiteral("5,000.00"));
    grid->setTextMatrix(39, 12, QStringLiteral("P"));
}

// The admission keeps its 2,000 lines: what an iteration posted is taken away outside the timing.
qint64 lastLine = 0;
void markLedger()
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(handle(), "SELECT max(TransID) FROM Billing.tbBillDailyBill", -1, &st, nullptr);
    sqlite3_step(st);
    lastLine = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
}
void dropPosted(benchmark::State &state)
{
    state.PauseTiming();
    sqlite3_exec(handle(), QStringLiteral("DELETE FROM Billing.tbBillDailyBill WHERE TransID > %1").arg(lastLine).toUtf8().constData(), nullptr,
                 nullptr, nullptr);
    state.ResumeTiming();
}

void PostSlip(benchmark::State &state)
{
    for (auto _ : state) {
        if (!screen->SaveCharges(QStringLiteral("UPDATE BILL")))
            state.SkipWithError("the slip was not posted");
        dropPosted(state);
    }
}

// What a competent engineer would write by hand: the counter step and one insert per line, its
// look-ups inside, prepared once and stepped in one transaction.
const char *const kCounter = "UPDATE Billing.tbBillChargeSlip SET LastChargeSlipNumber = ifnull(LastChargeSlipNumber, 0) + 1";
const char *const kReadCounter = "SELECT LastChargeSlipNumber FROM Billing.tbBillChargeSlip";
const char *const kInsert =
    "INSERT INTO Billing.tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, Lgrp,"
    " UserID, TransDate, RoomID, RequestDocID)"
    " SELECT 'I', ?1, ?2, ?3, ?4, ?5,"
    " COALESCE((SELECT Description FROM Build_File.tbCoExam WHERE RevenueID = ?4 AND ExamID = ?5),"
    "          (SELECT OtherRevenue FROM Build_File.tbCoOtherRevenue WHERE RevenueID = ?4 AND ItemID = ?5),"
    "          (SELECT Revenue FROM Build_File.tbCoRevenueCode WHERE RevenueID = ?4), ''),"
    " ?6, ?7, ?8, COALESCE((SELECT LGRP FROM Build_File.tbCoRevenueCode WHERE RevenueID = ?4), 'H'), 'BENCH',"
    " datetime('now', 'localtime'), '101', ''";

struct RawLine {
    QByteArray revenue, item;
    double amount;
    QByteArray drCr;
};

void RawPostSlip(benchmark::State &state)
{
    sqlite3 *db = handle();
    sqlite3_stmt *counter = nullptr, *read = nullptr, *insert = nullptr;
    sqlite3_prepare_v3(db, kCounter, -1, SQLITE_PREPARE_PERSISTENT, &counter, nullptr);
    sqlite3_prepare_v3(db, kReadCounter, -1, SQLITE_PREPARE_PERSISTENT, &read, nullptr);
    sqlite3_prepare_v3(db, kInsert, -1, SQLITE_PREPARE_PERSISTENT, &insert, nullptr);
    QList<RawLine> lines;
    ui::FlexGrid *grid = screen->entryGrid();
    for (int row = 1; row <= 39; ++row)
        lines.append({grid->TextMatrix(row, 1).toUtf8(), grid->TextMatrix(row, 2).toUtf8(),
                      grid->TextMatrix(row, 7).remove(u',').toDouble(), grid->TextMatrix(row, 12).toUtf8()});
    const QByteArray id = admission.toUtf8(), hosp = hospNum.toUtf8();
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_step(counter);
        sqlite3_reset(counter);
        sqlite3_step(read);
        const QByteArray slip = "C" + QByteArray::number(sqlite3_column_int64(read, 0)) + "BI";
        sqlite3_reset(read);
        auto post = [&](const QByteArray &ref, const QByteArray &revenue, const QByteArray &item, double amount, const QByteArray &drCr) {
            sqlite3_bind_text(insert, 1, id.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, hosp.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, ref.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, revenue.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 5, item.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_int(insert, 6, 1);
            sqlite3_bind_double(insert, 7, amount);
            sqlite3_bind_text(insert, 8, drCr.constData(), -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        };
        for (const RawLine &l : lines) {
            post(slip, l.revenue, l.item, l.amount, l.drCr);
            if (l.revenue == "MD")
                post(QByteArray(), "VT", l.item, l.amount / 1.12 * 0.12, "P");
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        dropPosted(state);
    }
    sqlite3_finalize(counter);
    sqlite3_finalize(read);
    sqlite3_finalize(insert);
}

void LoadStatementTab(benchmark::State &state)
{
    for (auto _ : state) {
        screen->LoadChargesSummary(admission);
        screen->LoadPayments(admission);
        screen->LoadReceivableDistribution();
        screen->ComputeSummaryTotals();
    }
}

// The loaders' queries: the four procedures' bodies and the professional-fee total, every value read.
QList<sqlite3_stmt *> rawLoaders()
{
    static QList<sqlite3_stmt *> statements;
    if (!statements.isEmpty())
        return statements;
    for (const char *name : {"sp_BILLING_LoadCharges", "sp_BILLING_LoadPayments", "sp_PARS_LoadMultipleCompanies", "sp_Pars_LoadMultipleAdjustment"}) {
        QFile file(QStringLiteral(":/database/procedures/Billing/%1.sql").arg(QLatin1String(name)));
        file.open(QIODevice::ReadOnly);
        QByteArray body;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.trimmed().startsWith("--"))
                body += line + '\n';
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v3(handle(), body.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            std::printf("%s: %s\n", name, sqlite3_errmsg(handle()));
        statements.append(st);
    }
    sqlite3_stmt *fee = nullptr;
    sqlite3_prepare_v3(handle(), "SELECT ifnull(sum(Amount), 0) FROM Billing.tbBillDailyBill WHERE IDNum = ?1 AND Lgrp = 'F'", -1,
                       SQLITE_PREPARE_PERSISTENT, &fee, nullptr);
    statements.append(fee);
    return statements;
}

void RawLoadStatementTab(benchmark::State &state)
{
    const QByteArray id = admission.toUtf8();
    const QList<sqlite3_stmt *> statements = rawLoaders();
    for (auto _ : state) {
        qint64 n = 0;
        for (sqlite3_stmt *st : statements) {
            if (!st)
                continue;
            sqlite3_bind_text(st, 1, id.constData(), -1, SQLITE_STATIC);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    n += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))).size();
            sqlite3_reset(st);
        }
        benchmark::DoNotOptimize(n);
    }
}

BENCHMARK(PostSlip)->Unit(benchmark::kMillisecond);
BENCHMARK(RawPostSlip)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadStatementTab)->Unit(benchmark::kMillisecond);
BENCHMARK(RawLoadStatementTab)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    folderDir = &dir;
    const qint64 patients = qEnvironmentVariableIsSet("BENCH_PATIENTS") ? qEnvironmentVariable("BENCH_PATIENTS").toLongLong() : 2000;
    datagen::generateHospitalData(dir.filePath(QStringLiteral("db")), patients);
    openScreen();
    fillSlip();
    markLedger();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("PostSlip", "RawPostSlip", "goal: at most 1.5");
    reporter.printRatio("LoadStatementTab", "RawLoadStatementTab", "goal: at most 1.5");
    delete screen;
    return 0;
}
