/*
 * Tests the number counters: charge slips in tbBillChargeSlip, control numbers in tbParsLastNumber
 * and clearance certificates in tbParsLastCertNum. Each taking steps its counter, starts it at 1
 * when no usable value exists, and uses the new value. ChargeSlipNumberText formats a slip number
 * by client code. Most tests use the signed-in connection with its statement log on. Others open
 * extra connections, threads or whole processes on the same folder. They show that concurrent
 * takers never share a number, that a held database makes them wait, and that waiting too long
 * gives a clear refusal.
 */
#include "core/Globals.h"
#include "core/NumberSeries.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/Routines.h"
#include "core/Rights.h"
#include "support/SignedIn.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <thread>

using testing_support::SignedIn;
using testing_support::TestDatabase;

namespace {

class NumberSeries : public ::testing::Test {
protected:
    void SetUp() override { signedIn.connection().setStatementLog(true); }
    QStringList log() { return signedIn.connection().statementLog(); }
    // Joins every counter row, showing NULL for an empty one, so a test sees both the value and
    // how many rows exist.
    QString counterRows()
    {
        db::Recordset rs = db->execute(db::Statement("SELECT LastChargeSlipNumber FROM Billing..tbBillChargeSlip"));
        QStringList values;
        for (; !rs.eof(); rs.moveNext())
            values << (rs.isNull(QStringLiteral("LastChargeSlipNumber")) ? QStringLiteral("NULL") : rs.text(QStringLiteral("LastChargeSlipNumber")));
        return values.join(u',');
    }

    TestDatabase db;
    // This member is declared after db so it signs in to a database that is already open. The gate
    // below is built in turn on its connection.
    SignedIn signedIn{db};
    // The numbers are taken here as a save takes them, behind its gate.
    const core::UngatedWrite m_behindTheGate{signedIn.connection(), core::Ungated::SetUp};
};

TEST(ChargeSlipNumber, FormatByClientCode)
{
    // SRMC and the empty code give C…BI whether or not the slip is a package. JOR and ZANTIR give
    // PK for a package and B otherwise.
    struct Case { const char *client; bool package; std::int64_t n; const char *text; };
    const Case cases[] = {
        {"SRMC", false, 125, "C125BI"}, {"SRMC", true, 125, "C125BI"}, {"", false, 1, "C1BI"},
        {"JOR", true, 125, "PK125"},    {"JOR", false, 125, "B125"},   {"ZANTIR", true, 1, "PK1"}, {"ZANTIR", false, 1, "B1"},
        // Compared exactly: another letter case or a trailing blank is any other hospital.
        {"jor", true, 1, "C1BI"},       {"JOR ", false, 1, "C1BI"},    {"Zantir", false, 1, "C1BI"},
        // No padding, no separators.
        {"SRMC", false, 1000000, "C1000000BI"}, {"JOR", false, 1234567, "B1234567"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(core::ChargeSlipNumberText(c.n, c.package, QString::fromLatin1(c.client)), QString::fromLatin1(c.text))
            << c.client << ' ' << c.package << ' ' << c.n;
}

TEST_F(NumberSeries, FirstChargeSlipInsertsTheCounterRow)
{
    core::g().ClientName = QStringLiteral("JOR");
    // With no counter row, the first taking selects the table, inserts 1 and formats it as a JOR
    // package slip, PK1. The second taking steps the same row to 2, so package and ordinary slips
    // share one series.
    EXPECT_EQ(core::GetNextChargeSlipNumber(true), QStringLiteral("PK1"));
    EXPECT_EQ(log(), (QStringList{QStringLiteral("select * from BILLING..tbBillChargeSlip"),
                                  QStringLiteral("INSERT INTO BILLING..tbBillChargeSlip ( LastChargeSlipNumber ) Values ( 1 )")}));
    EXPECT_EQ(counterRows(), QStringLiteral("1"));
    EXPECT_EQ(core::GetNextChargeSlipNumber(false), QStringLiteral("B2"));
    EXPECT_EQ(counterRows(), QStringLiteral("2"));
}

TEST_F(NumberSeries, EmptyCounterRowIsUpdatedNotInserted)
{
    // A row whose counter is null is updated to 1 rather than joined by a new row, so counterRows
    // still shows a single row.
    db.run(QStringLiteral("INSERT INTO Billing.tbBillChargeSlip (LastChargeSlipNumber) VALUES (NULL)"));
    EXPECT_EQ(core::GetNextChargeSlipNumber(false), QStringLiteral("C1BI"));
    EXPECT_EQ(log().last(), QStringLiteral("UPDATE BILLING..tbBillChargeSlip SET LastChargeSlipNumber = 1 "));
    EXPECT_EQ(counterRows(), QStringLiteral("1"));
}

TEST_F(NumberSeries, LargeCounterIsWrittenPlain)
{
    // 999999 steps to 1000000, which is written out plainly in both the statement text and the
    // slip.
    db.run(QStringLiteral("INSERT INTO Billing.tbBillChargeSlip (LastChargeSlipNumber) VALUES (999999)"));
    EXPECT_EQ(core::GetNextChargeSlipNumber(false), QStringLiteral("C1000000BI"));
    EXPECT_EQ(log().last(), QStringLiteral("UPDATE BILLING..tbBillChargeSlip SET LastChargeSlipNumber = 1000000 "));
    EXPECT_EQ(counterRows(), QStringLiteral("1000000"));
}

TEST_F(NumberSeries, NumberTakenInsideARolledBackTransactionIsGivenAgain)
{
    // The caller's posting failed: its transaction takes the counter step back with it.
    db.run(QStringLiteral("INSERT INTO Billing.tbBillChargeSlip (LastChargeSlipNumber) VALUES (41)"));
    db::Connection &c = signedIn.connection();
    c.beginTrans();
    // Inside the caller's transaction, 41 steps to 42. The rollback undoes the step, so the next
    // taking hands out 42 again.
    EXPECT_EQ(core::GetNextChargeSlipNumber(false), QStringLiteral("C42BI"));
    c.rollbackTrans();
    EXPECT_EQ(core::GetNextChargeSlipNumber(false), QStringLiteral("C42BI"));
}

TEST_F(NumberSeries, TwoStationsTakingChargeSlipsAtOnceNeverShareANumber)
{
    constexpr int perStation = 40;
    auto station = [&](QVector<std::int64_t> &taken, QString &error) {
        try {
            // Each thread opens its own connection to the folder, as a separate station would.
            auto c = db::Connection::open(db::DatabaseSettings::embedded(db.folder()));
            for (int i = 0; i < perStation; ++i)
                taken << core::TakeChargeSlipCounter(*c);
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
    };
    QVector<std::int64_t> a, b;
    QString errorA, errorB;
    std::thread first(station, std::ref(a), std::ref(errorA));
    std::thread second(station, std::ref(b), std::ref(errorB));
    first.join();
    second.join();
    ASSERT_TRUE(errorA.isEmpty()) << errorA.toStdString();
    ASSERT_TRUE(errorB.isEmpty()) << errorB.toStdString();
    QSet<std::int64_t> all(a.begin(), a.end());
    all.unite(QSet<std::int64_t>(b.begin(), b.end()));
    // Each station takes 40, so there are 80 distinct numbers in all. The counter, which started
    // with no row, ends at 80.
    EXPECT_EQ(all.size(), 2 * perStation);
    EXPECT_EQ(counterRows(), QString::number(2 * perStation));
}

// One station of the test below, run as a process of its own: takes charge-slip and control
// numbers in turn, printing each ("C n" or "K n"), or "ERROR: ..." and fails.
TEST(NumberSeriesStation, DISABLED_TakesNumbers)
{
    // The DISABLED_ prefix keeps this test out of normal runs. The test below starts it in child
    // processes with --gtest_also_run_disabled_tests and passes the folder in
    // BILLING_TEST_NUMBER_FOLDER. The procedure registered next exists only inside this process.
    const QString folder = qEnvironmentVariable("BILLING_TEST_NUMBER_FOLDER");
    ASSERT_FALSE(folder.isEmpty());
    // A save that reads before it writes, as most saving procedures do.
    db::registerNativeProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Test_ReadThenWrite"), QString(),
                                [](db::EmbeddedBackend &b, const QVector<db::SqlValue> &) {
                                    b.run(QStringLiteral("SELECT count(*) FROM Billing.tbBillChargeSlip"), {});
                                    return b.run(QStringLiteral("UPDATE Billing.tbParsLastNumber SET ControlNum = ControlNum + 1"), {});
                                });
    try {
        auto c = db::Connection::open(db::DatabaseSettings::embedded(folder));
        // This is printed and flushed once the station is connected, so the parent knows it is
        // about to wait for the writer.
        std::printf("ready\n");
        std::fflush(stdout);
        for (int i = 0; i < 20; ++i) {
            std::printf("C %lld\n", static_cast<long long>(core::TakeChargeSlipCounter(*c)));
            // Each pass steps the control number twice, once here and once in
            // sp_Test_ReadThenWrite, and the parent's total depends on that.
            std::printf("K %.0f\n", core::TakeControlNumber(*c));
            // A save of its own, outside any transaction: the engine waits and runs it again when busy.
            c->execute(db::Statement("Billing..sp_Test_ReadThenWrite"));
        }
    } catch (const std::exception &e) {
        std::printf("ERROR: %s\n", e.what());
        FAIL() << e.what();
    }
}

TEST_F(NumberSeries, StationsInSeveralProcessesWaitForAWriterAndNeverShareANumber)
{
    // A writer holds the database while two other processes start taking numbers.
    auto writer = db::Connection::open(db::DatabaseSettings::embedded(db.folder()));
    // The open transaction with a write holds the database, so both stations must wait at their
    // first taking until the commit.
    writer->beginTrans();
    writer->execute(db::Statement("INSERT INTO Billing..tbParsLastNumber (ControlNum) VALUES (100)"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BILLING_TEST_NUMBER_FOLDER"), db.folder());
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int k = 0; k < 2; ++k) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=NumberSeriesStation.DISABLED_TakesNumbers")});
        ASSERT_TRUE(p->waitForStarted(10000));
        stations.push_back(std::move(p));
    }
    // Both are connected and about to wait for the writer; a moment later it commits.
    for (auto &p : stations) {
        // Output read while waiting for ready is kept on the process. readAllStandardOutput
        // consumes it, and any numbers printed along with it must still be parsed later.
        QByteArray seen;
        while (!seen.contains("ready\n") && p->state() == QProcess::Running && p->waitForReadyRead(10000))
            seen += p->readAllStandardOutput();
        ASSERT_TRUE(seen.contains("ready\n")) << seen.toStdString();
        p->setProperty("seen", seen);
    }
    // This gives both stations time to start waiting before the writer lets go.
    QThread::msleep(200);
    writer->commitTrans();

    QVector<qint64> slips;
    QVector<qint64> controls;
    for (auto &p : stations) {
        ASSERT_TRUE(p->waitForFinished(60000));
        const QByteArray out = p->property("seen").toByteArray() + p->readAllStandardOutput();
        EXPECT_FALSE(out.contains("ERROR")) << out.toStdString();
        EXPECT_FALSE(out.contains("locked")) << out.toStdString();
        EXPECT_EQ(p->exitCode(), 0) << out.toStdString();
        for (const QByteArray &line : out.split('\n')) {
            if (line.startsWith("C "))
                slips << line.mid(2).toLongLong();
            else if (line.startsWith("K "))
                controls << line.mid(2).toLongLong();
        }
    }
    // Two stations of 20 passes each give 40 slip numbers and 40 control numbers, each set all
    // distinct.
    EXPECT_EQ(slips.size(), 40);
    EXPECT_EQ(controls.size(), 40);
    EXPECT_EQ(QSet<qint64>(slips.begin(), slips.end()).size(), 40);
    EXPECT_EQ(QSet<qint64>(controls.begin(), controls.end()).size(), 40);
    EXPECT_EQ(counterRows(), QStringLiteral("40"));
    // Each control number came after the writer's 100, and every step of both stations counted.
    EXPECT_GT(*std::min_element(controls.begin(), controls.end()), 100);
    // 100 from the writer, plus 2 stations × 20 passes × 2 steps, gives 180.
    EXPECT_EQ(db->execute(db::Statement("SELECT ControlNum FROM Billing..tbParsLastNumber")).value(0).toLongLong(), 180);
}

TEST_F(NumberSeries, AWriterHoldingTheDatabaseTooLongGetsAClearRefusalAndNothingIsTaken)
{
    db.run(QStringLiteral("INSERT INTO Billing.tbBillChargeSlip (LastChargeSlipNumber) VALUES (7)"));
    auto writer = db::Connection::open(db::DatabaseSettings::embedded(db.folder()));
    writer->beginTrans();
    writer->execute(db::Statement("UPDATE Billing..tbBillChargeSlip SET LastChargeSlipNumber = 7"));
    db::Connection &c = signedIn.connection();
    // With a one-second timeout, each taking gives up while the writer still holds its
    // transaction.
    c.setCommandTimeout(1);
    for (const auto &take : std::vector<std::function<void()>>{[&] { core::TakeChargeSlipCounter(c); }, [&] { core::TakeControlNumber(c); },
                                                                [&] { c.execute(db::Statement("Billing..sp_BILLING_GetNewControlNum")); }}) {
        try {
            take();
            ADD_FAILURE() << "a number was taken while the database was held";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("The database is in use by another station"))) << e.description().toStdString();
            EXPECT_FALSE(e.description().contains(QStringLiteral("locked")));
        }
        // After each refusal, no transaction is left open on the connection.
        EXPECT_EQ(c.transactionDepth(), 0);
    }
    writer->rollbackTrans();
    c.setCommandTimeout(30);
    // After the writer rolls back, the counter still reads 7 and the next taking gives 8, so none
    // of the refused takings stepped it.
    EXPECT_EQ(core::TakeChargeSlipCounter(c), 8);
}

TEST_F(NumberSeries, TwoStationsTakingClearanceCertificateNumbersAtOnceNeverShareOne)
{
    db.run(QStringLiteral("DELETE FROM Billing.tbParsLastCertNum; INSERT INTO Billing.tbParsLastCertNum (CertNum) VALUES (10)"));
    const QString folder = db.folder();
    std::vector<std::int64_t> taken[2];
    std::vector<std::thread> stations;
    for (auto &numbers : taken)
        stations.emplace_back([&folder, &numbers] {
            // Each thread opens the folder on its own connection with the default open mode.
            db::Connection c(db::EmbeddedBackend::open(folder, {}));
            for (int i = 0; i < 25; ++i)
                numbers.push_back(core::TakeClearanceCertNumber(c));
        });
    for (auto &t : stations)
        t.join();
    std::set<std::int64_t> all(taken[0].begin(), taken[0].end());
    all.insert(taken[1].begin(), taken[1].end());
    EXPECT_EQ(all.size(), 50u);
    // Starting from 10, 50 takings give exactly 11 through 60, and the counter is left at 60.
    EXPECT_EQ(*all.begin(), 11);
    EXPECT_EQ(*all.rbegin(), 60);
    db::Recordset rs = db->execute(db::Statement("SELECT CertNum FROM Billing..tbParsLastCertNum"));
    EXPECT_EQ(rs.value(QStringLiteral("CertNum")).toLongLong(), 60);
}

TEST_F(NumberSeries, ClearanceCertificateCounterStartsOnFirstUse)
{
    db.run(QStringLiteral("DELETE FROM Billing.tbParsLastCertNum"));
    // With the row deleted, the first taking starts the counter at 1.
    EXPECT_EQ(core::TakeClearanceCertNumber(signedIn.connection()), 1);
    EXPECT_EQ(core::TakeClearanceCertNumber(signedIn.connection()), 2);
}

TEST_F(NumberSeries, ControlNumberAdvancesAndIsReadBack)
{
    db.run(QStringLiteral("INSERT INTO Billing.tbParsLastNumber (ControlNum) VALUES (2031)"));
    EXPECT_EQ(core::GetNewControlNumber(), 2032.0);
    // The procedure steps the counter, and a separate select reads the new value back.
    EXPECT_EQ(log(), (QStringList{QStringLiteral("Billing..sp_BILLING_GetNewControlNum"),
                                  QStringLiteral("Select ControlNum from Billing..tbParsLastNumber")}));
    EXPECT_EQ(core::GetNewControlNumber(), 2033.0);
}

TEST_F(NumberSeries, ControlNumberCounterStartsOnFirstUse)
{
    // Without a counter row every caller would get the same number; the first use starts the counter.
    EXPECT_EQ(core::GetNewControlNumber(), 1.0);
    EXPECT_EQ(core::GetNewControlNumber(), 2.0);
}

TEST_F(NumberSeries, ControlNumberThatCannotBeReadBackIsRefused)
{
    // A counter that vanishes between the step and the read gives no number rather than 0.
    db.run(QStringLiteral("INSERT INTO Billing.tbParsLastNumber (ControlNum) VALUES (7);"
                          "CREATE TRIGGER Billing.trLoseOnUpdate AFTER UPDATE ON tbParsLastNumber BEGIN DELETE FROM tbParsLastNumber; END;"
                          "CREATE TRIGGER Billing.trLoseOnInsert AFTER INSERT ON tbParsLastNumber BEGIN DELETE FROM tbParsLastNumber; END;"));
    // Both triggers delete the counter row after any update or insert. The read-back therefore
    // finds nothing, whether the taking steps the existing row or starts a new one.
    EXPECT_THROW(core::GetNewControlNumber(), db::DbError);
    // The failed taking left the counter as it was.
    db::Recordset rs = db->execute(db::Statement("SELECT ControlNum FROM Billing..tbParsLastNumber"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(QStringLiteral("ControlNum")).toInt(), 7);
}

} // namespace
