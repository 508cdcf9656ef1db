// Reading 200,000 rows: through Recordset (fetch whole, then read every value) against stepping
// the same query on SQLite directly. The lines come seven to a posting time, as the lines of a
// charge slip. Prints the ratio; the goal is at most 1.5.
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>

namespace {

constexpr int kRows = 200000;
const char *kQuery = "SELECT IDNum, HospNum, RevenueID, ItemID, Quantity, Amount, TransDate FROM Billing.tbLine";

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

void RecordsetRead(benchmark::State &state)
{
    auto &conn = *fixture().conn;
    for (auto _ : state) {
        db::Recordset rs = conn.execute(db::Statement(kQuery));
        qint64 sum = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            sum += rs.text(0).size() + rs.text(1).size() + rs.text(2).size() + rs.text(3).size() + rs.value(4).toLongLong()
                   + rs.money(5).units() + rs.value(6).toDateTime().date().day();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void RawSqliteRead(benchmark::State &state)
{
    sqlite3 *h = static_cast<db::EmbeddedBackend &>(fixture().conn->backend()).handle();
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, kQuery, -1, &st, nullptr);
        qint64 sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 4; ++c)
                sum += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c)).size();
            sum += sqlite3_column_int64(st, 4) + qint64(sqlite3_column_double(st, 5) * 10000);
            sum += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 6))).size();
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(RecordsetRead)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSqliteRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("RecordsetRead", "RawSqliteRead", "goal: at most 1.5");
    return 0;
}
