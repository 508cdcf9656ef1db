#pragma once

#include "platform/ui/MessageBox.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QFile>
#include <QtGlobal>

// The environment every benchmark runs in: an offscreen display, and TZ set so that the C library does
// not read /etc/localtime again on every local-time conversion.
inline void prepareBenchEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

// A benchmark waits on no window: a message is answered at once, and one that tells of a failure
// or a refusal ends the run with its text, as nothing after it would measure the save.
class BenchPrompter : public ui::Prompter {
public:
    ui::Answer message(const ui::Message &m) override
    {
        if (m.icon == ui::Icon::Critical || m.icon == ui::Icon::Exclamation) {
            std::fprintf(stderr, "The program refused: %s\n", qPrintable(m.text));
            std::exit(2);
        }
        return m.buttons == ui::Buttons::YesNo || m.buttons == ui::Buttons::YesNoCancel ? ui::Answer::Yes : ui::Answer::OK;
    }
    QString input(const ui::InputRequest &r) override { return r.defaultText; }
    int modal(QDialog &) override { return 0; }
};

// A field of the process's status ("VmRSS:", "VmHWM:"), in kB; 0 when it cannot be read.
inline qint64 processStatusKb(const char *field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Runs the registered benchmarks and prints, for each pair given, the ratio of their times. With
// --benchmark_repetitions the medians are compared (best run with
// --benchmark_enable_random_interleaving=true on a shared machine).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")
                continue;
            // A median stands for its benchmark; a single run counts until a median comes.
            const std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate || !medians.count(name))
                times[name] = r.GetAdjustedRealTime();
            if (r.run_type == Run::RT_Aggregate)
                medians.insert(name);
        }
    }
    void printRatio(const std::string &a, const std::string &b, const char *goal)
    {
        if (times.count(a) && times.count(b))
            std::printf("%s / %s = %.2f (%s)\n", a.c_str(), b.c_str(), times[a] / times[b], goal);
    }
    std::map<std::string, double> times;
    std::set<std::string> medians;
};
