#include "AccountsFixture.h"

#include <QProcess>
#include <QThread>

#include <thread>

#include <sqlite3.h>

namespace accounts_tests {
namespace {

// What two stations send at the same moment, in the order they start.
struct Race {
    const char *name;
    const char *first;
    const char *second;
    enum Outcome { BothSaved, OneRefused } outcome;
};

const char *const kIntoFirst = "Billing..sp_BILLING_Consolidate '260301', '260411B','100201', '1250.71', 'E1001'";
const char *const kSameVisitIntoSecond = "Billing..sp_BILLING_Consolidate '260399', '260411B','100201', '1250.71', 'E1002'";
const char *const kOtherVisitIntoSecond = "Billing..sp_BILLING_Consolidate '260399', '260497B','100201', '150', 'E1002'";

const Race kRaces[] = {
    {"SameVisitTwoAdmissions", kIntoFirst, kSameVisitIntoSecond, Race::OneRefused},
    {"SameVisitTwoAdmissionsOtherOrder", kSameVisitIntoSecond, kIntoFirst, Race::OneRefused},
    {"TwoVisitsTwoAdmissions", kIntoFirst, kOtherVisitIntoSecond, Race::BothSaved},
    {"TwoVisitsTwoAdmissionsOtherOrder", kOtherVisitIntoSecond, kIntoFirst, Race::BothSaved},
};

class OtherStation : public AccountsTest {
protected:
    OtherStation()
    {
        // A second admission and a second visit of the same patient, the visit with one charge.
        query("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate) VALUES ('260399', '100201', '2026-03-19 08:00:00')");
        query("INSERT INTO Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate, AccountNum) VALUES ('260497B', '100201', '2026-03-17 08:00:00', '')");
        query("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, ItemID, Description, Amount, DrCr, Lgrp, TransDate) "
              "VALUES ('O', '260497B', '100201', 'LB', 'LB002', 'URINALYSIS', 150, 'D', 'H', '2026-03-17 09:00:00')");
    }

    struct Finished {
        int code;
        QString output;
    };
    std::unique_ptr<QProcess> start(const char *statement)
    {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(BILLING_DB_TOOL), {QStringLiteral("exec"), session.folder(), QString::fromLatin1(statement)});
        EXPECT_TRUE(p->waitForStarted(30000));
        return p;
    }
    static Finished finish(QProcess &p)
    {
        p.waitForFinished(120000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed()};
    }

    db::Money total()
    {
        return db::Money::fromVariant(query("SELECT isnull(sum(Balance), 0) AS Total FROM Billing..vwBillBalance "
                                            "WHERE IDNum IN ('260301', '260399', '260411B', '260497B')")
                                          .value(QStringLiteral("Total")));
    }
    QString consolidatedInto(const char *visit)
    {
        return value(QStringLiteral("SELECT isnull(AdmNum, '') FROM Patient_Data..tbOutPatient WHERE IDNum = '%1'").arg(QLatin1String(visit)));
    }
    // The visit's lines: on the visit, or all of them on the admission it went into, recorded as moved.
    void expectWhole(const char *visit, int lineCount)
    {
        const QString into = consolidatedInto(visit);
        const QString on = into.isEmpty() ? QString::fromLatin1(visit) : into;
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Billing..tbBillConsolidationLine WHERE OPDNum = '%1'").arg(QLatin1String(visit))),
                  QString::number(into.isEmpty() ? 0 : lineCount))
            << visit;
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Billing..tbBillDailyBill WHERE IDNum = '%1'").arg(QLatin1String(visit))),
                  QString::number(into.isEmpty() ? lineCount : 0))
            << visit;
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Billing..tbBillConsolidation WHERE OPDNum = '%1' AND AdmNum = '%2'")
                            .arg(QLatin1String(visit), on)),
                  into.isEmpty() ? "0" : "1")
            << visit;
    }
};

class TwoStations : public OtherStation, public ::testing::WithParamInterface<Race> {};

// Both stations start while a third holds the ledger's file for a moment, so that both read what
// they check before either writes: the one that waits must not hold a lock the other needs.
TEST_P(TwoStations, EachWaitsItsTurnThenIsSavedOrRefusedNothingLost)
{
    const Race race = GetParam();
    const db::Money before = total();
    const int visitLines = value("SELECT count(*) FROM Billing..tbBillDailyBill WHERE IDNum = '260411B'").toInt();
    ASSERT_GT(visitLines, 0);

    sqlite3 *third = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QDir(session.folder()).filePath(QStringLiteral("Billing.sqlite")).toUtf8().constData(), &third,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    sqlite3_busy_timeout(third, 30000);
    ASSERT_EQ(sqlite3_exec(third, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto first = start(race.first);
    auto second = start(race.second);
    QThread::msleep(1500);
    EXPECT_EQ(sqlite3_exec(third, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(third);
    const Finished a = finish(*first);
    const Finished b = finish(*second);

    for (const Finished &f : {a, b})
        EXPECT_FALSE(f.output.contains(QLatin1String("busy"))) << f.output.toStdString();
    if (race.outcome == Race::BothSaved) {
        EXPECT_EQ(a.code, 0) << a.output.toStdString();
        EXPECT_EQ(b.code, 0) << b.output.toStdString();
    } else {
        EXPECT_EQ((a.code == 0) + (b.code == 0), 1) << a.output.toStdString() << " / " << b.output.toStdString();
        const Finished &refused = a.code == 0 ? b : a;
        EXPECT_TRUE(refused.output.contains(QLatin1String("was already consolidated into admission"))) << refused.output.toStdString();
    }

    // Nothing lost: the stays together owe what they owed, and each visit's lines are whole.
    EXPECT_EQ(total(), before);
    expectWhole("260411B", visitLines);
    expectWhole("260497B", 1);
    if (race.outcome == Race::BothSaved) {
        EXPECT_EQ(consolidatedInto("260411B"), "260301");
        EXPECT_EQ(consolidatedInto("260497B"), "260399");
    }
    EXPECT_EQ(static_cast<db::EmbeddedBackend &>(c().backend()).run(QStringLiteral("PRAGMA Billing.integrity_check"), {}).value(0).toString(),
              "ok");
}

// A consolidation at another station beside a closing at this one, made as the program makes its
// changes: one transaction that takes the write lock first and writes the ledger (a last charge) and
// the admission. Either order: the closing is saved, and the consolidation saved or refused (a closed
// bill may refuse it), never lost to a wait.
struct ClosingOrder {
    const char *name;
    bool closingFirst;
};
class BesideAClosing : public OtherStation, public ::testing::WithParamInterface<ClosingOrder> {};

TEST_P(BesideAClosing, TheClosingIsSavedAndTheConsolidationSavedOrRefused)
{
    const bool closingFirst = GetParam().closingFirst;
    const db::Money before = total();
    const int visitLines = value("SELECT count(*) FROM Billing..tbBillDailyBill WHERE IDNum = '260411B'").toInt();
    const auto close = [&] {
        c().beginTrans();
        query("BILLING..sp_PARS_SaveCharges  'I', '260301' ,  '100201', 'X1', 'LB' ,  'LB002', '1', 150,  'E1002', '',  'D', ''");
        query("BILLING..sp_billing_discharge_Inpatient '260301', 'E1002'");
    };

    std::unique_ptr<QProcess> other;
    if (closingFirst) {
        close();
        other = start(kIntoFirst);
        QThread::msleep(1500);
        c().commitTrans();
    } else {
        // The other station has read what it checks and waits for the ledger's file, which a third
        // holds for a moment.
        sqlite3 *third = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QDir(session.folder()).filePath(QStringLiteral("Billing.sqlite")).toUtf8().constData(), &third,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlite3_busy_timeout(third, 30000);
        ASSERT_EQ(sqlite3_exec(third, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        other = start(kIntoFirst);
        QThread::msleep(1000);
        std::thread release([third] {
            QThread::msleep(500);
            sqlite3_exec(third, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close_v2(third);
        });
        try {
            close();
            c().commitTrans();
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
            c().rollbackTrans();
        }
        release.join();
    }
    const Finished consolidation = finish(*other);

    EXPECT_FALSE(consolidation.output.contains(QLatin1String("busy"))) << consolidation.output.toStdString();
    EXPECT_NE(value("SELECT isnull(BillingDate, '') FROM Patient_Data..tbPatient WHERE IDNum = '260301'"), "");
    EXPECT_EQ(consolidatedInto("260411B"), consolidation.code == 0 ? "260301" : "") << consolidation.output.toStdString();
    EXPECT_EQ(total(), before + db::Money::fromInt(150));
    expectWhole("260411B", visitLines);
}

const ClosingOrder kClosingOrders[] = {{"ClosingFirst", true}, {"ConsolidationFirst", false}};
INSTANTIATE_TEST_SUITE_P(Consolidation, BesideAClosing, ::testing::ValuesIn(kClosingOrders),
                         [](const ::testing::TestParamInfo<ClosingOrder> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Consolidation, TwoStations, ::testing::ValuesIn(kRaces),
                         [](const ::testing::TestParamInfo<Race> &info) { return std::string(info.param.name); });

} // namespace
} // namespace accounts_tests
