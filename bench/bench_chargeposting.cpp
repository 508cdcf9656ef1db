// Charge posting and the statement tab of the in-patient screen, on a generated hospital, with one
// open admission of 2,000 charge lines over the departments, payments and a split over a company:
// (1) a 40-line slip (39 grid rows, one a doctor's fee, and the fee's VAT line; each side's
// benchmark counts the lines it posted in "lines") posted through SaveCharges
// on the real screen offscreen; (2) the statement tab's loading as a click on the tab loads it
// (LoadStatementTab: LoadChargesSummary, LoadPayments, LoadReceivableAndTotals, sharing one reading
// of the stay's ledger lines).
// Each against what one would write by hand on a plain SQLite connection to the same files (no
// functions or triggers of the program): the counter step and one insert per line in one
// transaction; the tab's amounts from the stay's own ledger lines in three queries, the split and
// the adjustment. Goal: each ratio at most 1.5. Each is run again
// without the connection's money-range triggers and with a plain floating-point sum in place of the
// exact one ("Unguarded"), to show what those cost.
//
// The database is generated once (BENCH_PATIENTS patients, default 1,000,000) into
// BENCH_CHARGEPOSTING_DB, default /tmp/billing-bench-chargeposting-<patients>, and reused by later runs.
// The admission is the benchmark's own (a patient and a number no generated stay has), made again on
// every start and removed at the end, so that no other benchmark reads what this one writes.
#include "BenchSupport.h"
#include "GeneratedHospital.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "grid/FlexGrid.h"
#include "inpatient/frmInPatient.h"
#include "platform/companions/Companions.h"
#include "platform/companions/UserRights.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/ServerFunctions.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>

namespace {

QString folder;
sqlite3 *byHand = nullptr;
companions::clsCurrentUser *user = nullptr;
companions::clsBilling *billing = nullptr;
companions::clsPatientSearch *patientSearch = nullptr;
inpatient::frmInPatient *screen = nullptr;
QString admission, hospNum;

db::Connection &connection() { return user->SQLConnection(); }
sqlite3 *handle() { return static_cast<db::EmbeddedBackend &>(connection().backend()).handle(); }

// The benchmark's own patient and admission, and everything written for them.
void removeAdmission()
{
    db::Connection &c = connection();
    // The benchmark's own rows, written on the signed-in clerk's connection: its set-up, not his save.
    const companions::UngatedWrite setUp(c, companions::Ungated::SetUp);
    c.beginTrans();
    for (const char *sql : {"DELETE FROM Billing..tbBillDailyBill WHERE IDNum = ?", "DELETE FROM Billing..tbParsMultipleCompanyMaster WHERE IDNum = ?",
                            "DELETE FROM Patient_Data..tbPatient2 WHERE IDNum = ?", "DELETE FROM Patient_Data..tbPatient WHERE IDNum = ?"})
        c.execute(db::Statement(sql).arg(admission));
    c.execute(db::Statement("DELETE FROM Patient_Data..tbMaster WHERE HospNum = ?").arg(hospNum));
    c.commitTrans();
}

// An open admission of the benchmark's own, with 2,000 charge lines over the departments, payments
// and a split.
void prepareAdmission()
{
    admission = hospNum = QStringLiteral("9000002");  // not the cost stay of bench_savecost
    removeAdmission();
    db::Connection &c = connection();
    const companions::UngatedWrite setUp(c, companions::Ungated::SetUp);
    c.beginTrans();
    c.execute(db::Statement("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate)"
                            " VALUES (?, 'BENCHMARK', 'CHARGE', 'POSTING', 'M', '1970-01-01 00:00:00')")
                  .arg(hospNum));
    c.execute(db::Statement("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID, AttendingDoctor1, ServiceID)"
                            " VALUES (?, ?, '2026-03-01 08:00:00', '101', '1001', 'MED')")
                  .arg(admission)
                  .arg(hospNum));
    c.execute(db::Statement("INSERT INTO Patient_Data..tbPatient2 (IDNum) VALUES (?)").arg(admission));
    c.commitTrans();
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
    user->adoptConnection(std::make_unique<db::Connection>(db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist)));
    g.CurrentUser = user;
    g.EmployeeCode = QStringLiteral("BENCH");
    signInBenchClerk(*user);
    static BenchPrompter prompter;
    ui::setPrompter(&prompter);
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

// The slip: 38 item rows over the departments without a Doc. Num (the exams, then other items when
// the hospital has fewer than 38 exams), and a doctor's fee: 39 lines and the fee's VAT line.
void fillSlip()
{
    screen->InitializeRevenueGrid();
    ui::FlexGrid *grid = screen->entryGrid();
    int row = 1;
    for (const char *sql : {"SELECT TOP 38 RevenueID, ExamID AS ItemID FROM Build_File..tbCoExam ORDER BY ExamID",
                            "SELECT TOP 38 RevenueID, ItemID FROM Build_File..tbCoOtherRevenue ORDER BY RevenueID, ItemID"}) {
        db::Recordset items = connection().execute(db::Statement(sql));
        for (; !items.eof() && row <= 38; items.moveNext(), ++row) {
            grid->setTextMatrix(row, 1, items.text(QStringLiteral("RevenueID")));
            grid->setTextMatrix(row, 2, items.text(QStringLiteral("ItemID")));
            grid->setTextMatrix(row, 6, QStringLiteral("1"));
            grid->setTextMatrix(row, 7, QStringLiteral("1,250.00"));
            grid->setTextMatrix(row, 12, QStringLiteral("D"));
        }
    }
    if (row <= 38)
        std::printf("the hospital has only %d items for the slip\n", row - 1);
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
// Takes away what the iteration posted and says how many ledger lines that was.
void dropPosted(benchmark::State &state)
{
    state.PauseTiming();
    sqlite3_exec(handle(), QStringLiteral("DELETE FROM Billing.tbBillDailyBill WHERE TransID > %1").arg(lastLine).toUtf8().constData(), nullptr,
                 nullptr, nullptr);
    state.counters["lines"] = sqlite3_changes(handle());
    state.ResumeTiming();
}

// A plain sum of the values as SQLite's own: whole numbers exactly, anything else as a double.
struct PlainSum {
    sqlite3_int64 whole = 0;
    double real = 0;
    bool any = false;
    bool inexact = false;
};
void plainSumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *s = static_cast<PlainSum *>(sqlite3_aggregate_context(ctx, sizeof(PlainSum)));
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (!s || type == SQLITE_NULL)
        return;
    s->any = true;
    if (type == SQLITE_INTEGER && !s->inexact) {
        s->whole += sqlite3_value_int64(argv[0]);
    } else {
        s->inexact = true;
        s->real += sqlite3_value_double(argv[0]);
    }
}
void plainSumFinal(sqlite3_context *ctx)
{
    auto *s = static_cast<PlainSum *>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->any)
        sqlite3_result_null(ctx);
    else if (s->inexact)
        sqlite3_result_double(ctx, s->real + double(s->whole));
    else
        sqlite3_result_int64(ctx, s->whole);
}

// For one benchmark: the connection without its money-range triggers and with the plain sum in place
// of the exact one; both put back afterwards.
class Unguarded {
public:
    Unguarded()
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(handle(), "SELECT name, sql FROM sqlite_temp_master WHERE type = 'trigger' AND name LIKE 'money_range_%'", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            m_names.append(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            m_triggers.append(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        }
        sqlite3_finalize(st);
        for (const QByteArray &name : m_names)
            sqlite3_exec(handle(), ("DROP TRIGGER temp.\"" + name + "\"").constData(), nullptr, nullptr, nullptr);
        for (const char *name : {"sum", "tsql_sum"})
            sqlite3_create_function_v2(handle(), name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, plainSumStep, plainSumFinal, nullptr);
    }
    ~Unguarded()
    {
        for (const QByteArray &sql : m_triggers)
            sqlite3_exec(handle(), (sql + ';').constData(), nullptr, nullptr, nullptr);
        db::registerServerFunctions(handle());
    }

private:
    QList<QByteArray> m_names;
    QList<QByteArray> m_triggers;
};

void PostSlip(benchmark::State &state)
{
    for (auto _ : state) {
        if (!screen->SaveCharges(QStringLiteral("UPDATE BILL")))
            state.SkipWithError("the slip was not posted");
        dropPosted(state);
    }
}
void PostSlipUnguarded(benchmark::State &state)
{
    Unguarded plain;
    PostSlip(state);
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
    sqlite3 *db = byHand;
    sqlite3_stmt *counter = nullptr, *read = nullptr, *insert = nullptr;
    sqlite3_prepare_v3(db, kCounter, -1, SQLITE_PREPARE_PERSISTENT, &counter, nullptr);
    sqlite3_prepare_v3(db, kReadCounter, -1, SQLITE_PREPARE_PERSISTENT, &read, nullptr);
    sqlite3_prepare_v3(db, kInsert, -1, SQLITE_PREPARE_PERSISTENT, &insert, nullptr);
    QList<RawLine> lines;
    ui::FlexGrid *grid = screen->entryGrid();
    for (int row = 1; row <= 39; ++row)
        if (!grid->TextMatrix(row, 1).isEmpty())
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
    for (auto _ : state)
        screen->LoadStatementTab();
}
void LoadStatementTabUnguarded(benchmark::State &state)
{
    Unguarded plain;
    LoadStatementTab(state);
}

// The tab by hand, from the stay's own lines through the ledger's index: the hospital charges per
// department; every other line (credits, doctors' fees, settlements) summed per code, item and kind,
// from which the departments' PhilHealth shares, the doctors' part and the totals follow; the
// payments in order; the company split with its adjustment, and the admission's own account. The
// figures the tab shows are worked out from these rows (rawTab), but no list is filled.
const char *const kTabQueries[] = {
    "SELECT b.RevenueID, ifnull(r.Revenue, b.RevenueID), sum(b.Amount) FROM Billing.tbBillDailyBill b"
    " LEFT JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = b.RevenueID"
    " WHERE b.IDNum = ?1 AND b.DrCr <> 'C' AND b.Lgrp NOT IN ('F', 'S') AND b.RevenueID <> 'FD' GROUP BY b.RevenueID",
    "SELECT b.RevenueID, ifnull(r.Revenue, b.RevenueID), b.ItemID, b.DrCr, b.Lgrp, sum(b.Amount) FROM Billing.tbBillDailyBill b"
    " LEFT JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = b.RevenueID"
    " WHERE b.IDNum = ?1 AND (b.DrCr = 'C' OR b.Lgrp IN ('F', 'S') OR b.RevenueID = 'FD') GROUP BY b.RevenueID, b.ItemID, b.DrCr, b.Lgrp",
    "SELECT RefNum, Amount, TransDate, DrCr, ItemID, RevenueID FROM Billing.tbBillDailyBill WHERE IDNum = ?1 AND Lgrp = 'S' ORDER BY TransDate, TransID",
    "SELECT m.PrimaryAccount, pc.Company, m.Account1, m.Account1Amount, c1.Company, m.Account2, m.Account2Amount, c2.Company,"
    " m.Account3, m.Account3Amount, c3.Company, m.Account4, m.Account4Amount, c4.Company, m.Account5, m.Account5Amount, c5.Company,"
    " m.PrimaryAccountAmount, m.HospBillPrimary, m.ProfFeePrimary, m.HospBill1, m.HospBill2, m.HospBill3, m.HospBill4, m.HospBill5,"
    " m.ProfFee1, m.ProfFee2, m.ProfFee3, m.ProfFee4, m.ProfFee5"
    " FROM Billing.tbParsMultipleCompanyMaster m"
    " LEFT JOIN Build_File.tbCoCompany pc ON pc.AccountNum = m.PrimaryAccount LEFT JOIN Build_File.tbCoCompany c1 ON c1.AccountNum = m.Account1"
    " LEFT JOIN Build_File.tbCoCompany c2 ON c2.AccountNum = m.Account2 LEFT JOIN Build_File.tbCoCompany c3 ON c3.AccountNum = m.Account3"
    " LEFT JOIN Build_File.tbCoCompany c4 ON c4.AccountNum = m.Account4 LEFT JOIN Build_File.tbCoCompany c5 ON c5.AccountNum = m.Account5"
    " WHERE m.IDNum = ?1",
    "SELECT PrimaryAmount, Amount1, Amount2, Amount3, Amount4, Amount5 FROM Billing.tbParsMultipleAdjustment WHERE IDNum = ?1",
    "SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = ?1",
};

QList<sqlite3_stmt *> rawLoaders()
{
    static QList<sqlite3_stmt *> statements;
    if (!statements.isEmpty())
        return statements;
    for (const char *sql : kTabQueries) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v3(byHand, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            std::printf("%s: %s\n", sql, sqlite3_errmsg(byHand));
        statements.append(st);
    }
    return statements;
}

// What the tab shows, worked out by hand: the charges summary's totals and rows (a department
// with no excess is not listed), the payments, the doctors' fees still owed and what the primary
// account owes. Codes compare as the ledger's text does: in capitals, trailing blanks ignored.
struct RawTab {
    double charges = 0, phic = 0, excess = 0, payments = 0, professional = 0, primary = 0;
    int chargeRows = 0, paymentRows = 0;
};

QString code(sqlite3_stmt *st, int c)
{
    QString s = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
    while (s.endsWith(u' '))
        s.chop(1);
    return s.toUpper();
}

RawTab rawTab(const QList<sqlite3_stmt *> &st, const QByteArray &id)
{
    for (sqlite3_stmt *s : st)
        sqlite3_bind_text(s, 1, id.constData(), -1, SQLITE_STATIC);
    struct Other {
        QString revenue, item, drCr, lgrp;
        double amount;
    };
    QList<QPair<QString, double>> departments;
    while (sqlite3_step(st[0]) == SQLITE_ROW) {
        departments.append({code(st[0], 0), sqlite3_column_double(st[0], 2)});
        benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st[0], 1))));
    }
    QList<Other> others;
    QSet<QString> doctors;
    while (sqlite3_step(st[1]) == SQLITE_ROW) {
        others.append({code(st[1], 0), code(st[1], 2), code(st[1], 3), code(st[1], 4), sqlite3_column_double(st[1], 5)});
        benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st[1], 1))));
        if (others.last().lgrp == u"F")
            doctors.insert(others.last().item);
    }
    auto professional = [&doctors](const QString &item, const QString &drCr, const QString &lgrp) {
        return lgrp == u"F" || (lgrp == u"S" && drCr == u"P") || (drCr == u"C" && !item.isEmpty() && doctors.contains(item));
    };
    RawTab tab;
    QHash<QString, double> shares;
    QMap<QPair<QString, bool>, double> credits;
    QSet<QString> departmentCodes;
    for (const auto &d : departments)
        departmentCodes.insert(d.first);
    for (const Other &o : others) {
        const bool payment = o.revenue != u"FD" && o.lgrp == u"S";
        const bool gross = o.revenue != u"FD" && !payment && o.drCr != u"C";
        const bool phic = !gross && !payment && o.revenue != u"FD" && o.revenue == u"PC";
        if (professional(o.item, o.drCr, o.lgrp)) {
            tab.professional += (o.drCr == u"C" || o.lgrp == u"S") ? -o.amount : o.amount;
            continue;
        }
        if (gross || payment)
            continue;
        if (phic && departmentCodes.contains(o.item))
            shares[o.item] += o.amount;
        else
            credits[{o.revenue, phic}] += o.amount;
    }
    auto listed = [&tab](double amount, double phic, double excess) {
        if (std::abs(excess) < 0.00005)
            return;
        tab.charges += amount;
        tab.phic += phic;
        tab.excess += excess;
        ++tab.chargeRows;
    };
    for (const auto &d : departments)
        listed(d.second, shares.value(d.first), d.second - shares.value(d.first));
    for (auto c = credits.cbegin(); c != credits.cend(); ++c)
        listed(c.key().second ? 0 : -c.value(), c.key().second ? c.value() : 0, -c.value());
    while (sqlite3_step(st[2]) == SQLITE_ROW) {
        benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st[2], 0))));
        benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st[2], 2))));
        if (code(st[2], 5) == u"FD" || professional(code(st[2], 4), code(st[2], 3), QStringLiteral("S")))
            continue;
        tab.payments += sqlite3_column_double(st[2], 1);
        ++tab.paymentRows;
    }
    auto cents = [](double v) { return std::round(v * 100) / 100; };
    tab.primary = cents(tab.professional) + cents(tab.excess) - cents(tab.payments);
    if (sqlite3_step(st[3]) == SQLITE_ROW) {
        for (int c = 0; c < 17; ++c)
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st[3], c))));
        const bool adjusted = sqlite3_step(st[4]) == SQLITE_ROW;
        for (int n = 1; n <= 5; ++n)
            tab.primary -= cents(sqlite3_column_double(st[3], 3 * n) + (adjusted ? sqlite3_column_double(st[4], n) : 0));
    }
    if (sqlite3_step(st[5]) == SQLITE_ROW)
        benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st[5], 0))));
    for (sqlite3_stmt *s : st)
        sqlite3_reset(s);
    return tab;
}

void RawLoadStatementTab(benchmark::State &state)
{
    const QByteArray id = admission.toUtf8();
    const QList<sqlite3_stmt *> statements = rawLoaders();
    if (statements.contains(nullptr)) {
        state.SkipWithError("a hand-written statement did not prepare");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(rawTab(statements, id));
}

// The hand-written figures are the screen's, or the comparison would be of different work.
void checkRawTabIsTheScreens()
{
    const RawTab tab = rawTab(rawLoaders(), admission.toUtf8());
    screen->LoadStatementTab();
    auto shown = [](const char *name) { return screen->findChild<QLineEdit *>(QLatin1String(name))->text().remove(u',').toDouble(); };
    auto rows = [](const char *name) { return screen->findChild<QTreeWidget *>(QLatin1String(name))->topLevelItemCount(); };
    const QList<std::pair<const char *, double>> figures = {{"txtAmountCharges", tab.charges}, {"txtPHICCharges", tab.phic},
                                                            {"txtExcessCharges", tab.excess},  {"txtAmountPayments", tab.payments},
                                                            {"txtProfFee", tab.professional},  {"txtTransferAmount(3)", tab.primary}};
    for (const auto &[name, byHand] : figures)
        if (std::abs(shown(name) - byHand) > 0.005)
            std::printf("the hand-written tab differs from the screen: %s %.2f by hand, %.2f on screen\n", name, byHand, shown(name));
    if (rows("lvwCharges") != tab.chargeRows || rows("lvwPayments") != tab.paymentRows)
        std::printf("the hand-written tab differs from the screen: %d and %d rows by hand, %d and %d on screen\n", tab.chargeRows,
                    tab.paymentRows, rows("lvwCharges"), rows("lvwPayments"));
}

// The in-patient screen opened on the admission of 2,000 lines, as the finder opens it: made, shown
// on its first tab with the bill's totals, every event it posted handled.
void OpenScreen(benchmark::State &state)
{
    for (auto _ : state) {
        auto *opened = new inpatient::frmInPatient;
        opened->setHospNum(hospNum);
        opened->setAdmissionNumber(admission);
        opened->show();
        opened->selectFirstTab();
        QCoreApplication::processEvents();
        state.PauseTiming();
        delete opened;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

BENCHMARK(PostSlip)->Unit(benchmark::kMillisecond);
BENCHMARK(PostSlipUnguarded)->Unit(benchmark::kMillisecond);
BENCHMARK(RawPostSlip)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadStatementTab)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadStatementTabUnguarded)->Unit(benchmark::kMillisecond);
BENCHMARK(RawLoadStatementTab)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    folder = generatedHospital("BENCH_CHARGEPOSTING_DB", "chargeposting");
    openScreen();
    byHand = openByHand(folder);
    checkRawTabIsTheScreens();
    fillSlip();
    markLedger();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("PostSlip", "RawPostSlip", "goal: at most 1.5");
    reporter.printRatio("PostSlip", "PostSlipUnguarded", "what the money-range triggers and the exact sum cost");
    reporter.printRatio("LoadStatementTab", "RawLoadStatementTab", "goal: at most 1.5");
    reporter.printRatio("LoadStatementTab", "LoadStatementTabUnguarded", "what the money-range triggers and the exact sum cost");
    delete screen;
    removeAdmission();
    return 0;
}
