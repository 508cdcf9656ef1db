/*
 * Tests the discharge-order queue window. Its grid is loaded through
 * sp_BILLING_SearchDischargeNotices, narrowed by typed text, and read whole on activation and on a
 * one-minute timer. Its Print runs fn_IsPatientCleared, then up to three writing procedures that
 * commit or roll back together, before showing the HBPS report. The fixture points the global
 * reports path at reportengine::reportsFolder() and logs statements. Helpers list the grid's
 * admissions, select a row by admission, pick out the writing statements and read a notice row.
 */
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "grid/FlexGrid.h"
#include "notices/NoticeWindows.h"
#include "notices/frmCommunication.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportsFolder.h"
#include "support/Clerk.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using testing_support::DemoSession;
using testing_support::ScriptedPrompter;

namespace {

// Shown both for an admission not yet cleared and for one whose notice row is gone.
const QString kNotCleared = QStringLiteral("Patient is not yet cleared by the Cost Centers.\n"
                                           "Execute AUTO CLEARING or CALL the Cost Centers to clear the patient.");

class DischargeQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset for each test, since PrintingTheSlip points the global path elsewhere.
        core::g().ReportsPath = reportengine::reportsFolder();
        session.connection().setStatementLog(true);
    }

    QStringList admissions(notices::frmCommunication &w)
    {
        QStringList out;
        // Reads column 1 of each row below the header.
        for (int r = 1; r < w.grdDispWindow()->Rows(); ++r)
            out << w.grdDispWindow()->TextMatrix(r, 1);
        return out;
    }
    void selectRow(notices::frmCommunication &w, const QString &admission)
    {
        ui::FlexGrid *g = w.grdDispWindow();
        // Moves to the last row with that admission. The ASSERT stops only this helper, so a
        // caller goes on after a miss.
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 1) == admission)
                g->setRow(r);
        ASSERT_EQ(g->TextMatrix(g->Row(), 1), admission);
    }
    QStringList log() { return session.connection().statementLog(); }
    // Keeps only the three writing procedures, in the order they ran, so each print case can
    // compare them.
    QStringList written()
    {
        QStringList out;
        for (const QString &s : log())
            if (s.contains(QLatin1String("UpdatePrintingDate")) || s.contains(QLatin1String("UpdateStatusHBPS"))
                || s.contains(QLatin1String("AutoClearNotices")))
                out << s;
        return out;
    }
    db::Recordset notice(const char *admission)
    {
        return session.connection().execute(
            db::Statement("select PrintingDate, PrintedBy, HBPSStatus, AllCleared, DTClearDate from Station..tbNurseDischargeNotice where IDNum = ?")
                .arg(admission));
    }
    void runRaw(const QString &script) { static_cast<db::EmbeddedBackend &>(session.connection().backend()).run(script, {}); }

    DemoSession session{QStringLiteral("admin")};
    ScriptedPrompter prompter;
};

TEST_F(DischargeQueue, ListsThePendingOrdersAndFollowsTheTyping)
{
    notices::frmCommunication w;
    ui::FlexGrid *g = w.grdDispWindow();
    // The four pending orders, in the order the procedure returns them.
    EXPECT_EQ(admissions(w), (QStringList{QStringLiteral("260305"), QStringLiteral("260304"), QStringLiteral("260308"), QStringLiteral("260312")}));
    EXPECT_EQ(g->TextMatrix(0, 1), QStringLiteral("Adm. No."));
    EXPECT_GE(g->Cols(), 12);
    for (int c = 1; c < g->Cols(); ++c)
        EXPECT_TRUE(g->CellFontBold(0, c)) << c;
    const int widths[] = {200, 1000, 3000, 2000, 1000, 3000, 3000, 1000, 1000, 1200, 3000, 1000};
    // Each width must be at least the design width.
    for (int c = 0; c < 12; ++c)
        EXPECT_GE(g->ColWidth(c), widths[c]) << c;  // the design's, or wider for its longest text
    EXPECT_EQ(g->Row(), 1);
    EXPECT_TRUE(w.cmdPrint()->isEnabled());
    // The queue reloads once a minute.
    EXPECT_EQ(w.Timer1()->interval(), 60000);
    EXPECT_TRUE(w.Timer1()->isActive());

    // Typed letters reach the procedure in capitals, as one bound text; an apostrophe is dropped.
    w.show();
    session.connection().clearStatementLog();
    QTest::keyClicks(w.txtSearch(), QStringLiteral("ra'mos"));
    EXPECT_EQ(w.txtSearch()->text(), QStringLiteral("RAMOS"));
    EXPECT_EQ(log().last(), QStringLiteral("Billing..sp_BILLING_SearchDischargeNotices 'RAMOS'"));
    EXPECT_EQ(admissions(w), QStringList{QStringLiteral("260304")});
    // Appending X makes "RAMOSX", which matches nothing and so disables Print.
    QTest::keyClicks(w.txtSearch(), QStringLiteral("X"));
    EXPECT_TRUE(admissions(w).isEmpty());
    EXPECT_FALSE(w.cmdPrint()->isEnabled());
    // An apostrophe set into the box is searched for, not an error.
    w.txtSearch()->setText(QStringLiteral("O'BRIEN"));
    EXPECT_TRUE(admissions(w).isEmpty());
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.lastText().toStdString();
    // A number searches by admission.
    w.txtSearch()->setText(QStringLiteral("260308"));
    EXPECT_EQ(admissions(w), QStringList{QStringLiteral("260308")});

    // Activation and the timer read the whole queue; the box keeps its text.
    session.connection().clearStatementLog();
    w.Form_Activate();
    EXPECT_EQ(log().last(), QStringLiteral("Billing..sp_BILLING_SearchDischargeNotices ''"));
    EXPECT_EQ(admissions(w).size(), 4);
    // The box is set again so the timer reload can be seen to ignore it.
    w.txtSearch()->setText(QStringLiteral("260308"));
    session.connection().clearStatementLog();
    w.Timer1()->setInterval(1);
    ASSERT_TRUE(testing_support::ticked(w.Timer1()));
    EXPECT_EQ(log().last(), QStringLiteral("Billing..sp_BILLING_SearchDischargeNotices ''"));
    EXPECT_EQ(admissions(w).size(), 4);
    EXPECT_EQ(w.txtSearch()->text(), QStringLiteral("260308"));
    w.Timer1()->stop();

    // A reload that fails keeps the rows and says nothing; a typed search that fails says why.
    companions::clsCurrentUser nobody;
    // An empty clsCurrentUser makes queries fail. It is replaced before it goes out of scope, so
    // g() keeps no pointer to it.
    core::g().CurrentUser = &nobody;
    w.reloadQueue();
    EXPECT_EQ(admissions(w).size(), 4);
    EXPECT_TRUE(prompter.messages.isEmpty());
    // Typing "1" runs a search, which fails with one Error message while the rows stay.
    QTest::keyClicks(w.txtSearch(), QStringLiteral("1"));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Error"));
    EXPECT_EQ(admissions(w).size(), 4);
    core::g().CurrentUser = &session.user;
}

TEST_F(DischargeQueue, KeysMoveIntoTheListAndPrintOnlyWhileThereIsAnOrder)
{
    notices::frmCommunication w;
    w.show();
    // Key clicks need the window to be active.
    ASSERT_TRUE(testing_support::activate(&w));
    w.txtSearch()->setFocus();
    // Down in the box moves focus to the list while the list has rows.
    QTest::keyClick(w.txtSearch(), Qt::Key_Down);
    EXPECT_TRUE(w.grdDispWindow()->hasFocus());

    // An empty list: Down stays in the box, Enter and a double-click on the list print nothing.
    w.txtSearch()->setFocus();
    // No match leaves an empty list and a disabled Print.
    w.txtSearch()->setText(QStringLiteral("NOBODY"));
    ASSERT_FALSE(w.cmdPrint()->isEnabled());
    QTest::keyClick(w.txtSearch(), Qt::Key_Down);
    EXPECT_TRUE(w.txtSearch()->hasFocus());
    session.connection().clearStatementLog();
    QTest::keyClick(w.grdDispWindow(), Qt::Key_Return);
    QTest::mouseDClick(w.grdDispWindow()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // The clearance test never ran, so neither the key nor the double-click printed.
    EXPECT_FALSE(log().join(QLatin1Char('\n')).contains(QLatin1String("fn_IsPatientCleared")));

    // With orders: Enter in the list prints the selected one.
    w.txtSearch()->setText(QStringLiteral("260304"));
    QTest::keyClick(w.grdDispWindow(), Qt::Key_Return);
    // 260304 is not cleared, so Enter stops at the clearance test with its message.
    EXPECT_TRUE(log().contains(QStringLiteral("Select Billing.dbo.fn_IsPatientCleared( '260304' ) IsCleared")));
    EXPECT_EQ(prompter.lastText(), kNotCleared);

    // Escape closes the window.
    QTest::keyClick(w.txtSearch(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(DischargeQueue, PrintingTheSlip)
{
    auto &g = core::g();
    // Describes one print attempt and what it must leave behind.
    struct Case {
        const char *name;
        const char *admission;
        // Changes the data or the global reports path for that case.
        std::function<void()> arrange;
        QString message, title;
        QStringList writes;       // the statements of the transaction that ran
        bool printed;             // the notice holds the printing after the case
        bool viewer;              // the slip was shown
        bool reloaded;
        bool arrangeFirst = false;  // before the window reads the queue
    };
    // The three writes of a successful print for 260305, in order: printing date, HBPS status,
    // automatic clearance.
    const QStringList allThree = {QStringLiteral("Billing..sp_Billing_UpdatePrintingDate '260305', 'E1001'"),
                                  QStringLiteral("Billing..sp_Billing_UpdateStatusHBPS '260305'"),
                                  QStringLiteral("Billing..sp_BILLING_AutoClearNotices '260305', 'E1001'")};
    // The cases share the database and g(), so each runs on what the one before left. The trigger
    // made in the third case is dropped in the fourth, and the path broken in the fourth is
    // restored in the fifth.
    const std::vector<Case> cases = {
        {"not cleared", "260304", [] {}, kNotCleared, QStringLiteral("Important!"), {}, false, false, true},
        {"no notice any more", "260312", [&] { runRaw(QStringLiteral("DELETE FROM Station.tbNurseDischargeNotice WHERE IDNum = '260312';")); },
         kNotCleared, QStringLiteral("Important!"), {}, false, false, true},
        {"second statement fails", "260305",
         [&] {
             // Aborting the update of HBPSStatus makes the second write fail after the first has
             // run; the first is rolled back, so the notice is not printed.
             runRaw(QStringLiteral("CREATE TRIGGER Station.trHold BEFORE UPDATE OF HBPSStatus ON tbNurseDischargeNotice"
                                   " BEGIN SELECT RAISE(ABORT, 'status is held'); END;"));
         },
         QString(), QStringLiteral("Error"), allThree.mid(0, 2), false, false, false},
        {"report missing after the commit", "260305",
         [&] {
             // The writes now succeed and commit, but the report cannot be found under the broken
             // path. The notice stays printed, no viewer opens and no reload follows.
             runRaw(QStringLiteral("DROP TRIGGER Station.trHold;"));
             g.ReportsPath = QStringLiteral("/nonexistent/REPORTS");
         },
         QString(), QStringLiteral("Error"), allThree, true, false, false},
        {"cleared", "260305",
         [&] {
             g.ReportsPath = reportengine::reportsFolder();
             // The fourth case printed 260305, which would take it off the queue; resetting it
             // before the window is built (arrangeFirst) puts it back for selectRow to find.
             runRaw(QStringLiteral("UPDATE Station.tbNurseDischargeNotice SET PrintingDate = NULL, PrintedBy = NULL, HBPSStatus = 0,"
                                   " AllCleared = 0 WHERE IDNum = '260305';"));
         },
         QString(), QString(), allThree, true, true, true, true},
    };
    for (const Case &c : cases) {
        // Most cases arrange after the window has read the queue, so the row stays selectable
        // while the data changes under it. For example, 260312's deleted notice is still listed
        // but fails the clearance test.
        if (c.arrangeFirst)
            c.arrange();
        notices::frmCommunication w;
        selectRow(w, QString::fromLatin1(c.admission));
        if (!c.arrangeFirst)
            c.arrange();
        QString viewerCaption, reportFile;
        QVariantList reportValues;
        // The handler receives the report viewer instead of running it, keeping its caption, the
        // report file and the first two parameter values.
        prompter.onDialog([&](QDialog &viewer) {
            viewerCaption = viewer.windowTitle();
            reportFile = g.CurrentReport->fileName();
            reportValues = {g.CurrentReport->parameterValue(0), g.CurrentReport->parameterValue(1)};
            return int(QDialog::Accepted);
        });
        prompter.messages.clear();
        session.connection().clearStatementLog();
        w.cmdPrint()->click();
        const QStringList ran = log();
        // A reload shows up as the full-queue search being the last statement logged.
        const bool reloaded = !ran.isEmpty() && ran.last() == QLatin1String("Billing..sp_BILLING_SearchDischargeNotices ''");

        EXPECT_EQ(written(), c.writes) << c.name;
        // An empty title means no message. Otherwise there must be exactly one Critical message,
        // with its text checked only where the case gives one; the third and fourth cases give
        // none.
        if (c.title.isEmpty()) {
            EXPECT_TRUE(prompter.messages.isEmpty()) << c.name << ": " << prompter.lastText().toStdString();
        } else {
            ASSERT_EQ(prompter.messages.size(), 1) << c.name;
            if (!c.message.isEmpty()) {
                EXPECT_EQ(prompter.lastText(), c.message) << c.name;
            }
            EXPECT_EQ(prompter.messages.last().title, c.title) << c.name;
            EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical) << c.name;
        }
        EXPECT_EQ(session.connection().transactionDepth(), 0) << c.name;
        // Only 260305 is ever printed, so only its row is checked field by field; other admissions
        // must have no notice or no printing date.
        if (qstrcmp(c.admission, "260305") == 0) {
            db::Recordset n = notice("260305");
            EXPECT_EQ(!n.isNull(QStringLiteral("PrintingDate")), c.printed) << c.name;
            EXPECT_EQ(n.value(QStringLiteral("HBPSStatus")).toInt(), c.printed ? 1 : 0) << c.name;
            if (c.printed) {
                EXPECT_EQ(n.value(QStringLiteral("PrintedBy")).toString(), QStringLiteral("E1001")) << c.name;
                // AllCleared is set by the automatic clearance, the third write.
                EXPECT_EQ(n.value(QStringLiteral("AllCleared")).toInt(), 1) << c.name << ": cleared automatically";
            }
        } else {
            EXPECT_TRUE(notice(c.admission).eof() || notice(c.admission).isNull(QStringLiteral("PrintingDate"))) << c.name;
        }
        if (c.viewer) {
            EXPECT_EQ(viewerCaption, QStringLiteral("HBPS")) << c.name;
            EXPECT_TRUE(reportFile.endsWith(QLatin1String("HBPSCommunication.rpt"), Qt::CaseInsensitive)) << c.name;
            // The report receives the admission and the global Address1.
            EXPECT_EQ(reportValues, (QVariantList{QStringLiteral("260305"), g.Address1})) << c.name;
        } else {
            EXPECT_TRUE(viewerCaption.isEmpty()) << c.name;
        }
        EXPECT_EQ(reloaded, c.reloaded) << c.name;
        // The selection stays on the case's admission, even after a reload.
        EXPECT_EQ(w.selectedAdmission(), QString::fromLatin1(c.admission)) << c.name;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
        if (c.reloaded && c.printed) {
            EXPECT_FALSE(admissions(w).contains(QStringLiteral("260305"))) << c.name << ": off the queue";
        }
    }
    // The printed order is no longer pending for the main window's poll either.
    db::Recordset pending = session.connection().execute(db::Statement("Billing..sp_BILLING_CheckDischargeNotices"));
    QStringList left;
    for (; !pending.eof(); pending.moveNext())
        left << pending.value(QStringLiteral("IDNum")).toString();
    EXPECT_EQ(left, (QStringList{QStringLiteral("260304"), QStringLiteral("260308")}));
}

TEST_F(DischargeQueue, TheNoticeButtonOpensTheRealQueue)
{
    notices::registerWindows();
    QStringList rows;
    prompter.onDialog([&](QDialog &d) {
        auto *w = qobject_cast<notices::frmCommunication *>(&d);
        if (w)
            rows = admissions(*w);
        return int(QDialog::Rejected);
    });
    core::openDialog(QStringLiteral("frmCommunication"));
    // The dialog runs once, through the prompter, filled with the four orders.
    EXPECT_EQ(prompter.dialogs, QStringList{QStringLiteral("frmCommunication")});
    EXPECT_EQ(rows.size(), 4);
    core::unregisterDialog(QStringLiteral("frmCommunication"));
    core::unregisterDialog(QStringLiteral("frmClearNotices"));
}

} // namespace
