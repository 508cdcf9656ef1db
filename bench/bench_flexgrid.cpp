// Binding a pick list of hospital size (20,000 posted charges, 9 columns) to the flex grid, as the
// charge and code search dialogs do with every search.
#include "BenchSupport.h"
#include "platform/db/Recordset.h"
#include "grid/FlexGrid.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Builds one in-memory recordset of kRows charge rows and nine columns, then times binding it to a
// single FlexGrid again on each iteration. charges() adds the values row by row in column order
// before finish() yields the recordset. main creates the QApplication before any benchmark builds
// the grid.
constexpr int kRows = 20000;

db::Recordset charges()
{
    db::Recordset::Builder b;
    using Type = db::Recordset::ColumnType;
    const char *names[] = {"RevenueID", "ItemID", "ItemName", "Quantity", "Amount", "RefNum", "RoomID", "RequestDocID", "AccountNum"};
    for (const char *n : names)
        b.addColumn(QString::fromLatin1(n), QLatin1String(n) == QLatin1String("Amount") ? Type::Money : Type::Natural);
    b.reserveRows(kRows);
    for (int i = 0; i < kRows; ++i) {
        b.addText(QStringLiteral("LB"));
        b.addText(QStringLiteral("I%1").arg(i % 977, 5, 10, QLatin1Char('0')));
        b.addText(QStringLiteral("COMPLETE BLOOD COUNT %1").arg(i % 97));
        b.addInteger(i % 5 + 1);
        // Amounts grow with the row, e.g. row 3 gives 7500 units.
        b.addMoney(db::Money::fromUnits(i * 2500LL));
        b.addText(QStringLiteral("CS%1").arg(i, 8, 10, QLatin1Char('0')));
        b.addText(QStringLiteral("R%1").arg(i % 300));
        b.addText(QStringLiteral("D%1").arg(i % 150));
        b.addText(QStringLiteral("ACC%1").arg(i % 40));
        b.endRow();
    }
    return b.finish();
}

void BindPickList(benchmark::State &state)
{
    const db::Recordset records = charges();
    ui::FlexGrid grid;
    grid.resize(800, 400);
    for (auto _ : state) {
        grid.setRecordset(records);
        // Reading Rows() keeps the bind from being discarded as unused.
        benchmark::DoNotOptimize(grid.Rows());
    }
    // Items are rows bound, 20,000 per iteration.
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BindPickList)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
