// Every report definition of REPORTS/ whose sample values ("<name>.params") hold a period, run over a
// month in a hospital-size database the way the report window runs it: the rows read in batches of
// 1,000 with the count shown after each (the events served, as the viewer serves them), the pages of
// the first batches laid out once the read is over, the rows put together (the events served after
// each batch), then the whole report laid out with the pages counted every 20 (the events served
// again). `fill_ms` is the read, the first pages and the putting together, `layout_ms` the whole
// lay-out after it (the manual time is the two together).
//
// A period: the parameters StartDate (or ReportDate) and EndDate, both given a date, the first not
// after the second; else the first two dates of the sample values, in that order. The start becomes
// BENCH_MENUREPORTS_FROM (default 11/01/2026) and the end BENCH_MENUREPORTS_TO (default 11/30/2026);
// every other value stays as the sample gives it.
//
// The largest lists also run over a month, a quarter and a year (Pages/<name>/<period>): their lay-out
// time per page (`layout_us_per_page`), the memory the process took at its highest while they were
// laid out above what it held before (`layout_peak_mb`), what it still holds after
// (`layout_kept_mb`, the pages), the address space it took (`layout_virtual_mb`, reserved or not), and
// what the process holds after the fill (`document_mb`, the engine's page cache included). `unserved_ms`
// is the longest the window went without its events served (its count and Cancel) in fill and lay-out.
// BENCH_MENUREPORTS_GAPS set prints every stretch over 20 ms without the events served, and after what
// (in the viewer, what its progress showed at the stretch's end).
// Viewer/<name>/<period> fills the report window's viewer itself (its group tree shown), from the
// start to the pages shown. Pdf/<name>/year writes a year's PDF of the report as the viewer's PDF
// button does, the events served every 20 pages (`pdf_ms`, `pdf_mb` the file, `pdf_peak_mb` the memory
// it took at its highest above what the process held before).
//
// The database is generated once (BENCH_PATIENTS patients, default 1,000,000) into
// BENCH_MENUREPORTS_DB, default /tmp/billing-bench-menureports-<patients>, and reused.
#include "BenchSupport.h"
#include "GeneratedHospital.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportError.h"
#include "platform/reportengine/ReportExport.h"
#include "platform/reportengine/ReportLayout.h"
#include "platform/reportengine/ReportViewerWidget.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

db::Connection &connection() { return generatedHospitalConnection("BENCH_MENUREPORTS_DB", "menureports"); }

QString reportsFolder() { return QStringLiteral(BENCH_REPORTS_FOLDER); }

QString setting(const char *variable, const char *fallback)
{
    const QString v = qEnvironmentVariable(variable);
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}

struct Case {
    QByteArray name;
    QString file;
    QVariantList parameters;  // the sample values, the period put in
};

// The names of a definition's own parameters (its first [parameters] block), in order.
QStringList parameterNames(const QString &file)
{
    QFile f(QDir(reportsFolder()).filePath(file));
    QStringList names;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return names;
    bool in = false;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line == QLatin1String("[parameters]")) {
            in = true;
            continue;
        }
        if (!in)
            continue;
        if (line.isEmpty() || line.startsWith(QLatin1Char('[')))
            break;
        names << line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    }
    return names;
}

QVariantList sampleValues(const QString &file)
{
    QVariantList values;
    QFile params(QDir(reportsFolder()).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".params")));
    if (!params.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    for (const QByteArray &raw : params.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1String("[subreport ")))
            break;
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            values << (line == QLatin1String("\"\"") ? QString() : line);
    }
    return values;
}

QDate dateOf(const QVariant &value)
{
    return QDate::fromString(value.toString().left(10), QStringLiteral("MM/dd/yyyy"));
}

// The sample values with their period set to from..to; empty when they hold no period.
QVariantList withPeriod(const QString &file, QVariantList values, const QString &from, const QString &to)
{
    const QStringList names = parameterNames(file);
    int start = -1, end = int(names.indexOf(QStringLiteral("EndDate")));
    for (const char *n : {"StartDate", "ReportDate"})
        if (start < 0)
            start = int(names.indexOf(QLatin1String(n)));
    const auto isPeriod = [&] {
        return start >= 0 && end > start && end < values.size() && dateOf(values[start]).isValid() && dateOf(values[end]).isValid()
               && dateOf(values[start]) <= dateOf(values[end]);
    };
    if (!isPeriod()) {
        start = end = -1;
        for (int k = 0; k < values.size(); ++k)
            if (dateOf(values[k]).isValid()) {
                if (start < 0)
                    start = k;
                else if (end < 0)
                    end = k;
            }
        if (!isPeriod() || dateOf(values[start]) == dateOf(values[end]))
            return {};
    }
    // What follows the date (a time) stays.
    values[start] = from + values[start].toString().mid(10);
    values[end] = to + values[end].toString().mid(10);
    return values;
}

std::vector<Case> &cases()
{
    static std::vector<Case> list = [] {
        std::vector<Case> out;
        const QString from = setting("BENCH_MENUREPORTS_FROM", "11/01/2026"), to = setting("BENCH_MENUREPORTS_TO", "11/30/2026");
        const QDir dir(reportsFolder());
        for (const QString &file : dir.entryList({QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
            const QVariantList values = withPeriod(file, sampleValues(file), from, to);
            if (!values.isEmpty())
                out.push_back(Case{QFileInfo(file).completeBaseName().toUtf8(), file, values});
        }
        return out;
    }();
    return list;
}

// The largest lists of a period, each over a month, a quarter and a year.
struct Period {
    const char *name, *from, *to;
};
const Period kPeriods[] = {{"month", "11/01/2026", "11/30/2026"}, {"quarter", "09/01/2026", "11/30/2026"}, {"year", "12/01/2025", "11/30/2026"}};
const char *const kLargest[] = {"DailyCharges_Detailed_Acctng.rpt", "DailyRevenueChargesGross.rpt", "DoctorBusinessVolumeDetailed.rpt",
                                "BillingDischargesProoflist.rpt"};

std::vector<Case> &largest()
{
    static std::vector<Case> list = [] {
        std::vector<Case> out;
        for (const char *file : kLargest)
            for (const Period &p : kPeriods) {
                const QString f = QString::fromLatin1(file);
                out.push_back(Case{QFileInfo(f).completeBaseName().toUtf8() + '/' + p.name, f,
                                   withPeriod(f, sampleValues(f), QString::fromLatin1(p.from), QString::fromLatin1(p.to))});
            }
        return out;
    }();
    return list;
}

// A year's PDF: the detailed income charges (net and gross) and the largest lists.
std::vector<Case> &pdfs()
{
    static std::vector<Case> list = [] {
        std::vector<Case> out;
        const Period &year = kPeriods[2];
        const QString f = QStringLiteral("DailyRevenueCharges.rpt");
        out.push_back(Case{"DailyRevenueCharges/year", f, withPeriod(f, sampleValues(f), QString::fromLatin1(year.from), QString::fromLatin1(year.to))});
        for (const Case &c : largest())
            if (c.name.endsWith("/year"))
                out.push_back(c);
        return out;
    }();
    return list;
}

// The memory the process holds now, and the highest it held since the last reset, in MB.
double residentMb() { return double(processStatusKb("VmRSS:")) / 1024.0; }
double peakMb() { return double(processStatusKb("VmHWM:")) / 1024.0; }
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The events served as the viewer serves them, and the longest the window went without (the clerk's
// Cancel unheard, the count standing still), from the start of the fill.
struct Served {
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    const char *phase = "";
    void start()
    {
        clock.start();
        last = longest = 0;
    }
    void operator()()
    {
        QCoreApplication::processEvents();
        const qint64 now = clock.nsecsElapsed();
        if (qEnvironmentVariableIsSet("BENCH_MENUREPORTS_GAPS") && now - last > 20000000)
            std::fprintf(stderr, "gap %.1f ms ending at %.1f ms (%s)\n", (now - last) / 1e6, now / 1e6, phase);
        longest = std::max(longest, now - last);
        last = now;
    }
    // Up to the end of what was measured.
    double longestMs()
    {
        const qint64 now = clock.nsecsElapsed();
        if (qEnvironmentVariableIsSet("BENCH_MENUREPORTS_GAPS") && now - last > 20000000)
            std::fprintf(stderr, "gap %.1f ms ending at %.1f ms (after the %s)\n", (now - last) / 1e6, now / 1e6, phase);
        longest = std::max(longest, now - last);
        return double(longest) / 1e6;
    }
};
Served served;

struct Filled {
    std::shared_ptr<const reportengine::Document> document;
    int rows = 0;
};

// The viewer's read: batches with the count shown and the events served after each, then the first
// batches' pages laid out while the read is over, then the rows put together, the events served after
// each batch.
Filled fill(const reportengine::Report &report)
{
    int read = 0;
    bool firstShown = false;
    auto reading = [&](int rows) {
        read = rows;
        served.phase = "read";
        served();
    };
    auto firstPages = [&](int batches, const reportengine::Report::FirstBatches &firstBatches) {
        for (int n = 1; n < batches && n <= 4 && !firstShown; ++n) {
            const reportengine::Layout first(std::make_shared<const reportengine::Document>(firstBatches(n)), false);
            firstShown = first.pageCount() > 1;
            served.phase = "first pages";
            served();
        }
    };
    auto building = [&](int) {
        served.phase = "rows put together";
        served();
    };
    Filled out;
    // While a statement runs the viewer serves its events too.
    const db::Connection::LongRead longRead(connection(), [] {
        served();
        return true;
    });
    out.document = std::make_shared<const reportengine::Document>(report.fetchInBatches(connection(), 1000, reading, firstPages, building));
    out.rows = std::max(read, out.document->dataSets.isEmpty() ? 0 : out.document->dataSets.front().recordCount());
    return out;
}

std::unique_ptr<reportengine::Layout> layOut(const Filled &filled)
{
    return std::make_unique<reportengine::Layout>(filled.document, true, [](int) {
        served.phase = "lay-out";
        served();
    });
}

std::unique_ptr<reportengine::Report> opened(const Case &c)
{
    std::unique_ptr<reportengine::Report> report = reportengine::Report::open(c.file);
    report->setParameters(c.parameters);
    return report;
}

void Month(benchmark::State &state, const Case *c)
{
    for (auto _ : state) {
        try {
            const std::unique_ptr<reportengine::Report> report = opened(*c);
            QElapsedTimer clock;
            clock.start();
            served.start();
            const Filled filled = fill(*report);
            const qint64 read = clock.nsecsElapsed();
            const std::unique_ptr<reportengine::Layout> layout = layOut(filled);
            const qint64 laidOut = clock.nsecsElapsed();
            state.SetIterationTime(double(laidOut) / 1e9);
            state.counters["rows"] = filled.rows;
            state.counters["pages"] = layout->pageCount();
            state.counters["fill_ms"] = double(read) / 1e6;
            state.counters["layout_ms"] = double(laidOut - read) / 1e6;
            state.counters["unserved_ms"] = served.longestMs();
        } catch (const reportengine::ReportError &e) {
            state.SkipWithError(e.description().toUtf8().constData());
            break;
        } catch (const db::DbError &e) {
            state.SkipWithError(e.description().toUtf8().constData());
            break;
        }
    }
}

void Pages(benchmark::State &state, const Case *c)
{
    for (auto _ : state) {
        const std::unique_ptr<reportengine::Report> report = opened(*c);
        const double before = residentMb();
        QElapsedTimer clock;
        clock.start();
        served.start();
        Filled filled = fill(*report);
        const qint64 read = clock.nsecsElapsed();
        const double document = residentMb() - before;
        const double ready = residentMb();
        const double readyVirtual = double(processStatusKb("VmSize:")) / 1024.0;
        resetPeak();
        std::unique_ptr<reportengine::Layout> layout = layOut(filled);
        const qint64 laidOut = clock.nsecsElapsed();
        state.SetIterationTime(double(laidOut - read) / 1e9);
        state.counters["rows"] = filled.rows;
        state.counters["pages"] = layout->pageCount();
        state.counters["fill_ms"] = double(read) / 1e6;
        state.counters["layout_ms"] = double(laidOut - read) / 1e6;
        state.counters["layout_us_per_page"] = double(laidOut - read) / 1e3 / std::max(1, layout->pageCount());
        state.counters["document_mb"] = document;
        state.counters["layout_peak_mb"] = peakMb() - ready;
        state.counters["layout_kept_mb"] = residentMb() - ready;
        state.counters["layout_virtual_mb"] = double(processStatusKb("VmSize:")) / 1024.0 - readyVirtual;
        state.counters["unserved_ms"] = served.longestMs();
    }
}

// The report window's own viewer filling the report: `viewer_ms` from the start to its pages shown
// (the group tree filled too), `unserved_ms` the longest it went without showing its count.
void Viewer(benchmark::State &state, const Case *c)
{
    for (auto _ : state) {
        const std::unique_ptr<reportengine::Report> report = opened(*c);
        reportengine::ReportViewerWidget viewer;
        viewer.setShowGroupTree(true);
        viewer.resize(1000, 800);
        viewer.show();
        QElapsedTimer clock;
        qint64 last = 0, longest = 0;
        const QLabel *progress = viewer.findChild<QLabel *>(QStringLiteral("lblProgress"));
        const bool gaps = qEnvironmentVariableIsSet("BENCH_MENUREPORTS_GAPS");
        const auto shown = [&] {
            const qint64 now = clock.nsecsElapsed();
            if (gaps && now - last > 20000000)
                std::fprintf(stderr, "gap %.1f ms ending at %.1f ms (%s)\n", (now - last) / 1e6, now / 1e6,
                             progress && progress->isVisible() ? qPrintable(progress->text()) : "the pages shown");
            longest = std::max(longest, now - last);
            last = now;
        };
        QObject::connect(&viewer, &reportengine::ReportViewerWidget::progressShown, &viewer, shown);
        QObject::connect(&viewer, &reportengine::ReportViewerWidget::pagesLaid, &viewer, shown);
        clock.start();
        if (!viewer.fill(*report, connection())) {
            state.SkipWithError("the viewer was not filled");
            break;
        }
        shown();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["pages"] = viewer.pageCount();
        state.counters["groups"] = viewer.layout()->groups().size();
        state.counters["viewer_ms"] = double(clock.nsecsElapsed()) / 1e6;
        state.counters["unserved_ms"] = double(longest) / 1e6;
    }
}

void Pdf(benchmark::State &state, const Case *c)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        const std::unique_ptr<reportengine::Report> report = opened(*c);
        const std::unique_ptr<reportengine::Layout> layout = layOut(fill(*report));
        const double ready = residentMb();
        resetPeak();
        QElapsedTimer clock;
        clock.start();
        reportengine::exportPdf(*layout, path, [](int) {
            QCoreApplication::processEvents();
            return true;
        });
        const qint64 written = clock.nsecsElapsed();
        state.SetIterationTime(double(written) / 1e9);
        state.counters["pages"] = layout->pageCount();
        state.counters["pdf_ms"] = double(written) / 1e6;
        state.counters["pdf_mb"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
        state.counters["pdf_peak_mb"] = peakMb() - ready;
    }
}

} // namespace

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    if (qEnvironmentVariableIsEmpty("BILLING_REPORTS_DIR"))
        qputenv("BILLING_REPORTS_DIR", BENCH_REPORTS_FOLDER);
    QApplication app(argc, argv);
    for (const Case &c : cases())
        benchmark::RegisterBenchmark(("Month/" + c.name).constData(), Month, &c)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
    for (const Case &c : largest())
        benchmark::RegisterBenchmark(("Pages/" + c.name).constData(), Pages, &c)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
    for (const Case &c : largest())
        benchmark::RegisterBenchmark(("Viewer/" + c.name).constData(), Viewer, &c)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
    for (const Case &c : pdfs())
        benchmark::RegisterBenchmark(("Pdf/" + c.name).constData(), Pdf, &c)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
    benchmark::Initialize(&argc, argv);
    connection();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
