// The ledger statement by date of one admission with 2,000 charge lines, in a hospital-size database:
// through the statement commands (a plain-value screen, the report engine, the direct printer into a
// PDF file), against what a competent engineer would otherwise write: the statement's queries stepped
// straight on SQLite, all rows read, and a QTextDocument table of the lines printed into a PDF at
// the PDF writer's resolution. Goals: the whole statement under 0.3 s, within 2x of raw query plus layout.
//
// The database is generated once (BENCH_PATIENTS patients, default 1,000,000) into
// BENCH_STATEMENTS_DB, default /tmp/billing-bench-statements-<patients>, and reused by later runs.
#include "BenchSupport.h"
#include "GeneratedHospital.h"
#include "core/Globals.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/Statement.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportExport.h"
#include "platform/reportengine/ReportLayout.h"
#include "reports/ReportRoutines.h"
#include "statements/FakeStatementSource.h"
#include "statements/StatementCommands.h"
#include "statements/StatementConventions.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const char *kAdmission = "BENCH2000";

// Closed by main before the program's own statics go.
std::unique_ptr<companions::clsCurrentUser> &userSlot()
{
    // Created on first use, so user() and connection() are valid anywhere in the program until
    // main resets this slot, and must not be called after that.
    static std::unique_ptr<companions::clsCurrentUser> u = std::make_unique<companions::clsCurrentUser>();
    return u;
}
companions::clsCurrentUser &user() { return *userSlot(); }

// Both the statement commands and rawQuery read through this one connection, which openDatabase
// gives to the user before any benchmark runs.
db::Connection &connection() { return user().SQLConnection(); }

QTemporaryDir &output()
{
    // Each benchmark rewrites its own file name every iteration, so the folder ends up holding
    // only the last baseline.pdf, ours.pdf and statement.pdf.
    static QTemporaryDir dir;
    return dir;
}

// The admission: 2,000 lines over ten days (charges, professional fees, credits, payments) and a
// statement footer, written again on every start.
void addAdmission()
{
    db::Connection &c = connection();
    // The deletes and the inserts run in one transaction, so a rerun replaces the admission's
    // lines and footer instead of duplicating them, and the 2,000 inserts commit once.
    c.beginTrans();
    c.execute(db::Statement("DELETE FROM Billing..tbBillDailyBill WHERE IDNum = ?").arg(kAdmission));
    c.execute(db::Statement("DELETE FROM Billing..tbBillFooter WHERE IDNum = ?").arg(kAdmission));
    const char *revenues[] = {"LB", "PH", "XR", "CS", "MS", "RB"};
    // Day is 1 + i / 200 (ten days of 200 lines), hour is 6 + (i % 200) / 20, and minute is (i *
    // 3) % 60; for example, i = 437 gives day 03, hour 07 and minute 51.
    for (int i = 0; i < 2000; ++i) {
        const QString when = QStringLiteral("2026-03-%1 %2:%3:00")
                                 .arg(1 + i / 200, 2, 10, QLatin1Char('0'))
                                 .arg(6 + (i % 200) / 20, 2, 10, QLatin1Char('0'))
                                 .arg((i * 3) % 60, 2, 10, QLatin1Char('0'));
        // By default a line is a debit hospital charge (D, H), with its revenue code cycling
        // through six codes and its item through 97.
        QString revenue = QString::fromLatin1(revenues[i % 6]), drcr = QStringLiteral("D"), lgrp = QStringLiteral("H");
        QString item = QStringLiteral("IT%1").arg(i % 97), description = QStringLiteral("CHARGE ITEM %1").arg(i % 97);
        // The three cases never overlap: i % 100 of 13 or 29 leaves i % 50 at 13 or 29. That gives
        // 40 professional fees (P, F), 20 benefit credits and 20 payments (C), and leaves 1,920
        // plain charges.
        if (i % 50 == 7) {
            revenue = QStringLiteral("MD"), drcr = QStringLiteral("P"), lgrp = QStringLiteral("F"), item = QStringLiteral("1005");
            description = QStringLiteral("PROFESSIONAL FEE");
        } else if (i % 100 == 13) {
            revenue = QStringLiteral("PC"), drcr = QStringLiteral("C"), lgrp = QStringLiteral("D"), description = QStringLiteral("PHILHEALTH BENEFIT");
        } else if (i % 100 == 29) {
            revenue = QStringLiteral("PY"), drcr = QStringLiteral("C"), lgrp = QStringLiteral("S"), description = QStringLiteral("PAYMENT - O.R. %1").arg(i);
        }
        // Every four lines share a reference (90000 + i / 4, so 500 references). Quantity runs
        // from 1 to 3, and the amount from 100.25 to 4099.25.
        c.execute(db::Statement("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                "Description, Quantity, Amount, DrCr, Lgrp, UserID, TransDate, RoomID) "
                                "VALUES ('I', ?, '1000001', ?, ?, ?, ?, ?, ?, ?, ?, 'E1002', ?, '105')")
                      .arg(kAdmission).arg(QStringLiteral("C%1BI").arg(90000 + i / 4)).arg(revenue).arg(item).arg(description)
                      .num(1 + i % 3).num(double(100 + (i * 37) % 4000) + 0.25).arg(drcr).arg(lgrp).arg(when));
    }
    c.execute(db::Statement("INSERT INTO Billing..tbBillFooter (IDNum, Footer1, UserID1, Footer2, UserID2) VALUES (?, ?, 'E1002', ?, 'E1002')")
                  .arg(kAdmission).arg("PLEASE SETTLE YOUR ACCOUNT AT THE CASHIER.").arg("THANK YOU."));
    c.commitTrans();
}

void openDatabase()
{
    const QString folder = generatedHospital("BENCH_STATEMENTS_DB", "statements");
    // MustExist opens the folder that generatedHospital returns, without creating a database
    // there.
    user().adoptConnection(std::make_unique<db::Connection>(db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist)));
    // The report benchmarks build the report path from ReportsPath and fill through
    // g().CurrentReport, so these globals must be set before any benchmark runs.
    auto &g = core::g();
    g.CurrentUser = &user();
    g.Company = QStringLiteral("ST. RAPHAEL MEDICAL CENTER");
    g.Address1 = QStringLiteral("ROMULO BLVD., SAN RAFAEL, TARLAC CITY, TARLAC 2300");
    g.ReportsPath = QStringLiteral(BENCH_REPORTS_FOLDER);
    if (qEnvironmentVariableIsEmpty("BILLING_REPORTS_DIR"))  // reports are read only from there or the program's folder
        qputenv("BILLING_REPORTS_DIR", BENCH_REPORTS_FOLDER);
    addAdmission();
}

statements::FakeStatementSource &source()
{
    // The lambda builds the source once, and every benchmark then hands the same source to the
    // commands and to byDateList.
    static statements::FakeStatementSource s = [] {
        statements::FakeStatementSource f;
        f.idNum = QString::fromLatin1(kAdmission);
        f.hospNum = QStringLiteral("1000001");
        f.patientName = QStringLiteral("SANTOS, AIZA CRUZ");
        f.patientAddress = QStringLiteral("BONIFACIO ST. BALIBAGO ANGELES CITY, PAMPANGA 1100");
        f.admDate = QStringLiteral("03/01/2026");
        f.room = QStringLiteral("105");
        f.creditLimit = QStringLiteral("50000");
        f.directPrint = true;
        return f;
    }();
    return s;
}

// The statement's own queries as SQLite text, every row and value read.
const char *kRawQueries[] = {
    "SELECT strftime('%m/%d/%Y', L.TransDate), L.TransDate, L.RefNum, L.Description, L.Quantity,"
    " CASE WHEN L.DrCr = 'C' OR L.Lgrp = 'S' THEN 0 ELSE L.Amount END,"
    " CASE WHEN L.DrCr = 'C' OR L.Lgrp = 'S' THEN L.Amount ELSE 0 END"
    " FROM Billing.tbBillDailyBill L LEFT JOIN Build_File.tbCoRevenueCode R ON R.RevenueID = L.RevenueID"
    " WHERE L.IDNum = ?1 ORDER BY L.TransDate, L.TransID",
    "SELECT Company, Address1, 'TIN: ' || ifnull(tinno, '') FROM Patient_Data.tbHospitalInfo",
    "SELECT sum(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN 0 ELSE Amount END), sum(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN Amount ELSE 0 END),"
    " sum(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN -Amount ELSE Amount END) FROM Billing.tbBillDailyBill WHERE IDNum = ?1",
    "SELECT ifnull(R.Revenue, L.RevenueID), sum(L.Amount) FROM Billing.tbBillDailyBill L"
    " LEFT JOIN Build_File.tbCoRevenueCode R ON R.RevenueID = L.RevenueID"
    " WHERE L.IDNum = ?1 AND L.DrCr = 'D' AND L.Lgrp = 'H' GROUP BY 1 ORDER BY 1",
    "SELECT ifnull(D.LastName || ', ' || D.FirstName, L.ItemID), sum(L.Amount) FROM Billing.tbBillDailyBill L"
    " LEFT JOIN Build_File.tbCoDoctor D ON D.DoctorID = L.ItemID"
    " WHERE L.IDNum = ?1 AND L.DrCr = 'P' AND L.Lgrp = 'F' GROUP BY 1 ORDER BY 1",
    "SELECT Footer1, Footer2, Footer3, Footer4, Footer5, Footer6, Footer7, Footer8, Footer9, Footer10"
    " FROM Billing.tbBillFooter WHERE IDNum = ?1",
};

// Holds one detail row as a hand-written statement keeps it. The charge and credit columns come
// already split by the query's CASE: a line counts as a credit when DrCr is C or Lgrp is S.
struct RawLine {
    QString day, time, ref, description;
    int quantity;
    double charge, credit;
};

// Runs the queries and keeps the detail lines, as a hand-written statement would.
QVector<RawLine> rawQuery()
{
    // This cast relies on openDatabase having given the connection an embedded backend. From here
    // on, the raw path steps SQLite directly, without the db layer.
    sqlite3 *h = static_cast<db::EmbeddedBackend &>(connection().backend()).handle();
    QVector<RawLine> lines;
    for (const char *sql : kRawQueries) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        // Only the hospital-info query has no parameter. SQLITE_STATIC is enough here because
        // kAdmission is a string literal that outlives every statement.
        if (sqlite3_bind_parameter_count(st) > 0)
            sqlite3_bind_text(st, 1, kAdmission, -1, SQLITE_STATIC);
        // This compares pointers, not text, so only the first query fills lines. The other queries
        // still convert each column to a QString and pass it to DoNotOptimize, so their reads are
        // not skipped.
        const bool detail = sql == kRawQueries[0];
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto text = [st](int c) { return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))); };
            if (detail)
                lines.push_back({text(0), text(1).mid(11, 5), text(2), text(3), sqlite3_column_int(st, 4),
                                 sqlite3_column_double(st, 5), sqlite3_column_double(st, 6)});
            else
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    benchmark::DoNotOptimize(text(c));
        }
        sqlite3_finalize(st);
    }
    return lines;
}

// The lines as a QTextDocument table laid out for the PDF writer at its own resolution and painted
// page by page, with a page header and footer drawn around each page's part of the table.
void textDocumentLayout(const QVector<RawLine> &lines)
{
    QPdfWriter writer(output().filePath(QStringLiteral("baseline.pdf")));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    // At 1200 dpi, mm is about 47.2 device units. The body keeps half-inch margins plus 0.35 inch
    // on top for the header and 0.3 inch at the bottom for the footer. On Letter (10200 by 13200
    // units), that leaves 9000 by 11220.
    writer.setResolution(1200);
    const double dpi = writer.resolution();
    const double mm = dpi / 25.4;
    const QRectF paper(0, 0, writer.width(), writer.height());
    const QRectF body = paper.adjusted(12.7 * mm, 12.7 * mm + 0.35 * dpi, -12.7 * mm, -12.7 * mm - 0.3 * dpi);

    QTextDocument doc;
    // The paint device is set before the font and page size, so text is measured at the writer's
    // resolution rather than the screen's.
    doc.documentLayout()->setPaintDevice(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    doc.setDefaultFont(font);
    // With the page size equal to the body, pageCount splits the table into slices of the body's
    // height.
    doc.setPageSize(body.size());
    doc.setDocumentMargin(0);
    QTextCursor cursor(&doc);
    QTextTableFormat format;
    format.setHeaderRowCount(1);
    format.setBorder(0);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // The edit block groups the 2,001 × 6 = 12,006 cell inserts into one edit.
    cursor.beginEditBlock();
    // The extra row holds the captions, and the header row count of 1 repeats them at the top of
    // each page of the table.
    QTextTable *table = cursor.insertTable(int(lines.size()) + 1, 6, format);
    const char *captions[] = {"Time", "Reference", "Particulars", "Qty", "Charges", "Credits"};
    for (int c = 0; c < 6; ++c)
        table->cellAt(0, c).firstCursorPosition().insertText(QString::fromLatin1(captions[c]));
    for (int r = 0; r < lines.size(); ++r) {
        const RawLine &l = lines[r];
        const QString cells[] = {l.day + QLatin1Char(' ') + l.time, l.ref, l.description, QString::number(l.quantity),
                                 QString::number(l.charge, 'f', 2), QString::number(l.credit, 'f', 2)};
        for (int c = 0; c < 6; ++c)
            table->cellAt(r + 1, c).firstCursorPosition().insertText(cells[c]);
    }
    cursor.endEditBlock();

    QPainter painter(&writer);
    // pageCount lays out the whole document, so the layout time falls here, before painting
    // starts.
    const int pages = doc.pageCount();
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            writer.newPage();
        painter.drawText(QRectF(body.left(), 12.7 * mm, body.width(), 0.15 * dpi), Qt::AlignHCenter, QStringLiteral("STATEMENT OF ACCOUNT"));
        painter.save();
        // Shifting by p body heights puts page p's slice at body.top(), and the clip keeps the
        // neighbouring slices out; for example, p = 2 draws document y from 22440 to 33660.
        painter.translate(body.left(), body.top() - p * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, p * body.height(), body.width(), body.height());
        painter.setClipRect(context.clip);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
        // The footer is drawn after restore, so it is placed in page coordinates, outside the
        // translation and the clip.
        painter.drawText(QRectF(body.left(), body.bottom() + 0.08 * dpi, body.width(), 0.15 * dpi), Qt::AlignRight,
                         QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
    }
}

void StatementWhole(benchmark::State &state)
{
    // The commands are built once outside the loop. Each iteration prints the whole statement, and
    // the direct printer that main installs exports it to statement.pdf.
    statements::StatementCommands commands(source());
    for (auto _ : state)
        commands.PrintLedgerByDate(QStringLiteral("N"));
}

void StatementRawQuery(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rawQuery());
}

void StatementQtLayout(benchmark::State &state)
{
    // The rows are read once before the loop, so only the layout and the PDF painting are timed.
    const QVector<RawLine> lines = rawQuery();
    for (auto _ : state)
        textDocumentLayout(lines);
}

// Our own layout and PDF of the already filled statement, to tell where the time goes.
void StatementOurLayout(benchmark::State &state)
{
    // The report is opened and filled once outside the loop, so each iteration times only building
    // the Layout and exporting ours.pdf.
    reports::OpenReport(core::g().ReportsPath + QStringLiteral("\\StatementOfAccountPatientsLedgerByDate.rpt"),
                        statements::byDateList(source(), QStringLiteral("N")));
    for (const char *sub : {"HospitalBill", "MedicalFee", "ReportFooter"})
        reports::OpenSubReport(QString::fromLatin1(sub), {source().IDNum()});
    const auto document = reports::fillReport(*core::g().CurrentReport);
    for (auto _ : state) {
        reportengine::Layout layout(document);
        reportengine::exportPdf(layout, output().filePath(QStringLiteral("ours.pdf")));
    }
}

void StatementOurFill(benchmark::State &state)
{
    // The opening matches StatementOurLayout, but here each iteration refills the same open
    // report, so the fill alone is timed.
    reports::OpenReport(core::g().ReportsPath + QStringLiteral("\\StatementOfAccountPatientsLedgerByDate.rpt"),
                        statements::byDateList(source(), QStringLiteral("N")));
    for (const char *sub : {"HospitalBill", "MedicalFee", "ReportFooter"})
        reports::OpenSubReport(QString::fromLatin1(sub), {source().IDNum()});
    for (auto _ : state)
        benchmark::DoNotOptimize(reports::fillReport(*core::g().CurrentReport));
}

// All five report in milliseconds, the unit in which main prints its ratios and its 300 ms goal.
BENCHMARK(StatementWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(StatementRawQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(StatementQtLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(StatementOurFill)->Unit(benchmark::kMillisecond);
BENCHMARK(StatementOurLayout)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The environment is prepared first, before QApplication and the benchmark library read their
    // settings.
    prepareBenchEnvironment();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    openDatabase();
    // The direct printer is installed before any benchmark runs and cleared before the globals are
    // reset.
    reports::setDirectPrinter([](const reportengine::Layout &layout) {
        reportengine::exportPdf(layout, output().filePath(QStringLiteral("statement.pdf")));
    });
    rawQuery();  // both paths start from the same warm page cache
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto &t = reporter.times;
    // The ratio is printed only when all three benchmarks ran, since a benchmark filter can skip
    // some. For example, 240 ms / (40 + 110) gives 1.60.
    if (t.count("StatementWhole") && t.count("StatementRawQuery") && t.count("StatementQtLayout")) {
        std::printf("StatementWhole / (StatementRawQuery + StatementQtLayout) = %.2f (goal: at most 2)\n",
                    t["StatementWhole"] / (t["StatementRawQuery"] + t["StatementQtLayout"]));
        std::printf("StatementWhole = %.0f ms (goal: under 300 ms)\n", t["StatementWhole"]);
    }
    reporter.printRatio("StatementWhole", "StatementRawQuery", "for information");
    reporter.printRatio("StatementOurFill", "StatementRawQuery", "where the time goes: filling");
    reporter.printRatio("StatementOurLayout", "StatementQtLayout", "where the time goes: layout and PDF");
    // Teardown runs in this order because g().CurrentUser points at the user: resetting the
    // globals before destroying the user keeps that pointer from dangling.
    reports::setDirectPrinter(nullptr);
    core::resetGlobals();
    userSlot().reset();
    return 0;
}
