// The report engine against QTextDocument on the same content, in the same run:
//  - a 2,000-line statement (groups, subtotals, totals, page header and footer) to PDF;
//  - a 100,000-row report to an Excel workbook, against laying the same rows out in a QTextDocument.
// Prints the ratios; the goals are under 0.3 s for the PDF and under 1 s for the workbook.
#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportExport.h"
#include "platform/reportengine/ReportLayout.h"
#include "platform/reportengine/ValueFormat.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

const char *kDefinition = R"(
[report]
title: Statement of Account
page: Letter portrait
[parameters]
IDNum text
[data]
select Department, TransDate, Description, Amount from Billing.tbLedger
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

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> conn;
    std::shared_ptr<reportengine::ReportDefinition> definition;
    Fixture()
    {
        conn = db::Connection::open(db::DatabaseSettings::embedded(dir.path()));
        auto &b = static_cast<db::EmbeddedBackend &>(conn->backend());
        b.run(QStringLiteral("CREATE TABLE Billing.tbLedger (IDNum VARCHAR(10), LineNo INTEGER, TransDate DATETIME,"
                             " Department VARCHAR(30), Description VARCHAR(60), Amount MONEY)"), {});
        for (auto [id, rows] : {std::pair{"S2000", 2000}, std::pair{"S100K", 100000}})
            b.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                 " INSERT INTO Billing.tbLedger SELECT '%2', i, '2026-01-05',"
                                 " printf('DEPT %02d', i * 12 / %1), printf('Charge line %06d', i), (i % 977) / 4.0 FROM n")
                      .arg(rows).arg(QLatin1String(id)), {});
        definition = reportengine::parseDefinition(QString::fromUtf8(kDefinition), QStringLiteral("Bench.rpt"));
    }
    reportengine::Document fetch(const char *id)
    {
        reportengine::Report report(definition);
        report.setHospitalTexts(QStringLiteral("General Hospital"), QStringLiteral("1 Rizal Avenue, Manila"));
        report.setParameters({QString::fromLatin1(id)});
        return report.fetch(*conn);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The same content as the report, as QTextDocument blocks with tab stops (its quickest form).
std::unique_ptr<QTextDocument> textDocument(const reportengine::Document &doc)
{
    auto td = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    td->setDefaultFont(font);
    td->setPageSize(QSizeF(612 - 72, 792 - 144));
    QTextCursor cur(td.get());
    QTextBlockFormat rowFormat;
    rowFormat.setTabPositions({QTextOption::Tab(72, QTextOption::LeftTab), QTextOption::Tab(420, QTextOption::RightTab)});
    QTextCharFormat plain, bold;
    bold.setFontWeight(QFont::Bold);
    cur.beginEditBlock();
    for (const reportengine::FlowItem &it : doc.flow) {
        using K = reportengine::FlowItem::Kind;
        if (it.kind == K::Detail) {
            const auto &t = doc.tables[it.table];
            cur.insertBlock(rowFormat, plain);
            cur.insertText(reportengine::formatValue(t.rows.valueAt(it.row, t.columnIndex[0]), QStringLiteral("MM/dd/yyyy"))
                           + QLatin1Char('\t') + t.rows.valueAt(it.row, t.columnIndex[1]).toString() + QLatin1Char('\t')
                           + reportengine::formatValue(t.rows.valueAt(it.row, t.columnIndex[2]), QStringLiteral("#,##0.00")));
        } else if (it.kind == K::Subtotal || it.kind == K::Total) {
            cur.insertBlock(rowFormat, bold);
            cur.insertText(it.text[0] + QStringLiteral("\t\t") + reportengine::formatValue(QVariant::fromValue(it.sums[2]), QStringLiteral("#,##0.00")));
        } else if (it.kind == K::Text || it.kind == K::Captions) {
            cur.insertBlock(rowFormat, bold);
            cur.insertText(it.kind == K::Text ? it.text[0] : QStringLiteral("Date\tParticulars\tAmount"));
        }
    }
    cur.endEditBlock();
    return td;
}

void StatementToPdf(benchmark::State &state)
{
    const QString path = fixture().dir.filePath(QStringLiteral("engine.pdf"));
    int pages = 0;
    for (auto _ : state) {
        reportengine::Layout layout(std::make_shared<reportengine::Document>(fixture().fetch("S2000")));
        reportengine::exportPdf(layout, path);
        pages = layout.pageCount();
    }
    state.counters["pages"] = pages;
}

void StatementToPdfThroughTextDocument(benchmark::State &state)
{
    const QString path = fixture().dir.filePath(QStringLiteral("textdocument.pdf"));
    int pages = 0;
    for (auto _ : state) {
        auto td = textDocument(fixture().fetch("S2000"));
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        td->print(&writer);
        pages = td->pageCount();
    }
    state.counters["pages"] = pages;
}

void WorkbookOf100kRows(benchmark::State &state)
{
    const QString path = fixture().dir.filePath(QStringLiteral("engine.xlsx"));
    for (auto _ : state)
        reportengine::exportWorkbook(fixture().fetch("S100K"), path);
}

void LayoutOf100kRowsThroughTextDocument(benchmark::State &state)
{
    int pages = 0;
    for (auto _ : state) {
        auto td = textDocument(fixture().fetch("S100K"));
        pages = td->pageCount();  // lays the whole document out
    }
    state.counters["pages"] = pages;
}

BENCHMARK(StatementToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(StatementToPdfThroughTextDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(WorkbookOf100kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(LayoutOf100kRowsThroughTextDocument)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto &t = reporter.times;
    auto ratio = [&](const char *a, const char *b, const char *goal) {
        if (t.count(a) && t.count(b))
            std::printf("%s: %.0f ms (goal %s); %s: %.0f ms; ratio %.3f\n", a, t[a], goal, b, t[b], t[a] / t[b]);
    };
    ratio("StatementToPdf", "StatementToPdfThroughTextDocument", "under 300 ms");
    ratio("WorkbookOf100kRows", "LayoutOf100kRowsThroughTextDocument/iterations:1", "under 1000 ms");
    return 0;
}
