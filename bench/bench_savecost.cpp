// Each kind of save (the statements the program sends for a charge slip, an adjustment, an HMO share,
// a deposit allocation, a refund voucher, a promissory note, a discount, close and recall) made on one
// stay of a generated hospital of BENCH_PATIENTS patients (default 1,000,000), the same stay and the
// same statements the CI test counts (tests/support/SaveKinds.h). Each run of a save is its own
// transaction, after the saves listed before it (untimed, as the test makes them in turn), rolled back
// after its statements, so every run saves on the same rows; the time is its statements', the engine's work (VM steps,
// full-scan steps) counted beside it. Goal: the same save costs about the same at 1,000, 100,000 and
// 1,000,000 patients, and under a second at 1,000,000.
//
// With BENCH_SAVECOST_COMMIT=1 each kind is saved once, in turn, each in its own transaction committed
// as the program commits it, its first run timed (its statements prepared then): the time is what a
// clerk waits, its statements and its commit (the journals written and synced, the files' pages
// written). The saves stay in the folder: run it on a fresh copy of the folder each time
// (bench/README.md).
//
// The database is generated once into BENCH_SAVECOST_DB, default /tmp/billing-bench-savecost-<patients>,
// and reused; the stay is added on the first run.
#include "BenchSupport.h"
#include "GeneratedHospital.h"
#include "support/EngineWork.h"
#include "support/SaveKinds.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

db::Connection &connection()
{
    db::Connection &c = generatedHospitalConnection("BENCH_SAVECOST_DB", "savecost");
    static const bool stay = [&c] {
        if (c.execute(db::Statement("SELECT count(*) FROM Patient_Data..tbPatient WHERE IDNum = ?").arg(testing_support::kCostStay)).value(0).toInt() == 0)
            testing_support::addCostStay(c);
        return true;
    }();
    (void)stay;
    return c;
}

bool committing() { return qEnvironmentVariableIntValue("BENCH_SAVECOST_COMMIT") == 1; }

void run(db::Connection &c, const QStringList &statements)
{
    for (const QString &statement : statements)
        c.execute(db::Statement(statement.contains(QLatin1String("%1")) ? statement.arg(testing_support::kCostStay) : statement));
}

void Save(benchmark::State &state, const testing_support::SaveKind *kind)
{
    db::Connection &c = connection();
    // The saves listed before it, as the CI test makes them in turn (the refund voucher refunds what
    // the allocation paid over, the recall recalls the close).
    QStringList before;
    for (const testing_support::SaveKind &k : testing_support::saveKinds()) {
        if (&k == kind)
            break;
        before += k.statements;
    }
    testing_support::EngineWork work(engineHandle(c));
    qint64 steps = 0, scans = 0;
    if (committing()) {
        // The saves before it were committed in turn by the benchmarks before this one. Its first
        // run is timed, as a clerk waits it: its statements prepared then, its pages read then.
        for (auto _ : state) {
            const qint64 s0 = work.steps(), f0 = work.scanSteps();
            QElapsedTimer clock;
            clock.start();
            try {
                c.beginTrans();
                run(c, kind->statements);
                c.commitTrans();
            } catch (const db::DbError &e) {
                while (c.transactionDepth() > 0)
                    c.rollbackTrans();
                state.SkipWithError(e.description().toUtf8().constData());
                break;
            }
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            steps = work.steps() - s0;
            scans = work.scanSteps() - f0;
        }
        state.counters["vm_steps"] = double(steps);
        state.counters["scan_steps"] = double(scans);
        return;
    }
    for (auto _ : state) {
        c.beginTrans();
        try {
            run(c, before);
            const qint64 s0 = work.steps(), f0 = work.scanSteps();
            QElapsedTimer clock;
            clock.start();
            run(c, kind->statements);
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            steps = work.steps() - s0;
            scans = work.scanSteps() - f0;
        } catch (const db::DbError &e) {
            c.rollbackTrans();
            state.SkipWithError(e.description().toUtf8().constData());
            break;
        }
        c.rollbackTrans();
    }
    state.counters["vm_steps"] = double(steps);
    state.counters["scan_steps"] = double(scans);
}

} // namespace

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    for (const testing_support::SaveKind &kind : testing_support::saveKinds()) {
        QString name = QString::fromLatin1(kind.kind);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        benchmark::RegisterBenchmark(name.toUtf8().constData(), Save, &kind)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(committing() ? 1 : 20);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
