// Another station's save while each report definition fills, in a hospital-size database: the report
// filled through the report engine on the program's connection, as a print from the program does,
// while a second connection to the same files (a thread of its own, opened as one would open the
// files by hand) saves over and over: each save an UPDATE of tbBillLOA in its own transaction
// (BEGIN IMMEDIATE ... COMMIT), the first begun 200 ms into the filling and each next one 100 ms
// after the last. The files keep a rollback journal, so a save's commit waits for every read open on
// them. `save_max_ms` is the longest a save waited (from its BEGIN to its COMMIT done), `saves` how
// many were made while the report filled. A report read in steps (its [steps]) runs beside the
// same file read as one statement ("Whole": by days, its [steps] left out; by keys, one range of
// every key), the baseline.
// Goal: no save waits more than about a second.
//
// BENCH_SAVEWAIT_PERIOD ("MM/dd/yyyy MM/dd/yyyy") sets the period of every definition whose sample
// values hold two dates or more: the first date to its first day, the last to its last.
//
// The database is generated once (BENCH_PATIENTS patients, default 1,000,000) into
// BENCH_SAVEWAIT_DB, default /tmp/billing-bench-savewait-<patients>, and reused.
#include "BenchSupport.h"
#include "GeneratedHospital.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/reportengine/Report.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

db::Connection &connection() { return generatedHospitalConnection("BENCH_SAVEWAIT_DB", "savewait"); }

// The report folder, and a copy of the stepped files with their [steps] left out.
QString reportsFolder() { return QStringLiteral(BENCH_REPORTS_FOLDER); }

// Every report definition of the folder, filled with the sample values kept beside it
// ("<name>.params", one per line in parameter order; a subreport's own values are left out).
struct Case {
    QByteArray name;
    QString file;
    QVariantList parameters;
};

std::vector<Case> &cases()
{
    static std::vector<Case> list = [] {
        std::vector<Case> out;
        const QDir dir(reportsFolder());
        for (const QString &file : dir.entryList({QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
            Case c{QFileInfo(file).completeBaseName().toUtf8(), file, {}};
            QFile params(dir.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".params")));
            if (params.open(QIODevice::ReadOnly | QIODevice::Text)) {
                for (const QByteArray &raw : params.readAll().split('\n')) {
                    const QString line = QString::fromUtf8(raw).trimmed();
                    if (line.startsWith(QLatin1String("[subreport ")))
                        break;
                    if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
                        c.parameters << (line == QLatin1String("\"\"") ? QString() : line);
                }
            }
            const QStringList period = qEnvironmentVariable("BENCH_SAVEWAIT_PERIOD").split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QList<int> dates;
            for (int k = 0; k < c.parameters.size(); ++k)
                if (QDate::fromString(c.parameters[k].toString(), QStringLiteral("MM/dd/yyyy")).isValid())
                    dates << k;
            if (period.size() == 2 && dates.size() >= 2) {
                c.parameters[dates.first()] = period[0];
                c.parameters[dates.last()] = period[1];
            }
            out.push_back(c);
        }
        return out;
    }();
    return list;
}

QString wholeFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        for (const QString &file : QDir(reportsFolder()).entryList(QDir::Files)) {
            QFile in(QDir(reportsFolder()).filePath(file));
            if (!in.open(QIODevice::ReadOnly))
                continue;
            QString text = QString::fromUtf8(in.readAll());
            // By keys: one range from none to none, the statement as one read; by days: no steps.
            static const QRegularExpression keyRows(QStringLiteral("(\\nkeys: \\S+ \\S+ by )[0-9]+ "));
            if (text.contains(keyRows)) {
                text.replace(keyRows, QStringLiteral("\\1 1000000000 "));
            } else {
                const qsizetype steps = text.indexOf(QStringLiteral("\n[steps]\n"));
                if (steps >= 0)
                    text.remove(steps + 1, text.indexOf(QStringLiteral("\n["), steps + 1) - steps);
            }
            QFile out(dir.filePath(file));
            if (out.open(QIODevice::WriteOnly))
                out.write(text.toUtf8());
        }
    }
    return dir.path();
}

bool stepped(const Case &c)
{
    QFile f(QDir(reportsFolder()).filePath(c.file));
    return f.open(QIODevice::ReadOnly) && f.readAll().contains("\n[steps]\n");
}

// The other station: saves until told to stop, the longest wait and the count kept.
struct OtherStation {
    std::atomic<bool> stop{false};
    double maxWaitMs = 0;
    double totalWaitMs = 0;
    int saves = 0;
    int refused = 0;

    void run(const QString &folder)
    {
        sqlite3 *db = openByHand(folder);
        sqlite3_busy_timeout(db, 60000);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        while (!stop) {
            QElapsedTimer clock;
            clock.start();
            int rc = sqlite3_exec(db,
                                  "BEGIN IMMEDIATE; UPDATE Billing.tbBillLOA SET LOAAmount = LOAAmount"
                                  " WHERE rowid = (SELECT min(rowid) FROM Billing.tbBillLOA); COMMIT;",
                                  nullptr, nullptr, nullptr);
            const double ms = clock.nsecsElapsed() / 1e6;
            if (rc != SQLITE_OK) {
                ++refused;
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            } else {
                ++saves;
                totalWaitMs += ms;
                maxWaitMs = std::max(maxWaitMs, ms);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        sqlite3_close(db);
    }
};

void Fill(benchmark::State &state, const Case *c, bool whole)
{
    const QString folder = generatedHospital("BENCH_SAVEWAIT_DB", "savewait");
    connection();
    qputenv("BILLING_REPORTS_DIR", (whole ? wholeFolder() : reportsFolder()).toUtf8());
    for (auto _ : state) {
        std::unique_ptr<reportengine::Report> report = reportengine::Report::open(c->file);
        report->setParameters(c->parameters);
        OtherStation other;
        std::thread station([&] { other.run(folder); });
        QElapsedTimer clock;
        clock.start();
        reportengine::Document doc;
        QString failure;
        try {
            doc = report->fetch(connection());
        } catch (const db::DbError &e) {
            failure = e.description();
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        const qint64 filled = clock.nsecsElapsed();
        other.stop = true;
        station.join();
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toUtf8().constData());
            break;
        }
        state.SetIterationTime(double(filled) / 1e9);
        state.counters["rows"] = doc.dataSets.value(0).recordCount();
        state.counters["saves"] = other.saves;
        state.counters["refused"] = other.refused;
        state.counters["save_max_ms"] = other.maxWaitMs;
        state.counters["save_mean_ms"] = other.saves > 0 ? other.totalWaitMs / other.saves : 0;
    }
}

} // namespace

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    QApplication app(argc, argv);
    for (const Case &c : cases()) {
        benchmark::RegisterBenchmark(c.name.constData(), Fill, &c, false)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
        if (stepped(c))
            benchmark::RegisterBenchmark((c.name + "Whole").constData(), Fill, &c, true)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseManualTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
