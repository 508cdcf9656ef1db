// The report engine against what one would write without it, on the same content, in the same run:
//  - a 2,000-line statement (groups, subtotals, totals, page header and footer) to PDF, against a
//    QTextDocument table with the same header, footer and page breaks printed at the writer's
//    resolution. Goals: at least 8 times faster, and under 80 ms.
//  - a flat list of 100,000 and 1,000,000 rows to an Excel workbook, streamed and fetched whole,
//    against the query stepped on SQLite into libxlsxwriter by hand; peak_MB is the memory the export
//    took above what the process held. Goals: 100,000 rows under 0.8 s, peak memory flat to 1,000,000.
#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportExport.h"
#include "platform/reportengine/ReportLayout.h"
#include "platform/reportengine/ValueFormat.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <map>
#include <set>

namespace {

// Builds a throwaway ledger database and times the report engine against hand-written equivalents
// on the same rows. Fixture creates the table, fills the 2,000-line statement, parses the grouped
// definition once and hands out fresh Documents through fetch(), which both PDF benchmarks call
// inside their timed loops, so each side pays for the same fetch. flatList() adds each flat list's
// lines to the same table the first time a row count is asked for. The three workbook benchmarks
// wrap one export each in peakMegabytes(). main() runs everything through a RatioReporter and
// prints the engine-against-hand-written ratios.
const char *kDefinition = R"(
[report]
title: Statement of Account
page: Letter portrait
[parameters]
IDNum text
[data]
select Department, TransDate, Description, Amount from Billing..tbLedger
 where IDNum = {?IDNum} order by Department, LineNo
[columns]
TransDate   width=25 format="MM/dd/yyyy" caption="Date"
Description width=95 caption="Particulars"
Amount      width=30 align=right format="#,##0.00" sum
[group Department]
text bold: {Department}
subtotal: Total {Department}
[totals]
caption: Total Charges
[page-header]
text bold center size=12: {#HospitalName}
text center: {#HospitalAddress}
row bold: Statement of Account | | Admission {?IDNum}
rule
[page-footer]
rule
row: Printed {#PrintDate} | | Page {#Page} of {#Pages}
)";

// Built once on first use by fixture(), so every benchmark shares one database folder, connection
// and parsed definition for the whole run.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> conn;
    // Shared by every Report that fetch() makes, so the definition is parsed only once.
    std::shared_ptr<reportengine::ReportDefinition> definition;
    Fixture()
    {
        conn = db::Connection::open(db::DatabaseSettings::embedded(dir.path()));
        auto &b = static_cast<db::EmbeddedBackend &>(conn->backend());
        // The index on (IDNum, LineNo) matches both the statement's WHERE and the flat list's
        // ORDER BY, so each read is an index range scan rather than a scan of every list in the
        // table.
        b.run(QStringLiteral("CREATE TABLE Billing.tbLedger (IDNum VARCHAR(10), LineNo INTEGER, TransDate DATETIME,"
                             " Department VARCHAR(30), Description VARCHAR(60), Amount MONEY);"
                             "CREATE INDEX Billing.ixLedgerLine ON tbLedger (IDNum, LineNo)"), {});
        // Department is i * 12 / rows in integer arithmetic: for 2,000 rows, i = 1 gives DEPT 00
        // and i = 2000 gives DEPT 12, so there are twelve groups of about 167 lines plus a last
        // group of one line. Amount cycles through quarters, e.g. i = 5 gives 1.25.
        for (auto [id, rows] : {std::pair{"S2000", 2000}, std::pair{"S100K", 100000}})
            b.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                 " INSERT INTO Billing.tbLedger SELECT '%2', i, '2026-01-05',"
                                 " printf('DEPT %02d', i * 12 / %1), printf('Charge line %06d', i), (i % 977) / 4.0 FROM n")
                      .arg(rows).arg(QLatin1String(id)), {});
        definition = reportengine::parseDefinition(QString::fromUtf8(kDefinition), QStringLiteral("Bench.rpt"));
    }
    // Each call runs the definition's query afresh for the given admission and returns the whole
    // result as a Document.
    reportengine::Document fetch(const char *id)
    {
        reportengine::Report report(definition);
        report.setHospitalTexts(QStringLiteral("General Hospital"), QStringLiteral("1 Rizal Avenue, Manila"));
        // The single value fills the definition's one parameter, IDNum.
        report.setParameters({QString::fromLatin1(id)});
        return report.fetch(*conn);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// What a Qt engineer would write for the statement without the report engine: the same content as
// a QTextDocument table (a caption row repeated on every page, group and subtotal rows across the
// columns, right-aligned amounts), laid out for the PDF writer at its own resolution, and printed page
// by page with the same page header and footer drawn around each page's part of the table.
void textDocumentPdf(const reportengine::Document &doc, const QString &path)
{
    // Laid out on a 1200 dpi Letter page with zero page margins, so the paint rectangle is the
    // whole sheet: 10,200 by 13,200 dots.
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    writer.setResolution(1200);
    const double dpi = writer.resolution();
    const double mm = dpi / 25.4;
    const QRectF paper(0, 0, writer.width(), writer.height());
    // With mm ≈ 47.24 dots, 12.7 mm is 600 dots, so the body runs from x = 600 to 9,600 and from y
    // = 1,020 (600 plus 420 for the header) to 12,240 (leaving 600 plus 360 for the footer), a
    // height of 11,220 dots.
    const QRectF body = paper.adjusted(12.7 * mm, 12.7 * mm + 0.35 * dpi, -12.7 * mm, -12.7 * mm - 0.3 * dpi);

    QTextDocument td;
    // Measures fonts against the PDF writer rather than the screen, so line heights and page
    // breaks match what is printed.
    td.documentLayout()->setPaintDevice(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    td.setDefaultFont(font);
    // Paginates the document into body-sized pages, which is what pageCount() and the per-page
    // clipping below rely on.
    td.setPageSize(body.size());
    td.setDocumentMargin(0);
    QTextCursor cur(&td);
    QTextTableFormat tableFormat;
    // The caption row is a header row, so the layout repeats it at the top of each page.
    tableFormat.setHeaderRowCount(1);
    tableFormat.setBorder(0);
    tableFormat.setCellPadding(2);
    tableFormat.setCellSpacing(0);
    tableFormat.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tableFormat.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 17), QTextLength(QTextLength::PercentageLength, 63),
                                           QTextLength(QTextLength::PercentageLength, 20)});
    // The table is created with its final size, so this count must pick the same kinds the filling
    // loop writes: one caption row plus one per detail, subtotal, total or text item. Any other
    // kind takes no row.
    int rows = 1;
    for (const reportengine::FlowItem &it : doc.flow) {
        using K = reportengine::FlowItem::Kind;
        rows += it.kind == K::Detail || it.kind == K::Subtotal || it.kind == K::Total || it.kind == K::Text;
    }
    cur.beginEditBlock();
    QTextTable *table = cur.insertTable(rows, 3, tableFormat);
    QTextCharFormat plain, bold;
    bold.setFontWeight(QFont::Bold);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    auto put = [&](int row, int col, const QString &text, const QTextCharFormat &f, bool alignRight = false) {
        QTextCursor c = table->cellAt(row, col).firstCursorPosition();
        if (alignRight)
            c.setBlockFormat(right);
        c.insertText(text, f);
    };
    put(0, 0, QStringLiteral("Date"), bold);
    put(0, 1, QStringLiteral("Particulars"), bold);
    put(0, 2, QStringLiteral("Amount"), bold, true);
    int row = 1;
    for (const reportengine::FlowItem &it : doc.flow) {
        using K = reportengine::FlowItem::Kind;
        if (it.kind == K::Detail) {
            const auto &t = doc.tables[it.table];
            // Uses the same date and amount formats the definition gives its columns, so both
            // sides produce the same strings.
            put(row, 0, reportengine::formatValue(t.rows.valueAt(it.row, t.columnIndex[0]), QStringLiteral("MM/dd/yyyy")), plain);
            put(row, 1, t.rows.valueAt(it.row, t.columnIndex[1]).toString(), plain);
            put(row, 2, reportengine::formatValue(t.rows.valueAt(it.row, t.columnIndex[2]), QStringLiteral("#,##0.00")), plain, true);
            ++row;
        } else if (it.kind == K::Subtotal || it.kind == K::Total) {
            // Subtotal and total captions span the date and particulars columns, leaving the
            // amount in column 2 as in the engine's layout.
            table->mergeCells(row, 0, 1, 2);
            put(row, 0, it.text(0), bold);
            // sums() is indexed by column, so [2] is the summed Amount.
            put(row, 2, reportengine::formatValue(QVariant::fromValue(it.sums()[2]), QStringLiteral("#,##0.00")), bold, true);
            ++row;
        } else if (it.kind == K::Text) {
            table->mergeCells(row, 0, 1, 3);
            put(row, 0, it.text(0), bold);
            ++row;
        }
    }
    cur.endEditBlock();

    QPainter painter(&writer);
    QFont headerFont = font;
    headerFont.setBold(true);
    const int pages = td.pageCount();
    // Each page draws the same header and footer around one page-height slice of the laid-out
    // table.
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            writer.newPage();
        painter.setFont(headerFont);
        painter.drawText(QRectF(body.left(), 12.7 * mm, body.width(), 0.15 * dpi), Qt::AlignHCenter, doc.hospitalName);
        painter.setFont(font);
        painter.drawText(QRectF(body.left(), 12.7 * mm + 0.15 * dpi, body.width(), 0.15 * dpi), Qt::AlignHCenter, doc.hospitalAddress);
        painter.drawLine(QPointF(body.left(), body.top() - 0.03 * dpi), QPointF(body.right(), body.top() - 0.03 * dpi));
        painter.save();
        // Shifts slice p to the body's top: on page 2 (p = 1) document y = 11,220 lands at y =
        // 1,020 on the paper.
        painter.translate(body.left(), body.top() - p * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, p * body.height(), body.width(), body.height());
        // Without the clip, rows from the neighbouring slices would be painted into the header and
        // footer.
        painter.setClipRect(context.clip);
        td.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.drawLine(QPointF(body.left(), body.bottom() + 0.05 * dpi), QPointF(body.right(), body.bottom() + 0.05 * dpi));
        painter.drawText(QRectF(body.left(), body.bottom() + 0.08 * dpi, body.width(), 0.15 * dpi), Qt::AlignRight,
                         QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
        painter.drawText(QRectF(body.left(), body.bottom() + 0.08 * dpi, body.width(), 0.15 * dpi), Qt::AlignLeft,
                         QStringLiteral("Printed %1").arg(doc.printDate.toString(QStringLiteral("MM/dd/yyyy hh:mm AP"))));
    }
}

void StatementToPdf(benchmark::State &state)
{
    const QString path = fixture().dir.filePath(QStringLiteral("engine.pdf"));
    int pages = 0;
    for (auto _ : state) {
        // The fetch is inside the loop, as in the other PDF benchmark, so both times include
        // reading the 2,000 lines.
        reportengine::Layout layout(std::make_shared<reportengine::Document>(fixture().fetch("S2000")));
        reportengine::exportPdf(layout, path);
        // Only the last iteration's page count is kept; every iteration lays out the same
        // document.
        pages = layout.pageCount();
    }
    state.counters["pages"] = pages;
}

void StatementToPdfThroughTextDocument(benchmark::State &state)
{
    const QString path = fixture().dir.filePath(QStringLiteral("textdocument.pdf"));
    for (auto _ : state)
        textDocumentPdf(fixture().fetch("S2000"), path);
}

// A flat list of ledger lines, as the export of a long list: no groups or totals, so it streams.
const char *kFlatDefinition = R"(
[report]
title: Ledger Lines
[parameters]
IDNum text
[data]
select LineNo, TransDate, Department, Description, Amount from Billing..tbLedger where IDNum = {?IDNum} order by LineNo
[columns]
LineNo      width=15 caption="No."
TransDate   width=25 format="MM/dd/yyyy" caption="Date"
Department  width=30 caption="Department"
Description width=60 caption="Particulars"
Amount      width=30 align=right format="#,##0.00"
[page-header]
text bold: {#HospitalName}
)";

// The ledger lines of a flat list of `rows` lines, made once.
QString flatList(qint64 rows)
{
    // Remembers which row counts have been inserted in this process, so a second call with the
    // same count, such as from a later benchmark, does not add the lines again under the same
    // IDNum.
    static std::set<qint64> made;
    // 100,000 rows become IDNum F100000, which cannot clash with the statements' S2000 and S100K.
    const QString id = QStringLiteral("F%1").arg(rows);
    if (!made.count(rows)) {
        static_cast<db::EmbeddedBackend &>(fixture().conn->backend())
            .run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                " INSERT INTO Billing.tbLedger SELECT '%2', i, datetime('2026-01-05', '+' || (i / 50) || ' minutes'),"
                                " printf('DEPT %02d', i % 12), printf('Charge line %07d', i), (i % 977) / 4.0 FROM n")
                     .arg(rows).arg(id), {});
        made.insert(rows);
    }
    return id;
}

// Peak memory of the process while `f` runs, above what it held before, in MB.
template <typename F>
double peakMegabytes(F &&f)
{
    // Reads fields of the process status in kilobytes and converts them to megabytes.
    auto status = [](const char *field) { return double(processStatusKb(field)) / 1024.0; };
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");  // the peak starts again from what is held now
    reset.close();
    // The baseline is the resident size now, so memory the fixture or earlier benchmarks already
    // hold is not charged to f.
    const double before = status("VmRSS:");
    f();
    // The high-water mark after f, less the baseline, is the most f needed at any moment, even if
    // it freed it before returning.
    return status("VmHWM:") - before;
}

void WorkbookStreamed(benchmark::State &state)
{
    const QString path = fixture().dir.filePath(QStringLiteral("streamed.xlsx"));
    reportengine::Report report(reportengine::parseDefinition(QString::fromUtf8(kFlatDefinition), QStringLiteral("Flat.rpt")));
    report.setHospitalTexts(QStringLiteral("General Hospital"), QStringLiteral("1 Rizal Avenue, Manila"));
    // state.range(0) is the row count given by Arg(), 100,000 or 1,000,000.
    report.setParameters({flatList(state.range(0))});
    double peak = 0;
    for (auto _ : state)
        peak = std::max(peak, peakMegabytes([&] { reportengine::exportWorkbook(report, *fixture().conn, path); }));
    state.counters["peak_MB"] = peak;
}

void WorkbookFetchedWhole(benchmark::State &state)
{
    const QString path = fixture().dir.filePath(QStringLiteral("fetched.xlsx"));
    reportengine::Report report(reportengine::parseDefinition(QString::fromUtf8(kFlatDefinition), QStringLiteral("Flat.rpt")));
    report.setHospitalTexts(QStringLiteral("General Hospital"), QStringLiteral("1 Rizal Avenue, Manila"));
    report.setParameters({flatList(state.range(0))});
    double peak = 0;
    for (auto _ : state)
        peak = std::max(peak, peakMegabytes([&] { reportengine::exportWorkbook(report.fetch(*fixture().conn), path); }));
    state.counters["peak_MB"] = peak;
}

// The hand-written export: the query stepped on SQLite, each row written with libxlsxwriter in its
// constant-memory mode, dates and amounts in their number formats.
void WorkbookRaw(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(fixture().dir.filePath(QStringLiteral("raw.xlsx")));
    const QByteArray id = flatList(state.range(0)).toUtf8();
    const QByteArray tmp = QDir::tempPath().toUtf8();
    sqlite3 *h = static_cast<db::EmbeddedBackend &>(fixture().conn->backend()).handle();
    double peak = 0;
    for (auto _ : state) {
        peak = std::max(peak, peakMegabytes([&] {
            // Constant-memory mode writes each row out as soon as the next row starts, keeping
            // memory flat. Its scratch file goes in the temporary folder.
            lxw_workbook_options options{};
            options.constant_memory = LXW_TRUE;
            options.tmpdir = const_cast<char *>(tmp.constData());
            lxw_workbook *book = workbook_new_opt(path.constData(), &options);
            lxw_worksheet *sheet = workbook_add_worksheet(book, "Ledger Lines");
            lxw_format *bold = workbook_add_format(book);
            format_set_bold(bold);
            lxw_format *date = workbook_add_format(book);
            format_set_num_format(date, "mm/dd/yyyy");
            lxw_format *amount = workbook_add_format(book);
            format_set_num_format(amount, "#,##0.00");
            worksheet_write_string(sheet, 0, 0, "General Hospital", bold);
            const char *captions[] = {"No.", "Date", "Department", "Particulars", "Amount"};
            for (int c = 0; c < 5; ++c)
                worksheet_write_string(sheet, 1, lxw_col_t(c), captions[c], bold);
            sqlite3_stmt *st = nullptr;
            // Prepared, bound and finalized inside the measured lambda, so its cost is counted as
            // the engine's own query setup is.
            sqlite3_prepare_v2(h, "SELECT LineNo, TransDate, Department, Description, Amount FROM Billing.tbLedger WHERE IDNum = ?1 ORDER BY LineNo",
                               -1, &st, nullptr);
            // SQLITE_TRANSIENT makes SQLite copy the bound text.
            sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            // Rows 0 and 1 hold the hospital name and the captions, so data starts at row 2.
            lxw_row_t row = 2;
            while (sqlite3_step(st) == SQLITE_ROW) {
                worksheet_write_number(sheet, row, 0, double(sqlite3_column_int64(st, 0)), nullptr);
                const char *t = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
                lxw_datetime d{};
                // Splits SQLite's text form, e.g. 2026-01-05 00:20:00, into the fields of the
                // zero-initialised lxw_datetime.
                std::sscanf(t, "%d-%d-%d %d:%d:%lf", &d.year, &d.month, &d.day, &d.hour, &d.min, &d.sec);
                worksheet_write_datetime(sheet, row, 1, &d, date);
                worksheet_write_string(sheet, row, 2, reinterpret_cast<const char *>(sqlite3_column_text(st, 2)), nullptr);
                worksheet_write_string(sheet, row, 3, reinterpret_cast<const char *>(sqlite3_column_text(st, 3)), nullptr);
                worksheet_write_number(sheet, row, 4, sqlite3_column_double(st, 4), amount);
                ++row;
            }
            sqlite3_finalize(st);
            workbook_close(book);
        }));
    }
    state.counters["peak_MB"] = peak;
}

BENCHMARK(StatementToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(StatementToPdfThroughTextDocument)->Unit(benchmark::kMillisecond);
// One iteration each, because one export of up to a million rows is long enough to time and its
// peak is the measurement.
BENCHMARK(WorkbookStreamed)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(WorkbookFetchedWhole)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(WorkbookRaw)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    // QApplication rather than QCoreApplication, because fonts, text layout and painting on the
    // PDF writer need a GUI application object.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The text-document time is divided by the engine's, so a result above 1 is how many times
    // faster the engine is.
    reporter.printRatio("StatementToPdfThroughTextDocument", "StatementToPdf", "engine's speed-up; goal: at least 8, and the engine under 80 ms");
    // The names carry the Arg and Iterations suffixes the library adds, and must match them
    // exactly to be found in the reporter.
    reporter.printRatio("WorkbookStreamed/100000/iterations:1", "WorkbookRaw/100000/iterations:1", "goal: under 0.8 s; peak memory flat up to 1M rows");
    return 0;
}
