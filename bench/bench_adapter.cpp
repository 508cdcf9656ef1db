// A typical finder query through the T-SQL adapter (translation cached) against the translated
// SQLite text run straight on the engine. Prints the ratio; the goal is under 1.2.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kPatients = 50000;
const char *kFinder =
    "Select top 50 P.IDNum, M.HospNum, M.LastName, M.FirstName, IsNull(P.RoomID, '') as RoomID, P.AdmDate"
    " From Patient_Data..tbPatient P left join Patient_Data..tbMaster M on M.HospNum = P.HospNum"
    " Where M.LastName like ? and P.AdmDate >= ? Order by M.LastName, M.FirstName";

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> conn;
    QString translated;
    Fixture()
    {
        conn = db::Connection::open(db::DatabaseSettings::embedded(dir.path()));
        auto &b = backend();
        b.run(QStringLiteral("DROP TABLE Patient_Data.tbPatient; DROP TABLE Patient_Data.tbMaster;"), {});
        b.run(QStringLiteral("CREATE TABLE Patient_Data.tbMaster (HospNum VARCHAR(10) COLLATE TSQL PRIMARY KEY,"
                             " LastName VARCHAR(40) COLLATE TSQL, FirstName VARCHAR(40) COLLATE TSQL);"
                             "CREATE INDEX Patient_Data.ixMasterName ON tbMaster (LastName, FirstName);"
                             "CREATE TABLE Patient_Data.tbPatient (IDNum VARCHAR(10) COLLATE TSQL PRIMARY KEY,"
                             " HospNum VARCHAR(10) COLLATE TSQL, RoomID VARCHAR(10) COLLATE TSQL, AdmDate DATETIME);"
                             "CREATE INDEX Patient_Data.ixPatientHosp ON tbPatient (HospNum);"),
              {});
        b.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                             " INSERT INTO Patient_Data.tbMaster SELECT printf('H%07d', i),"
                             " char(65 + i % 26) || char(65 + (i / 26) % 26) || 'NAME' || (i % 97), 'FIRST' || (i % 13) FROM n;"
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                             " INSERT INTO Patient_Data.tbPatient SELECT printf('%06d', i), printf('H%07d', i),"
                             " CASE WHEN i % 3 = 0 THEN NULL ELSE 'R' || (i % 300) END,"
                             " printf('2025-%02d-%02d 08:00:00', 1 + i % 12, 1 + i % 28) FROM n;")
                  .arg(kPatients),
              {});
        translated = b.translate(QString::fromLatin1(kFinder))->statements.first().sql;
    }
    db::EmbeddedBackend &backend() { return static_cast<db::EmbeddedBackend &>(conn->backend()); }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

db::Statement finder() { return db::Statement(kFinder).arg("SA%").arg("06/01/2025"); }

void ThroughAdapter(benchmark::State &state)
{
    auto &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.conn->execute(finder()).recordCount());
}
BENCHMARK(ThroughAdapter)->Unit(benchmark::kMicrosecond);

void StraightOnSqlite(benchmark::State &state)
{
    auto &f = fixture();
    const QVector<db::SqlValue> values{db::SqlValue::text("SA%"), db::SqlValue::text("06/01/2025")};
    for (auto _ : state)
        benchmark::DoNotOptimize(f.backend().run(f.translated, values).recordCount());
}
BENCHMARK(StraightOnSqlite)->Unit(benchmark::kMicrosecond);

template <typename F>
double bestMicroseconds(F &&f)
{
    double best = 1e300;
    for (int round = 0; round < 7; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < 200; ++k)
            f();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / 200);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    auto &f = fixture();
    const QVector<db::SqlValue> values{db::SqlValue::text("SA%"), db::SqlValue::text("06/01/2025")};
    const double adapter = bestMicroseconds([&] { f.conn->execute(finder()); });
    const double straight = bestMicroseconds([&] { f.backend().run(f.translated, values); });
    std::printf("finder query: adapter %.1f us, straight %.1f us, ratio %.3f (goal < 1.2), %d rows\n", adapter, straight,
                adapter / straight, f.conn->execute(finder()).recordCount());

    // The same for a lookup by key, where the engine's own work is smallest.
    const char *lookup = "Select HospNum, LastName, FirstName From Patient_Data..tbMaster Where HospNum = ?";
    const QString lookupSql = f.backend().translate(QString::fromLatin1(lookup))->statements.first().sql;
    const QVector<db::SqlValue> key{db::SqlValue::text("H0001234")};
    const double adapterKey = bestMicroseconds([&] { f.conn->execute(db::Statement(lookup).arg("H0001234")); });
    const double straightKey = bestMicroseconds([&] { f.backend().run(lookupSql, key); });
    std::printf("lookup by key: adapter %.2f us, straight %.2f us, ratio %.3f\n", adapterKey, straightKey, adapterKey / straightKey);

    // Hostile shapes, each text new to the adapter's cache: a chain of 10,000 terms (answered) and
    // parentheses 10,000 deep (refused). The goal is well under 50 ms each.
    int serial = 0;
    auto worstMilliseconds = [&](const QString &head, const QString &tail) {
        double worst = 0;
        for (int k = 0; k < 5; ++k) {
            const QString text = head + QString::number(++serial) + tail;
            const auto start = std::chrono::steady_clock::now();
            try {
                f.conn->execute(db::Statement(text));
            } catch (const db::DbError &) {
            }
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            worst = std::max(worst, took.count());
        }
        return worst;
    };
    const double chain = worstMilliseconds(QStringLiteral("select ") + QStringLiteral("1 + ").repeated(9999), QStringLiteral(" as n"));
    const double nesting = worstMilliseconds(QStringLiteral("select ") + QStringLiteral("(").repeated(10000),
                                             QStringLiteral(")").repeated(10000));
    std::printf("10,000-term chain: %.1f ms; 10,000-deep nesting: %.1f ms (goal well under 50 ms)\n", chain, nesting);
    benchmark::Shutdown();
    return 0;
}
