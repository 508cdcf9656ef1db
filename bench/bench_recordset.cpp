// Reading 200,000 rows: through Recordset (fetch whole, then read every value) against stepping
// the same query on SQLite directly. The lines come seven to a posting time, as the lines of a
// charge slip. Prints the ratios: repeated reads in one process (goal at most 1.5), and the first
// read in a fresh process (goal at most 2), for which each repetition runs this program again as a
// child that opens the same database, reads once on one side and prints the time the read took.
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

constexpr int kRows = 200000;
// The same query as the program writes it (Db..table) and as SQLite reads it.
const char *kQuery = "SELECT IDNum, HospNum, RevenueID, ItemID, Quantity, Amount, TransDate FROM Billing..tbLine";
const char *kRawQuery = "SELECT IDNum, HospNum, RevenueID, ItemID, Quantity, Amount, TransDate FROM Billing.tbLine";

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> conn;
    Fixture()
    {
        conn = db::Connection::open(db::DatabaseSettings::embedded(dir.path()));
        auto &b = static_cast<db::EmbeddedBackend &>(conn->backend());
        b.run(QStringLiteral("CREATE TABLE Billing.tbLine (IDNum VARCHAR(10), HospNum VARCHAR(10), RevenueID VARCHAR(4),"
                             " ItemID VARCHAR(10), Quantity INTEGER, Amount MONEY, TransDate DATETIME)"), {});
        b.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                             " INSERT INTO Billing.tbLine SELECT printf('%06d', i / 20), printf('H%07d', i / 40),"
                             " 'LB', printf('I%05d', i % 977), i % 5 + 1, (i % 10000) / 4.0,"
                             " datetime('2026-01-01 08:00:00', '+' || (i / 7) || ' minutes') FROM n").arg(kRows), {});
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// One read of every row on each side, the same in a warm process and in a fresh one.
qint64 recordsetRead(db::Connection &conn)
{
    db::Recordset rs = conn.execute(db::Statement(kQuery));
    qint64 sum = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        sum += rs.text(0).size() + rs.text(1).size() + rs.text(2).size() + rs.text(3).size() + rs.value(4).toLongLong()
               + rs.money(5).units() + rs.value(6).toDateTime().date().day();
    }
    return sum;
}

qint64 rawRead(db::Connection &conn)
{
    sqlite3 *h = static_cast<db::EmbeddedBackend &>(conn.backend()).handle();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, kRawQuery, -1, &st, nullptr);
    qint64 sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < 4; ++c)
            sum += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c)).size();
        sum += sqlite3_column_int64(st, 4) + qint64(sqlite3_column_double(st, 5) * 10000);
        sum += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 6))).size();
    }
    sqlite3_finalize(st);
    return sum;
}

void RecordsetRead(benchmark::State &state)
{
    auto &conn = *fixture().conn;
    for (auto _ : state)
        benchmark::DoNotOptimize(recordsetRead(conn));
}

void RawSqliteRead(benchmark::State &state)
{
    auto &conn = *fixture().conn;
    for (auto _ : state)
        benchmark::DoNotOptimize(rawRead(conn));
}

constexpr char kFirstRead[] = "--first-read=";

// The child: opens the folder as the program does, then times its first read on one side.
int firstReadChild(const char *side, const char *folder)
{
    const auto conn = db::Connection::open(db::DatabaseSettings::embedded(QString::fromLocal8Bit(folder)));
    const bool ours = std::strcmp(side, "recordset") == 0;
    const auto start = std::chrono::steady_clock::now();
    const qint64 sum = ours ? recordsetRead(*conn) : rawRead(*conn);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(sum);
    std::printf("%.9f\n", took.count());
    return 0;
}

void firstRead(benchmark::State &state, const char *side)
{
    const QStringList arguments{QString::fromLatin1(kFirstRead) + QLatin1String(side), fixture().dir.path()};
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), arguments);
        bool ok = child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
        const double seconds = ok ? child.readAllStandardOutput().trimmed().toDouble(&ok) : 0;
        if (!ok) {
            state.SkipWithError("the child process failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
void RecordsetFirstRead(benchmark::State &state) { firstRead(state, "recordset"); }
void RawSqliteFirstRead(benchmark::State &state) { firstRead(state, "raw"); }

BENCHMARK(RecordsetRead)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSqliteRead)->Unit(benchmark::kMillisecond);
BENCHMARK(RecordsetFirstRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(RawSqliteFirstRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strncmp(argv[1], kFirstRead, std::strlen(kFirstRead)) == 0)
        return firstReadChild(argv[1] + std::strlen(kFirstRead), argv[2]);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("RecordsetRead", "RawSqliteRead", "goal: at most 1.5");
    reporter.printRatio("RecordsetFirstRead/iterations:3/manual_time", "RawSqliteFirstRead/iterations:3/manual_time", "first read in a fresh process, goal: at most 2");
    return 0;
}
