/*
 * Tests the login log in Billing..tbBilling_UserLogin. OpenLoginLog starts a row through
 * SP_Billing_UserLogin, and clsPatients::Update_LogFile appends remarks to the employee's open
 * row. CloseLoginLog adds "Exit program;" and closes the row through SP_Billing_UserLogin_Update.
 * The checks read the connection's statement log to see the text that was sent, and read rows back
 * to see what was stored.
 */
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/DemoSession.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

using testing_support::DemoSession;

namespace {

// Returns the accumulated remarks of the row with the given log sequence.
QString remarksOf(db::Connection &c, int sequence)
{
    return c.execute(db::Statement("select Remarks from Billing..tbBilling_UserLogin where logsequence = ?").num(sequence)).text("Remarks");
}

int count(db::Connection &c, const char *sql) { return c.execute(db::Statement(sql)).value(0).toInt(); }

} // namespace

TEST(LoginLog, FirstLoginWritesAnEmptySequenceAndRemarksAccumulateUntilTheRowCloses)
{
    DemoSession s(QStringLiteral("clerk"));
    auto &c = s.connection();
    // The table is emptied so numbering starts from nothing. With no rows, GetNextLogSequence
    // gives an invalid value and the first row is numbered 1.
    c.execute(db::Statement("DELETE FROM Billing..tbBilling_UserLogin"));
    EXPECT_FALSE(core::GetNextLogSequence(c).isValid());

    c.setStatementLog(true);
    core::OpenLoginLog(c, QStringLiteral("E1002"), QStringLiteral("LogIn (BILLING):"), QStringLiteral("12/12/2026 6:05:09 PM"));
    // The sequence argument is sent empty, yet the stored row gets logsequence 1 and the next
    // sequence reads 2.
    EXPECT_TRUE(c.statementLog().contains(
        QStringLiteral("Billing..SP_Billing_UserLogin '','E1002', 'LogIn (BILLING):', '12/12/2026 6:05:09 PM', ''")));
    auto row = c.execute(db::Statement("select logsequence, LoginDate, LogOutDate from Billing..tbBilling_UserLogin"));
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.value("logsequence").toInt(), 1);
    // The login text is month first with a 12-hour clock, so 12/12/2026 6:05:09 PM is stored as
    // 18:05:09 on 12 December.
    EXPECT_EQ(row.value("LoginDate").toDateTime(), QDateTime(QDate(2026, 12, 12), QTime(18, 5, 9)));
    EXPECT_TRUE(row.isNull("LogOutDate"));
    EXPECT_EQ(core::GetNextLogSequence(c).toInt(), 2);

    c.clearStatementLog();
    core::CloseLoginLog(c, QStringLiteral("E1002"));
    EXPECT_EQ(c.statementLog().last(), QStringLiteral("Billing..SP_Billing_UserLogin_Update 'E1002'"));
    EXPECT_EQ(remarksOf(c, 1), QStringLiteral("LogIn (BILLING):Exit program;"));
    EXPECT_EQ(count(c, "select count(*) from Billing..tbBilling_UserLogin where LogOutDate is null"), 0);

    // After the close there is no open row: the remark goes nowhere and the update gets empty text.
    c.clearStatementLog();
    core::clsPatients(c).Update_LogFile(QStringLiteral("E1002"), QStringLiteral("Click SOA;"));
    EXPECT_EQ(c.statementLog().last(), QStringLiteral("Billing..sp_Billing_UpdateLogRemarks 'E1002', ''"));
    EXPECT_EQ(remarksOf(c, 1), QStringLiteral("LogIn (BILLING):Exit program;"));
}

TEST(LoginLog, AnOlderRowLeftOpenByACrashIsLeftAlone)
{
    DemoSession s(QStringLiteral("clerk"));
    auto &c = s.connection();
    c.execute(db::Statement("DELETE FROM Billing..tbBilling_UserLogin"));
    core::OpenLoginLog(c, QStringLiteral("E1002"), QStringLiteral("LogIn (BILLING):"), QStringLiteral("12/11/2026 8:00:00 AM"));
    // Two logins by the same employee with no close between them leave two open rows. The remark
    // and the close both go to the newer row, and the older one keeps only its LogIn text and a
    // null LogOutDate.
    core::OpenLoginLog(c, QStringLiteral("E1002"), QStringLiteral("LogIn (BILLING):"), QStringLiteral("12/12/2026 8:00:00 AM"));
    core::clsPatients(c).Update_LogFile(QStringLiteral("E1002"), QStringLiteral("Print SOA;"));
    core::CloseLoginLog(c, QStringLiteral("E1002"));
    EXPECT_EQ(remarksOf(c, 1), QStringLiteral("LogIn (BILLING):"));
    EXPECT_EQ(remarksOf(c, 2), QStringLiteral("LogIn (BILLING):Print SOA;Exit program;"));
    EXPECT_EQ(count(c, "select count(*) from Billing..tbBilling_UserLogin where LogOutDate is null and logsequence = 1"), 1);
}

TEST(LoginLog, StationsStartingTogetherNeverShareASequenceNumber)
{
    DemoSession s(QStringLiteral("clerk"));
    s.connection().execute(db::Statement("DELETE FROM Billing..tbBilling_UserLogin"));
    const QString folder = s.folder();
    constexpr int stations = 6;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    std::mutex mutex;
    std::vector<std::string> messages;
    for (int i = 0; i < stations; ++i) {
        // Each thread opens its own connection on the session's folder, as a separate station
        // would, and logs in under its own employee code E0 to E5.
        threads.emplace_back([&, i] {
            try {
                db::Connection c(db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist));
                core::OpenLoginLog(c, QStringLiteral("E%1").arg(i), QStringLiteral("LogIn (BILLING):"), QStringLiteral("12/12/2026 8:00:00 AM"));
            } catch (const std::exception &e) {
                // Every thread may fail at once, so failures is atomic and messages is written
                // only under the mutex.
                ++failures;
                std::lock_guard<std::mutex> lock(mutex);
                messages.push_back(e.what());
            }
        });
    }
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(failures, 0) << (messages.empty() ? std::string() : messages.front());
    // n counts the rows and d counts the distinct sequence numbers. Both equal to six means every
    // login got a row and no two rows share a number.
    auto rs = s.connection().execute(db::Statement("select count(*) as n, count(distinct logsequence) as d from Billing..tbBilling_UserLogin"));
    EXPECT_EQ(rs.value("n").toInt(), stations);
    EXPECT_EQ(rs.value("d").toInt(), stations);
}

// A long day: every remark of the login is kept, the last one ("Exit program;") too, however long the
// text grows.
TEST(LoginLog, ALongDaysRemarksAreKeptWhole)
{
    DemoSession s(QStringLiteral("clerk"));
    auto &c = s.connection();
    core::OpenLoginLog(c, QStringLiteral("E1002"), QStringLiteral("LogIn (BILLING):"), QStringLiteral("03/15/2026 7:00:00 AM"));
    // The sequence just used is one less than the next sequence.
    const int sequence = core::GetNextLogSequence(c).toInt() - 1;
    QString expected = QStringLiteral("LogIn (BILLING):");
    core::clsPatients patients(c);
    for (int opening = 0; opening < 700; ++opening) {
        const QString remark = QStringLiteral("Open Patient Info 260304;Close Patient Info 260304;");
        patients.Update_LogFile(QStringLiteral("E1002"), remark);
        expected += remark;
    }
    core::CloseLoginLog(c, QStringLiteral("E1002"));
    expected += QStringLiteral("Exit program;");
    // 700 pairs of 51 characters, plus 16 for the login text and 13 for "Exit program;", give
    // 35729 characters. That is above this bound, so the comparison below really covers a long
    // text.
    ASSERT_GT(expected.size(), 32767);
    const QString kept = remarksOf(c, sequence);
    EXPECT_EQ(kept.size(), expected.size());
    EXPECT_EQ(kept, expected);
}
