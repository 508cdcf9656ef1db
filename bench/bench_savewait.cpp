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
// With BENCH_SAVEWAIT_STATIONS (counts up to 10, e.g. "0,8") each definition also runs beside that many
// stations (Stations/<name>/<count>x<every>ms), each a process of its own on its own connection,
// saving through the program's procedures as a clerk does, one save every BENCH_SAVEWAIT_EVERY ms
// (e.g. "5000,500"; each station starts at a random point of its first interval, a save that comes
// late runs at once): in turn an admission with twenty charge lines and a deposit of its account's
// (its own stay, not counted), a charge slip of five lines, an adjustment, a deposit allocation, a
// discount, close and recall, the statements the CI test counts (tests/support/SaveKinds.h).
// `save_median_ms`, `save_p95_ms` and `save_max_ms` are what a clerk waited (the save with its commit,
// the busy waits included) over every counted save of every station while the report filled;
// `refused` the saves that failed (their words on stderr). With 0 stations the report fills alone.
// `read_max_ms`, in every case, is the report's longest statement, from its first step to its end:
// as long it held its read.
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
#include "support/SaveKinds.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <random>
#include <string>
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

// A station of its own (bench_savewait --station FOLDER INDEX EVERY_MS): opens the folder as the
// program does, says "ready", starts at the line "go" and saves until the next line (or the end of
// its input); then prints one line a save: "<ms> <1 saved, 0 refused> <counted>". Its stays are
// 91<index><cycle>, after those of its earlier runs.
int runStation(const QString &folder, int index, int everyMs)
{
    db::Connection c(db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist));
    QList<const testing_support::SaveKind *> kinds;
    for (const testing_support::SaveKind &k : testing_support::saveKinds())
        for (const char *wanted : {"a charge slip of five lines", "an adjustment", "a deposit allocation", "a discount", "close", "recall"})
            if (qstrcmp(k.kind, wanted) == 0)
                kinds << &k;
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    std::atomic<bool> stop{false};
    std::thread listener([&] {
        std::string next;
        std::getline(std::cin, next);
        stop = true;
    });
    struct Wait {
        double ms;
        bool saved;
        bool counted;
    };
    std::vector<Wait> waits;
    std::mt19937 random(std::random_device{}());
    auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(random() % unsigned(everyMs));
    const QString first = QStringLiteral("91%1").arg(index);
    const QString last = c.execute(db::Statement("SELECT max(IDNum) FROM Patient_Data..tbPatient WHERE IDNum >= ? AND IDNum <= ?")
                                       .arg(first + QStringLiteral("0000"))
                                       .arg(first + QStringLiteral("9999")))
                             .value(0)
                             .toString();
    for (int cycle = last.isEmpty() ? 0 : last.mid(3).toInt() + 1; !stop; ++cycle) {
        const QString stay = QStringLiteral("91%1%2").arg(index).arg(cycle, 4, 10, QLatin1Char('0'));
        for (int k = -1; k < kinds.size() && !stop; ++k) {
            std::this_thread::sleep_until(next);
            next = std::max(next + std::chrono::milliseconds(everyMs), std::chrono::steady_clock::now());
            if (stop)
                break;
            QElapsedTimer clock;
            clock.start();
            bool saved = true;
            try {
                if (k < 0) {
                    testing_support::addCostStay(c, stay);
                } else {
                    c.beginTrans();
                    for (const QString &statement : kinds[k]->statements)
                        c.execute(db::Statement(statement.contains(QLatin1String("%1")) ? statement.arg(stay) : statement));
                    c.commitTrans();
                }
            } catch (const db::DbError &e) {
                while (c.transactionDepth() > 0)
                    c.rollbackTrans();
                saved = false;
                std::fprintf(stderr, "station %d, stay %s, %s: %s\n", index, qPrintable(stay), k < 0 ? "admission" : kinds[k]->kind,
                             qPrintable(e.description()));
            }
            waits.push_back({clock.nsecsElapsed() / 1e6, saved, k >= 0});
        }
    }
    listener.join();
    for (const Wait &w : waits)
        std::printf("%.3f %d %d\n", w.ms, w.saved ? 1 : 0, w.counted ? 1 : 0);
    return 0;
}

// Stations beside the report: processes running runStation.
struct Stations {
    std::vector<std::unique_ptr<QProcess>> processes;

    void start(const QString &folder, int count, int everyMs)
    {
        for (int k = 0; k < count; ++k) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--station"), folder, QString::number(k), QString::number(everyMs)});
            processes.push_back(std::move(p));
        }
        for (auto &p : processes)
            while (!p->canReadLine() && p->waitForReadyRead(600000)) {
            }
        for (auto &p : processes) {
            p->readLine();
            p->write("go\n");
            p->waitForBytesWritten();
        }
    }

    // Stops them; the counted saves' waits (ms) and the refused count.
    std::vector<double> stop(int &refused)
    {
        std::vector<double> waits;
        for (auto &p : processes) {
            p->write("stop\n");
            p->closeWriteChannel();
        }
        for (auto &p : processes) {
            p->waitForFinished(600000);
            for (const QByteArray &line : p->readAllStandardOutput().split('\n')) {
                const QList<QByteArray> f = line.split(' ');
                if (f.size() != 3 || f[2] != "1")
                    continue;
                if (f[1] == "1")
                    waits.push_back(f[0].toDouble());
                else
                    ++refused;
            }
        }
        std::sort(waits.begin(), waits.end());
        return waits;
    }
};

struct Beside {
    int stations = -1;  // -1: the one station of the thread, saving every 100 ms
    int everyMs = 0;
};

void Fill(benchmark::State &state, const Case *c, bool whole, Beside beside)
{
    const QString folder = generatedHospital("BENCH_SAVEWAIT_DB", "savewait");
    connection();
    qputenv("BILLING_REPORTS_DIR", (whole ? wholeFolder() : reportsFolder()).toUtf8());
    for (auto _ : state) {
        std::unique_ptr<reportengine::Report> report = reportengine::Report::open(c->file);
        report->setParameters(c->parameters);
        OtherStation other;
        std::thread station;
        Stations stations;
        if (beside.stations < 0)
            station = std::thread([&] { other.run(folder); });
        else
            stations.start(folder, beside.stations, beside.everyMs);
        // The longest statement of the report (its read lock held as long), from its first step to its end.
        static qint64 longestRead;
        longestRead = 0;
        sqlite3_trace_v2(engineHandle(connection()), SQLITE_TRACE_PROFILE,
                         [](unsigned, void *, void *, void *ns) {
                             longestRead = std::max(longestRead, *static_cast<qint64 *>(ns));
                             return 0;
                         },
                         nullptr);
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
        sqlite3_trace_v2(engineHandle(connection()), 0, nullptr, nullptr);
        other.stop = true;
        int refused = 0;
        std::vector<double> waits;
        if (station.joinable())
            station.join();
        else
            waits = stations.stop(refused);
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toUtf8().constData());
            break;
        }
        state.SetIterationTime(double(filled) / 1e9);
        state.counters["rows"] = doc.dataSets.value(0).recordCount();
        state.counters["read_max_ms"] = double(longestRead) / 1e6;
        if (beside.stations < 0) {
            state.counters["saves"] = other.saves;
            state.counters["refused"] = other.refused;
            state.counters["save_max_ms"] = other.maxWaitMs;
            state.counters["save_mean_ms"] = other.saves > 0 ? other.totalWaitMs / other.saves : 0;
        } else {
            const auto at = [&](double q) { return waits.empty() ? 0.0 : waits[std::min(waits.size() - 1, size_t(q * double(waits.size())))]; };
            state.counters["saves"] = double(waits.size());
            state.counters["refused"] = refused;
            state.counters["save_median_ms"] = at(0.5);
            state.counters["save_p95_ms"] = at(0.95);
            state.counters["save_max_ms"] = waits.empty() ? 0.0 : waits.back();
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    if (argc == 5 && qstrcmp(argv[1], "--station") == 0) {
        QCoreApplication app(argc, argv);
        return runStation(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::max(1, std::atoi(argv[4])));
    }
    QApplication app(argc, argv);
    const auto numbers = [](const char *variable) {
        QList<int> out;
        for (const QString &n : qEnvironmentVariable(variable).split(QLatin1Char(','), Qt::SkipEmptyParts))
            out << n.trimmed().toInt();
        return out;
    };
    const QList<int> counts = numbers("BENCH_SAVEWAIT_STATIONS");
    const QList<int> everyMs = qEnvironmentVariableIsSet("BENCH_SAVEWAIT_EVERY") ? numbers("BENCH_SAVEWAIT_EVERY") : QList<int>{5000};
    for (const Case &c : cases()) {
        benchmark::RegisterBenchmark(c.name.constData(), Fill, &c, false, Beside{})->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
        if (stepped(c))
            benchmark::RegisterBenchmark((c.name + "Whole").constData(), Fill, &c, true, Beside{})
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseManualTime();
        for (const int count : counts)
            for (const int every : count == 0 ? QList<int>{0} : everyMs)
                benchmark::RegisterBenchmark(("Stations/" + c.name + "/" + QByteArray::number(count) + "x" + QByteArray::number(every) + "ms").constData(),
                                             Fill, &c, false, Beside{count, every})
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1)
                    ->UseManualTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
