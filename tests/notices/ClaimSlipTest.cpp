/*
 * Exercises the claim-slip window as the in-patient billing screen opens it. Ticking the screen's
 * box passes the admission, patient name and room to core::openDialog. Each test then reads the
 * slip's boxes and labels by object name, clicks Save or Close, and checks the prompter's
 * messages, the logged statements and the stored tbBillClaimSlip row. The fixture registers the
 * notice windows and this screen before each test, and on teardown deletes any slip still open and
 * unregisters both. A closed slip can still be found until deferred deletes are flushed, so tests
 * call closeDeferred before asserting that it is gone.
 */
#include "core/BillingScreens.h"
#include "core/Dialogs.h"
#include "notices/NoticeWindows.h"
#include "notices/frmBillClaimSlip.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using notices::frmBillClaimSlip;
using testing_support::DemoSession;
using testing_support::ScriptedPrompter;

namespace {

// The in-patient screen as the slip sees it: its "Send Claim Slip Notice" box, which opens the slip
// for the admission on screen when ticked.
class ClaimSlipScreen : public core::BillingScreen {
public:
    // The toggled handler reads idNum, name and room when it runs, not when it is connected. Only
    // a tick opens the slip; unticking is left to the slip, as the tests check.
    ClaimSlipScreen()
    {
        box = new QCheckBox(QStringLiteral("Send Claim Slip Notice"), &widget);
        box->setObjectName(QStringLiteral("chkClaimBillSlip"));
        // toggled fires only on a change, so ticking a box that is already ticked opens nothing; a
        // second admission needs the box unticked first.
        QObject::connect(box, &QCheckBox::toggled, [this](bool on) {
            if (on)
                core::openDialog(QStringLiteral("frmBillClaimSlip"),
                                 {{QStringLiteral("IDNum"), idNum}, {QStringLiteral("PatientName"), name}, {QStringLiteral("RoomNo"), room}},
                                 core::OpenMode::Modeless);
        });
    }
    QWidget *window() override { return &widget; }
    // These overrides do nothing, so the box and the three texts are this screen's only state.
    void setAdmissionNumber(const QString &) override {}
    void setHospNum(const QString &) override {}
    void selectFirstTab() override {}
    void showModeless() override {}
    bool unload() override { return true; }

    // The fields are set before setChecked because the handler runs inside that call and reads
    // them at once.
    void tick(const QString &admission, const QString &patient, const QString &roomNo)
    {
        idNum = admission;
        name = patient;
        room = roomNo;
        box->setChecked(true);
    }

    QWidget widget;
    QCheckBox *box;
    QString idNum, name, room;
};

class ClaimSlip : public ::testing::Test {
protected:
    ClaimSlip()
    {
        // The statement log lets tests match the exact procedure call the slip sends.
        session.connection().setStatementLog(true);
        notices::registerWindows();
        core::registerBillingScreen(core::ScreenKind::InPatient, [] { return std::make_unique<ClaimSlipScreen>(); });
        // The cast holds because the factory registered on the line above builds a
        // ClaimSlipScreen.
        screen = static_cast<ClaimSlipScreen *>(core::newBillingScreen(core::ScreenKind::InPatient));
    }
    ~ClaimSlip() override
    {
        // Deleting a slip left open makes the next test's tick build a new window instead of
        // finding this one.
        if (QWidget *w = core::openWindow(QStringLiteral("frmBillClaimSlip")))
            delete w;
        core::forgetBillingScreen(core::ScreenKind::InPatient);
        core::unregisterDialog(QStringLiteral("frmBillClaimSlip"));
    }

    // Looked up afresh on each call, so it yields null once the slip has been deleted or when none
    // is open.
    frmBillClaimSlip *slip() { return qobject_cast<frmBillClaimSlip *>(core::openWindow(QStringLiteral("frmBillClaimSlip"))); }
    // These helpers dereference findChild without a check, so a misspelt object name crashes the
    // test rather than failing an expectation.
    QString text(const char *name) { return slip()->findChild<QLineEdit *>(QString::fromLatin1(name))->text(); }
    QString label(const char *name) { return slip()->findChild<QLabel *>(QString::fromLatin1(name))->text(); }
    QLineEdit *edit(const char *name) { return slip()->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    // Flushes pending deleteLater calls for every object; only then does a closed slip disappear
    // from openWindow.
    void closeDeferred() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    db::Recordset stored(const char *idNum)
    {
        return session.connection().execute(db::Statement("select * from Billing..tbBillClaimSlip where IDNum = ?").arg(idNum));
    }
    // Runs a script straight on the embedded backend, past the statement layer, to reshape demo
    // rows or add triggers. Its table names use one dot, where statements through the connection
    // use two.
    void runRaw(const QString &script) { static_cast<db::EmbeddedBackend &>(session.connection().backend()).run(script, {}); }

    // The "clerk" login appears in the statements and stored rows as employee 'E1002'.
    DemoSession session{QStringLiteral("clerk")};
    ScriptedPrompter prompter;
    ClaimSlipScreen *screen = nullptr;
};

TEST_F(ClaimSlip, ANewSlipIsDatedTodaySavedWithEmptyBoxesAndUnticksTheScreen)
{
    screen->tick(QStringLiteral("260301"), QStringLiteral("JUAN DELA CRUZ"), QStringLiteral("101"));
    ASSERT_TRUE(slip());
    EXPECT_EQ(text("txtPatientName"), QStringLiteral("JUAN DELA CRUZ"));
    EXPECT_EQ(text("txtRoomNo"), QStringLiteral("101"));
    // The date defaults to today as month/day/year without leading zeros, while the other boxes
    // and the three labels start empty.
    EXPECT_EQ(text("txtCallReceivedDate"), QDate::currentDate().toString(QStringLiteral("M/d/yyyy")));
    for (const char *empty : {"txtCallReceivedTime", "txtWindow", "txtPickupTime", "txtRoomTime"})
        EXPECT_EQ(text(empty), QString()) << empty;
    for (const char *empty : {"lblStatus", "lblBillingClerk", "lblDateSent"})
        EXPECT_EQ(label(empty), QString()) << empty;
    EXPECT_EQ(edit("txtCallReceivedTime")->maxLength(), 30);
    EXPECT_EQ(edit("txtRoomTime")->maxLength(), 30);

    // Clearing the date shows that an empty box is sent as an empty text, not replaced by today's
    // date.
    edit("txtCallReceivedDate")->clear();
    slip()->findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    // The call lists the admission, then the clerk, then the five box values in order, all empty
    // here.
    EXPECT_TRUE(session.connection().statementLog().contains(
        QStringLiteral("sp_Bill_InsertBillClaimSlip '260301', 'E1002', '', '', '', '', ''")));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Bill Claim Slip has been successfully saved!"));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Information);
    // A successful save unticks the screen's box and closes the slip.
    EXPECT_FALSE(screen->box->isChecked());
    closeDeferred();
    EXPECT_FALSE(slip());
    const db::Recordset row = stored("260301");
    ASSERT_FALSE(row.eof());
    // Status, clerk and transaction date are filled in the stored row, although the statement
    // passed no status or date.
    EXPECT_EQ(row.text(QStringLiteral("Status")), QStringLiteral("S"));
    EXPECT_EQ(row.text(QStringLiteral("BillingClerk")), QStringLiteral("E1002"));
    EXPECT_FALSE(row.isNull(QStringLiteral("TransDate")));
}

TEST_F(ClaimSlip, AStoredSlipShowsItsValuesAndATypedApostropheIsKept)
{
    // Nulling three stored columns of 260316 shows that a null loads as an empty box or label.
    runRaw(QStringLiteral("UPDATE Billing.tbBillClaimSlip SET Window = NULL, RoomTime = NULL, Status = NULL WHERE IDNum = '260316';"));
    screen->tick(QStringLiteral("260316"), QStringLiteral("ANA B REYES"), QStringLiteral("108"));
    ASSERT_TRUE(slip());
    EXPECT_EQ(text("txtCallReceivedTime"), QStringLiteral("10:30 AM"));
    // A stored date is shown as stored, with leading zeros, unlike the default for a new slip.
    EXPECT_EQ(text("txtCallReceivedDate"), QStringLiteral("03/15/2026"));
    EXPECT_EQ(text("txtPickupTime"), QStringLiteral("1:00 PM"));
    EXPECT_EQ(text("txtWindow"), QString());
    EXPECT_EQ(text("txtRoomTime"), QString());
    EXPECT_EQ(label("lblStatus"), QString());
    EXPECT_EQ(label("lblBillingClerk"), QStringLiteral("E1002"));
    EXPECT_EQ(label("lblDateSent"), QStringLiteral("3/15/2026 7:00:00 AM"));

    // Enter moves on in tab order.
    slip()->activateWindow();
    // Key clicks reach the focused box only once the slip is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(slip()));
    edit("txtCallReceivedDate")->setFocus();
    QTest::keyClick(edit("txtCallReceivedDate"), Qt::Key_Return);
    EXPECT_TRUE(edit("txtWindow")->hasFocus());
    QTest::keyClicks(edit("txtWindow"), QStringLiteral("O'NEIL'S"));
    slip()->findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    EXPECT_EQ(stored("260316").text(QStringLiteral("Window")), QStringLiteral("O'NEIL'S"));
    EXPECT_EQ(stored("260316").text(QStringLiteral("Status")), QStringLiteral("S"));
    // Saving a stored slip updates its row rather than adding one, keeps the apostrophe as typed
    // and sets Status to 'S'.
    EXPECT_EQ(session.connection().execute(db::Statement("select count(*) as n from Billing..tbBillClaimSlip where IDNum = '260316'"))
                  .value(QStringLiteral("n"))
                  .toInt(),
              1);
}

TEST_F(ClaimSlip, CloseUnticksWithoutSavingTheCloseBoxLeavesTheTick)
{
    screen->tick(QStringLiteral("260301"), QStringLiteral("JUAN DELA CRUZ"), QStringLiteral("101"));
    edit("txtWindow")->setText(QStringLiteral("4"));
    // The slip's Close button unticks the box and closes the slip without a save or a message.
    slip()->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    EXPECT_FALSE(screen->box->isChecked());
    closeDeferred();
    EXPECT_FALSE(slip());
    EXPECT_TRUE(stored("260301").eof());

    screen->tick(QStringLiteral("260301"), QStringLiteral("JUAN DELA CRUZ"), QStringLiteral("101"));
    // Closing the window itself, unlike Close, leaves the box ticked.
    slip()->close();
    closeDeferred();
    EXPECT_TRUE(screen->box->isChecked());
    EXPECT_TRUE(stored("260301").eof());
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(ClaimSlip, ATickForAnotherAdmissionWhileOpenShowsThatAdmission)
{
    screen->tick(QStringLiteral("260301"), QStringLiteral("JUAN DELA CRUZ"), QStringLiteral("101"));
    frmBillClaimSlip *first = slip();
    edit("txtWindow")->setText(QStringLiteral("9"));
    // Unticking does not close the slip; it only lets the next tick fire.
    screen->box->setChecked(false);
    screen->tick(QStringLiteral("260316"), QStringLiteral("ANA B REYES"), QStringLiteral("108"));
    // The second tick reuses the open window and reloads it for 260316, replacing the typed "9"
    // with the stored "3".
    EXPECT_EQ(slip(), first) << "one instance";
    EXPECT_EQ(text("txtPatientName"), QStringLiteral("ANA B REYES"));
    EXPECT_EQ(text("txtRoomNo"), QStringLiteral("108"));
    EXPECT_EQ(text("txtWindow"), QStringLiteral("3"));
    EXPECT_EQ(label("lblStatus"), QStringLiteral("S"));
    slip()->findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    // The save goes to the admission on screen, so nothing is written for 260301.
    EXPECT_TRUE(stored("260301").eof());
    EXPECT_EQ(stored("260316").text(QStringLiteral("Window")), QStringLiteral("3"));
}

TEST_F(ClaimSlip, AFailedSaveSaysSoAndKeepsWhatWasTyped)
{
    // The trigger aborts every insert into the slip table, which makes saving the new slip for
    // 260301 fail.
    runRaw(QStringLiteral("CREATE TRIGGER Billing.refuseSlip BEFORE INSERT ON tbBillClaimSlip BEGIN SELECT RAISE(ABORT, 'locked'); END;"));
    screen->tick(QStringLiteral("260301"), QStringLiteral("JUAN DELA CRUZ"), QStringLiteral("101"));
    edit("txtRoomTime")->setText(QStringLiteral("5:00 PM"));
    slip()->findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("An error occurred while saving!"));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
    // After the Critical message, the slip stays open with what was typed, and the box stays
    // ticked.
    closeDeferred();
    ASSERT_TRUE(slip());
    EXPECT_EQ(text("txtRoomTime"), QStringLiteral("5:00 PM"));
    EXPECT_TRUE(screen->box->isChecked());
}

} // namespace
