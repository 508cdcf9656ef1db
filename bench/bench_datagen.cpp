// Generating a hospital-size folder: patients, stays and ledger lines, each bulk file by its own thread.
//   build/bench/bench_datagen --benchmark_filter=/100000
#include "tools/datagen/DataGenerator.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_GenerateHospital(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        const datagen::GeneratedCounts counts = datagen::generateHospitalData(dir.path(), state.range(0), 1);
        state.counters["lines"] = double(counts.chargeLines);
        state.counters["stays"] = double(counts.admissions + counts.visits);
    }
}
BENCHMARK(BM_GenerateHospital)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
