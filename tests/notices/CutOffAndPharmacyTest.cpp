/*
 * Tests two notice windows under the admin session. The first is the cut-off time editor: it reads
 * tbHospitalInfo.CutOffClearanceTime into a date-time box, and on Save updates that value and
 * appends a tbBillClearanceLog row, writing both or neither. The second is the pharmacy notice
 * list, a grid that a timer reloads. Helpers read the log rows and the stored time back through
 * the connection, and the last test opens both windows through core::openDialog.
 */
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "grid/FlexGrid.h"
#include "notices/NoticeWindows.h"
#include "notices/frmClearanceTime.h"
#include "notices/frmNoticePharmacy.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/Clerk.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QDateTimeEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using testing_support::DemoSession;
using testing_support::ScriptedPrompter;

namespace {

class NoticeDialogs : public ::testing::Test {
protected:
    // Statements are logged so the cut-off tests can match the literal update and insert.
    NoticeDialogs() { session.connection().setStatementLog(true); }

    void runRaw(const QString &script) { static_cast<db::EmbeddedBackend &>(session.connection().backend()).run(script, {}); }
    db::Recordset query(const char *sql) { return session.connection().execute(db::Statement(sql)); }
    QStringList logRows()
    {
        QStringList out;
        // Each log row becomes "cut-off/user" in LogID order, for example "2026-03-10
        // 18:15:05/E1001", so two saves give two equal entries.
        for (db::Recordset rs = query("select Transdate, CutOffTime, UserID from Billing..tbBillClearanceLog order by LogID"); !rs.eof();
             rs.moveNext())
            out << rs.value(QStringLiteral("CutOffTime")).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('/')
                    + rs.value(QStringLiteral("UserID")).toString();
        return out;
    }
    QDateTime storedTime()
    {
        return query("Select CutOffClearanceTime from Patient_Data..tbHospitalInfo").value(QStringLiteral("CutOffClearanceTime")).toDateTime();
    }

    DemoSession session{QStringLiteral("admin")};
    ScriptedPrompter prompter;
};

TEST_F(NoticeDialogs, CutOffTimeLoadsSavesAndLogsEachChange)
{
    // A known cut-off is preset and the log emptied, so the counts below start at zero.
    runRaw(QStringLiteral("UPDATE Patient_Data.tbHospitalInfo SET CutOffClearanceTime = '2026-03-10 17:30:00';"
                          "DELETE FROM Billing.tbBillClearanceLog;"));
    notices::frmClearanceTime w;
    // The window loads the stored value when it is constructed.
    EXPECT_EQ(w.dtpTime()->dateTime(), QDateTime(QDate(2026, 3, 10), QTime(17, 30)));

    // The clerk changes the time of day; the date part stays.
    w.dtpTime()->setTime(QTime(18, 15, 5));
    // Set two seconds back, so the first log stamp must fall no earlier than just before the
    // saves.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    w.show();
    w.cmdSave()->click();
    // Saving twice writes twice, giving two messages, two updates and two log rows, and the window
    // stays open.
    w.cmdSave()->click();
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Clearance Cut-Off time has been successfully updated."));
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("MESSAGE"));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Information);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(storedTime(), QDateTime(QDate(2026, 3, 10), QTime(18, 15, 5)));
    EXPECT_EQ(logRows(), QStringList(2, QStringLiteral("2026-03-10 18:15:05/E1001")));
    // Stamped by the database's clock, as the statement says.
    const QStringList &log = session.connection().statementLog();
    EXPECT_EQ(log.filter(QStringLiteral("Update Patient_Data..tbHospitalInfo set CutOffClearanceTime = '2026-03-10 18:15:05'")).size(), 2);
    // The log insert stamps Transdate with GetDate() and passes the cut-off and the user as texts.
    EXPECT_EQ(log.filter(QStringLiteral("values(GetDate(), '2026-03-10 18:15:05','E1001')")).size(), 2);
    db::Recordset stamps = query("select min(Transdate) as First from Billing..tbBillClearanceLog");
    EXPECT_GE(stamps.value(QStringLiteral("First")).toDateTime(), before);
}

TEST_F(NoticeDialogs, CutOffTimeWithoutAStoredValueOrSettingsRow)
{
    runRaw(QStringLiteral("UPDATE Patient_Data.tbHospitalInfo SET CutOffClearanceTime = NULL; DELETE FROM Billing.tbBillClearanceLog;"));
    {
        // No time stored yet: midnight of today.
        notices::frmClearanceTime w;
        // A null stored time loads as midnight today. The block destroys this window before the
        // settings row is deleted.
        EXPECT_EQ(w.dtpTime()->dateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    }
    // No settings row: nothing to update, the log row still written.
    runRaw(QStringLiteral("DELETE FROM Patient_Data.tbHospitalInfo;"));
    // With no tbHospitalInfo row, the update touches nothing, yet the success message shows and
    // one log row is written.
    notices::frmClearanceTime w;
    w.dtpTime()->setTime(QTime(16, 0));
    w.cmdSave()->click();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Clearance Cut-Off time has been successfully updated."));
    EXPECT_TRUE(query("select * from Patient_Data..tbHospitalInfo").eof());
    EXPECT_EQ(logRows().size(), 1);
}

TEST_F(NoticeDialogs, CutOffTimeAndItsLogRowAreWrittenTogetherOrNotAtAll)
{
    // The trigger refuses the log insert, which comes after the update, so the stored time must
    // stay at 17:30.
    runRaw(QStringLiteral("UPDATE Patient_Data.tbHospitalInfo SET CutOffClearanceTime = '2026-03-10 17:30:00';"
                          "DELETE FROM Billing.tbBillClearanceLog;"
                          "CREATE TRIGGER Billing.trNoLog BEFORE INSERT ON tbBillClearanceLog BEGIN SELECT RAISE(ABORT, 'log full'); END;"));
    notices::frmClearanceTime w;
    w.dtpTime()->setTime(QTime(6, 0));
    w.cmdSave()->click();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("An error occurred while updating the time. Please try again."));
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("MESSAGE"));
    EXPECT_EQ(storedTime(), QDateTime(QDate(2026, 3, 10), QTime(17, 30)));
    EXPECT_TRUE(logRows().isEmpty());
    // No transaction is left open and the wait cursor is restored after the failure.
    EXPECT_EQ(session.connection().transactionDepth(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(NoticeDialogs, PharmacyNoticesAsTheyCome)
{
    notices::frmNoticePharmacy w;
    ui::FlexGrid *g = w.grdDispWindow();
    // Row 0 is the header, so five rows mean four notices.
    EXPECT_EQ(g->Rows(), 5);  // the demo's four admissions with pending pharmacy requests
    const QStringList headers = {QStringLiteral("Adm. No."), QStringLiteral("Patient Name"), QStringLiteral("Station"),
                                 QStringLiteral("Requests"), QStringLiteral("Amount")};
    for (int c = 1; c < g->Cols(); ++c) {
        // Columns from 1 on carry the five headers. value() returns an empty text past the end of
        // the list, so any further column must have an empty header.
        EXPECT_EQ(g->TextMatrix(0, c), headers.value(c - 1)) << c;
        EXPECT_TRUE(g->CellFontBold(0, c)) << c;
    }
    // Only the first four column widths are fixed.
    const int widths[] = {200, 2000, 3000, 2000};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(g->ColWidth(c), widths[c]) << c;
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("260301"));
    EXPECT_EQ(g->TextMatrix(1, 4), QStringLiteral("1"));

    // The list reads itself again one interval after opening; a failing reload keeps the rows quietly.
    runRaw(QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'X' WHERE IDNum = '260301';"));
    // A 1 ms interval makes the next reload come at once.
    w.Timer1()->setInterval(1);
    ASSERT_TRUE(testing_support::ticked(w.Timer1()));
    EXPECT_EQ(g->Rows(), 4);
    // A default clsCurrentUser makes the reload fail. The session user is put back before nobody
    // goes out of scope, so g() never holds a pointer to it.
    companions::clsCurrentUser nobody;
    core::g().CurrentUser = &nobody;
    ASSERT_TRUE(testing_support::ticked(w.Timer1()));
    core::g().CurrentUser = &session.user;
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_TRUE(prompter.messages.isEmpty());

    // No pending notice: nothing selected.
    runRaw(QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'X';"));
    ASSERT_TRUE(testing_support::ticked(w.Timer1()));
    EXPECT_EQ(g->Rows(), 1);
    // With only the header left, no cell is selected.
    EXPECT_TRUE(g->selectedItems().isEmpty());
    // The timer is stopped so no reload runs during the key and button checks.
    w.Timer1()->stop();

    // Escape and Close close it.
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    w.show();
    w.cmdCancel()->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(NoticeDialogs, TheMenuAndTheNoticeButtonOpenTheRealWindows)
{
    notices::registerWindows();
    QStringList seen;
    // The handlers are used in the order given, one per dialog opened. The first sees the cut-off
    // window; the second sees the pharmacy list with its grid already filled (5 rows).
    prompter.onDialog([&](QDialog &d) {
        seen << d.objectName();
        return int(QDialog::Rejected);
    });
    prompter.onDialog([&](QDialog &d) {
        seen << d.objectName() + QLatin1Char('/') + QString::number(qobject_cast<notices::frmNoticePharmacy *>(&d)->grdDispWindow()->Rows());
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(core::openDialog(QStringLiteral("frmClearanceTime")).opened);
    EXPECT_TRUE(core::openDialog(QStringLiteral("frmNoticePharmacy")).opened);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("frmClearanceTime"), QStringLiteral("frmNoticePharmacy/5")}));
    // Undoes the registration of the five notice windows.
    for (const char *n : {"frmCommunication", "frmClearNotices", "frmDischargeNoticeStatus", "frmClearanceTime", "frmNoticePharmacy"})
        core::unregisterDialog(QString::fromLatin1(n));
}

} // namespace
