/*
 * Tests two administration windows and the database rule behind one of them. The user logs viewer
 * frmUserLogs opens only from the password prompt frmPassEntry. It is checked through the exact
 * search and print statements it sends and the remarks it appends to the session's login-log row.
 * The rights editor frmUserSettings loads a user's rights boxes, saves them through
 * sp_Billing_SaveUserRights and refuses saves it may not make. The UserAdmin fixture inserts the
 * open login-log row and turns on statement logging, so log() can filter what was sent and
 * remarks() can read back what was written.
 */
#include "shell/AreaWindows.h"
#include "admin/frmUserLogs.h"
#include "admin/frmUserSettings.h"
#include "core/ApprovalPrompts.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "grid/FlexGrid.h"
#include "platform/db/DatabaseSettings.h"
#include "platform/db/DbError.h"
#include "platform/reportengine/Report.h"
#include "support/Clerk.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"
#include "support/Widgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::DemoSession;
using testing_support::ScriptedPrompter;
using testing_support::child;
using testing_support::click;

namespace {

// The MM/dd/yyyy form the viewer puts in its date boxes and statements.
QString today() { return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")); }

class UserAdmin : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::g().ReportsPath = QStringLiteral(REPORTS_FOLDER);
        // Registers the windows that can be opened by name, frmPassEntry and frmUserSettings among
        // them.
        shell::registerAreaWindows();
        // The session's own login-log row, open, where the windows write their remarks.
        connection().execute(db::Statement("INSERT INTO Billing..tbBilling_UserLogin (logsequence, EmployeeID, LoginDate, Remarks)"
                                           " SELECT isnull(max(logsequence), 0) + 1, ?, GetDate(), 'LogIn (BILLING):' FROM Billing..tbBilling_UserLogin").arg(core::g().EmployeeCode));
        // Turned on after the insert, so the fixture's own statement is not in the log.
        connection().setStatementLog(true);
    }
    db::Connection &connection() { return session.connection(); }
    // Every logged statement containing the text, in the order it was sent.
    QStringList log(const QString &contains)
    {
        QStringList out;
        for (const QString &s : connection().statementLog())
            if (s.contains(contains))
                out << s;
        return out;
    }
    // The remarks of the session's open login-log row.
    QString remarks()
    {
        // Ordered newest first by logsequence, so the first row is the session's own row inserted
        // in SetUp.
        const db::Recordset rs = connection().execute(
            db::Statement("SELECT Remarks FROM Billing..tbBilling_UserLogin WHERE EmployeeID = ? ORDER BY logsequence DESC").arg(core::g().EmployeeCode));
        // Empty when the employee has no row.
        return rs.eof() ? QString() : rs.text(QStringLiteral("Remarks"));
    }

    DemoSession session;
    ScriptedPrompter prompter;
};

// The viewer, opened the only way there is: the password prompt.
class UserLogsViewer : public UserAdmin {
protected:
    // Queues the password answer and then the viewer handler. The viewer opens from the prompt, so
    // the single openDialog call below serves both.
    void open(std::function<void(admin::frmUserLogs &)> use)
    {
        prompter.onDialog([](QDialog &prompt) {
            // The viewer's password, typed and confirmed.
            child<QLineEdit>(prompt, QStringLiteral("txtPassword"))->setText(QStringLiteral("userlogs2026"));
            click(prompt, "cmdOk");
            return prompt.result();
        });
        prompter.onDialog([use](QDialog &d) {
            // The second dialog is taken to be the viewer.
            auto &viewer = static_cast<admin::frmUserLogs &>(d);
            // Shown and activated so that focus and key checks inside use behave as they would for
            // the clerk.
            viewer.show();
            EXPECT_TRUE(testing_support::activate(&viewer));
            use(viewer);
            // use runs while the viewer is still open, and the dialog then counts as accepted.
            return int(QDialog::Accepted);
        });
        core::openDialog(QStringLiteral("frmPassEntry"));
    }
};

TEST_F(UserLogsViewer, OnlyTheRightPasswordOpensIt)
{
    // The viewer's name alone opens nothing.
    EXPECT_FALSE(core::openDialog(QStringLiteral("frmUserLogs")).opened) << "not reachable by name";
    prompter.onDialog([](QDialog &prompt) {
        child<QLineEdit>(prompt, QStringLiteral("txtPassword"))->setText(QStringLiteral("wrong"));
        // A wrong password does not open the viewer; Cancel then closes the prompt.
        click(prompt, "cmdOk");
        click(prompt, "cmdCancel");
        return prompt.result();
    });
    core::openDialog(QStringLiteral("frmPassEntry"));
    // Only the prompt was seen, no viewer.
    EXPECT_EQ(prompter.dialogs, QStringList{QStringLiteral("frmPassEntry")});

    bool opened = false;
    open([&](admin::frmUserLogs &) { opened = true; });
    EXPECT_TRUE(opened);
}

TEST_F(UserLogsViewer, OpeningListsTodayAndSearchesNarrowToOneUser)
{
    // A row of the demo's log today, so that there is something to list.
    connection().execute(db::Statement("UPDATE Billing..tbBilling_UserLogin SET LoginDate = ? WHERE logsequence = 2")
                             .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00:00")));
    open([&](admin::frmUserLogs &v) {
        // Opening sends mode '3' with an empty key, from today to 23:59:59.99 today.
        EXPECT_EQ(log(QStringLiteral("sp_Billing_Search_User")).value(0),
                  QStringLiteral("Billing..sp_Billing_Search_User '3','','%1', '%1 23:59:59.99'").arg(today()));
        ui::FlexGrid *grid = v.gridLog();
        ASSERT_GE(grid->Rows(), 2);
        // Column 0 holds the log sequence, as a later test reads, and is hidden at width 0.
        EXPECT_EQ(grid->ColWidth(0), 0);
        EXPECT_GE(grid->ColWidth(1), 1500);
        EXPECT_TRUE(testing_support::columnsHoldTheirText(*grid)) << "the Login column's date and time whole";

        // A search ending before it starts asks nothing of the database.
        auto *start = child<QLineEdit>(v, QStringLiteral("txtStartDate"));
        auto *end = child<QLineEdit>(v, QStringLiteral("txtEndDate"));
        start->setText(QStringLiteral("03/16/2026"));
        end->setText(QStringLiteral("03/15/2026"));
        // Counted before the refused search, so the check below can show that no mode '4' search
        // went out.
        const int searches = log(QStringLiteral("sp_Billing_Search_User '4'")).size();
        click(v, "cmdSearch");
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Please Check Date Range. StartDate is greater than EndDate!"));
        EXPECT_EQ(log(QStringLiteral("sp_Billing_Search_User '4'")).size(), searches);

        // One user's rows of the period: the key left-trimmed, the end to the last hundredth.
        start->setText(QStringLiteral("03/15/2026"));
        end->setText(QStringLiteral("03/15/2026"));
        child<QLineEdit>(v, QStringLiteral("txtSearch"))->setText(QStringLiteral("  E1002"));
        click(v, "cmdSearch");
        // Mode '4' carries the key with its leading spaces removed and the end day extended to
        // 23:59:59.99.
        EXPECT_EQ(log(QStringLiteral("sp_Billing_Search_User '4'")).last(),
                  QStringLiteral("Billing..sp_Billing_Search_User '4','E1002','03/15/2026', '03/15/2026 23:59:59.99'"));
        // The header row and one match.
        ASSERT_EQ(grid->Rows(), 2);
        EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("E1002"));

        // Nothing found: the message, the list kept, the focus in the start box.
        child<QLineEdit>(v, QStringLiteral("txtSearch"))->setText(QStringLiteral("NOBODY"));
        click(v, "cmdSearch");
        EXPECT_EQ(prompter.lastText(), QStringLiteral("No Logs Found on the given date!"));
        // A failed search keeps the previous list.
        EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("E1002"));
        EXPECT_EQ(QApplication::focusWidget(), start);

        // A click shows the row's details.
        grid->setRowCol(1, 1);
        emit grid->Click();
        EXPECT_EQ(child<QLineEdit>(v, QStringLiteral("txtUserID"))->text(), QStringLiteral("E1002"));
        EXPECT_EQ(child<QLineEdit>(v, QStringLiteral("txtName"))->text(), QStringLiteral("JOANNA P. MANALO"));
        EXPECT_TRUE(child<QLineEdit>(v, QStringLiteral("txtActivities"))->text().startsWith(QStringLiteral("LogIn (BILLING)")));

        // A half-typed date is refused before any search.
        start->setFocus();
        // Half a date; leaving the box with Tab raises the message and keeps the focus there.
        start->setText(QStringLiteral("03/1"));
        QTest::keyClick(start, Qt::Key_Tab);
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Invalid date!"));
        EXPECT_EQ(QApplication::focusWidget(), start);
    });
    // Opening the viewer appended its remark to the session's open row.
    EXPECT_TRUE(remarks().contains(QStringLiteral("Open User Logs;")));
}

// The end day is searched to its last moment, and a long day's remarks are shown whole.
TEST_F(UserLogsViewer, TheEndDayIsWholeAndALongDaysRemarksAreShownWhole)
{
    // 51 characters repeated 700 times, plus the prefix and suffix, make 35,729 characters, beyond
    // QLineEdit's default limit of 32,767.
    const QString longDay = QStringLiteral("LogIn (BILLING):") + QStringLiteral("Open Patient Info 260304;Close Patient Info 260304;").repeated(700)
                            + QStringLiteral("Exit program;");
    // The demo's two rows: E1001's stamped in the end day's last milliseconds, the other moved to the
    // next day's first moment under the same user.
    connection().execute(db::Statement("UPDATE Billing..tbBilling_UserLogin SET LoginDate = ?, Remarks = ? WHERE logsequence = 2")
                             .arg("2026-03-15 23:59:59.995").arg(longDay));
    // Row 1 is moved to the same user at the first moment of the next day, so a search that ran
    // past the end day would find two rows.
    connection().execute(db::Statement("UPDATE Billing..tbBilling_UserLogin SET EmployeeID = 'E1001', LoginDate = ? WHERE logsequence = 1")
                             .arg("2026-03-16 00:00:00"));
    open([&](admin::frmUserLogs &v) {
        child<QLineEdit>(v, QStringLiteral("txtStartDate"))->setText(QStringLiteral("03/15/2026"));
        child<QLineEdit>(v, QStringLiteral("txtEndDate"))->setText(QStringLiteral("03/15/2026"));
        child<QLineEdit>(v, QStringLiteral("txtSearch"))->setText(QStringLiteral("E1001"));
        click(v, "cmdSearch");
        ui::FlexGrid *grid = v.gridLog();
        // The header and the single row of the end day.
        ASSERT_EQ(grid->Rows(), 2) << "the login of the day's last milliseconds, not the next day's";
        // Column 0 holds the log sequence, here the one of row 2.
        EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("2"));
        grid->setRowCol(1, 1);
        emit grid->Click();
        // The whole text arrives, so the activities box's length limit must be above QLineEdit's
        // default.
        EXPECT_EQ(child<QLineEdit>(v, QStringLiteral("txtActivities"))->text(), longDay);
    });
}

TEST_F(UserLogsViewer, TheSearchBoxFiltersKeysAndSelectsAsTheClerkTypes)
{
    open([&](admin::frmUserLogs &v) {
        auto *start = child<QLineEdit>(v, QStringLiteral("txtStartDate"));
        auto *end = child<QLineEdit>(v, QStringLiteral("txtEndDate"));
        start->setText(QStringLiteral("01/01/2026"));
        end->setText(today());
        click(v, "cmdClose");  // REFRESH lists that period
        ui::FlexGrid *grid = v.gridLog();
        // The header plus three rows.
        ASSERT_EQ(grid->Rows(), 4) << "the demo's two rows and the session's own";
        EXPECT_EQ(start->text(), today()) << "the boxes show today again";
        // The row of E1001, found by scanning the user column from the first data row.
        int e1001 = 1;
        while (grid->TextMatrix(e1001, 1) != QLatin1String("E1001"))
            ++e1001;

        auto *search = child<QLineEdit>(v, QStringLiteral("txtSearch"));
        search->setFocus();
        // Each key passes through the box's filter one at a time.
        QTest::keyClicks(search, QStringLiteral(",e*?#1001"));
        EXPECT_EQ(search->text(), QStringLiteral("E1001")) << "a leading comma and * ? # never arrive; letters in capitals";
        // Typing moves the grid's current row to the matching user.
        EXPECT_EQ(grid->Row(), e1001);
        QTest::keyClicks(search, QStringLiteral(",,"));
        EXPECT_EQ(search->text(), QStringLiteral("E1001,")) << "a second comma is dropped";
        // setText then Backspace leaves an empty box, under two characters.
        search->setText(QStringLiteral("E"));
        QTest::keyClick(search, Qt::Key_Backspace);
        EXPECT_EQ(grid->Row(), 1) << "Backspace under two characters goes to the first row";
    });
    EXPECT_TRUE(remarks().contains(QStringLiteral(" Cancel;")));
}

TEST_F(UserLogsViewer, PrintingSendsEachOptionsValuesOrSaysWhatIsMissing)
{
    struct Printed {
        QStringList values;
        QString caption;
    };
    QList<Printed> printed;
    // Records every parameter as text, empty ones included, together with the viewer's caption;
    // the viewer then counts as accepted.
    auto recordViewer = [&](QDialog &viewer) {
        Printed p{{}, viewer.windowTitle()};
        const auto &report = *core::g().CurrentReport;
        for (int i = 0; i < report.definition().parameters.size(); ++i)
            p.values << report.parameterValue(i).toString();
        printed << p;
        return int(QDialog::Accepted);
    };
    const QString company = core::g().Company, address = core::g().Address1;
    open([&](admin::frmUserLogs &v) {
        auto *frame = child<QGroupBox>(v, QStringLiteral("frPrint"));
        // Each print first clicks cmdPrint, which must show the option frame, then chooses the
        // option if one is named and confirms with cmdPrint1.
        auto printWith = [&](const char *option) {
            click(v, "cmdPrint");
            EXPECT_TRUE(frame->isVisible());
            if (*option)
                child<QRadioButton>(v, QLatin1String(option))->setChecked(true);
            click(v, "cmdPrint1");
        };
        // With no option chosen nothing prints, and no viewer handler is queued for it.
        printWith("");
        EXPECT_TRUE(printed.isEmpty());

        child<QLineEdit>(v, QStringLiteral("txtStartDate"))->setText(QStringLiteral("03/15/2026"));
        // A viewer handler is queued only before a print that is expected to reach the viewer.
        prompter.onDialog(recordViewer);
        printWith("optAll");
        // The frame hides after a print.
        EXPECT_FALSE(frame->isVisible());

        printWith("optUser");
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Cannot Print Your Request because the User ID is blank."));
        // The user key with spaces around it; it reaches the report trimmed.
        child<QLineEdit>(v, QStringLiteral("txtSearch"))->setText(QStringLiteral(" E1002 "));
        prompter.onDialog(recordViewer);
        printWith("optUser");

        // optSelect with no user chosen is refused, and the frame still closes.
        printWith("optSelect");
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Cannot Print Your Request because you did not choose any user."));
        EXPECT_FALSE(frame->isVisible());
    });
    ASSERT_EQ(printed.size(), 2);
    // Print all: mode '3', an empty key, the typed start, and the end box's today extended to the
    // last hundredth, then company and address.
    EXPECT_EQ(printed[0].values, (QStringList{"3", "", "03/15/2026", today() + QStringLiteral(" 23:59:59.99"), company, address}));
    EXPECT_EQ(printed[0].caption, QStringLiteral("User Logs"));
    // Print one user: mode '1', the trimmed key, and no dates.
    EXPECT_EQ(printed[1].values, (QStringList{"1", "E1002", "", "", company, address}));
    const QString r = remarks();
    // cmdPrint was clicked five times, one remark each. QString::count is case-sensitive, so the
    // "Click print" remarks, one per print that reached the viewer, are counted separately.
    EXPECT_EQ(r.count(QStringLiteral(" Print User Logs;")), 5);
    EXPECT_EQ(r.count(QStringLiteral("Click print User Logs;")), 2);
}

// The rights editor, as the main window's "User Settings" opens it.
class RightsEditor : public UserAdmin {
protected:
    // Opens the editor modeless with the module name, then fetches the open window by name; the
    // result is null if that window is not a frmUserSettings.
    admin::frmUserSettings *open(const QString &formType = QStringLiteral("BILLING"))
    {
        core::openDialog(QStringLiteral("frmUserSettings"), {{QStringLiteral("FormType"), formType}}, core::OpenMode::Modeless);
        return qobject_cast<admin::frmUserSettings *>(core::openWindow(QStringLiteral("frmUserSettings")));
    }
    void TearDown() override
    {
        // Deleting the editor lets the next test open a fresh one.
        if (QWidget *w = core::openWindow(QStringLiteral("frmUserSettings")))
            delete w;
    }
    // The employee ID box; Enter in it loads the user.
    QLineEdit *id(QWidget &w) { return child<QLineEdit>(w, QStringLiteral("txtFileValue(0)")); }
    void find(QWidget &w, const QString &text)
    {
        id(w)->setText(text);
        QTest::keyClick(id(w), Qt::Key_Return);
    }
    // Every save statement sent, in order.
    QStringList saves() { return log(QStringLiteral("sp_Billing_SaveUserRights")); }
};

TEST_F(RightsEditor, TheModuleNamesTheOneTabThatWorks)
{
    // Lower case still selects the billing tab.
    admin::frmUserSettings *w = open(QStringLiteral("billing"));
    ASSERT_TRUE(w);
    auto *tabs = child<QTabWidget>(*w, QStringLiteral("tabSettings"));
    // Tab 1 is the billing tab and the only one enabled.
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(tabs->isTabEnabled(1));
    EXPECT_FALSE(tabs->isTabEnabled(0));
    EXPECT_FALSE(w->box(10)->isEnabled()) << "no user loaded yet";

    // An unknown module disables all three tabs.
    w->setFormType(QStringLiteral("ACCOUNTING"));
    for (int t = 0; t < 3; ++t)
        EXPECT_FALSE(tabs->isTabEnabled(t));
    find(*w, QStringLiteral("E1001"));
    EXPECT_FALSE(w->box(10)->isChecked()) << "an unknown module loads nothing";
}

TEST_F(RightsEditor, SearchLoadsTheFirstUserAndCheckAllFollowsItsGroup)
{
    admin::frmUserSettings *w = open();
    // Spaces alone count as an empty search.
    find(*w, QStringLiteral("  "));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Please enter Employee ID or First Few Letters of Last Name to Search."));
    find(*w, QStringLiteral("NOBODY"));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Employee(s) not found."));
    // Not found is reported as a critical message, and the ID box is cleared.
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(id(*w)->text().isEmpty());

    // The auditor holds Verify, Reports, PartitionAccount, SOA and ClearanceOverride.
    find(*w, QStringLiteral("E1005"));
    EXPECT_EQ(child<QLineEdit>(*w, QStringLiteral("txtFileValue(1)"))->text(), QStringLiteral("ARTURO G. SIBAL"));
    // The five boxes this user holds are checked, and the others of the same tab are not.
    for (int i : {10, 12, 15, 17, 19})
        EXPECT_TRUE(w->box(i)->isChecked()) << i;
    for (int i : {11, 13, 14, 16, 24, 25, 41, 42})
        EXPECT_FALSE(w->box(i)->isChecked()) << i;
    EXPECT_FALSE(w->box(9)->isChecked()) << "Check All is never loaded";

    // Check All checks every box of its group, here including 42 and 13.
    w->box(9)->setChecked(true);
    EXPECT_TRUE(w->box(42)->isChecked() && w->box(13)->isChecked());
    // Unchecking one box does not uncheck Check All.
    w->box(13)->setChecked(false);
    EXPECT_TRUE(w->box(9)->isChecked());
    // Unchecking Check All clears the group, the loaded rights included.
    w->box(9)->setChecked(false);
    for (int i : {10, 12, 24, 41, 42})
        EXPECT_FALSE(w->box(i)->isChecked()) << i;

    // Emptying the ID empties the name and disables the boxes at once.
    id(*w)->clear();
    EXPECT_TRUE(child<QLineEdit>(*w, QStringLiteral("txtFileValue(1)"))->text().isEmpty());
    EXPECT_FALSE(w->box(10)->isEnabled());
}

TEST_F(RightsEditor, SavingSendsTheTabsBoxesByPositionAndReloadsAsSaved)
{
    // The viewer (E1006) has no rights row at all.
    admin::frmUserSettings *w = open();
    // E1006 has no rights row, so every box loads unchecked.
    find(*w, QStringLiteral("E1006"));
    for (int i : {10, 12, 24})
        EXPECT_FALSE(w->box(i)->isChecked());
    w->box(10)->setChecked(true);
    w->box(12)->setChecked(true);
    // optOptions(0) saves.
    click(*w, "optOptions(0)");
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Billing Settings has been successfully saved."));
    // Twenty-six "0," entries, one per position after the two checked boxes.
    QString zeros26;
    for (int i = 0; i < 26; ++i)
        zeros26 += QStringLiteral("0,");
    // The editor's login and code, then the target user, then the tab's boxes by position: the two
    // checked boxes first and 26 unchecked ones, followed by '2' and the trailing values of this
    // statement.
    EXPECT_EQ(saves().value(0), QStringLiteral("BILLING..sp_Billing_SaveUserRights 'admin', 'E1001', 'E1006',1,1,%1'2', 0,0,0,'0'").arg(zeros26));
    EXPECT_TRUE(id(*w)->text().isEmpty()) << "back to empty";

    // Update Bill alone goes to position 9 and loads back alone.
    find(*w, QStringLiteral("E1006"));
    EXPECT_TRUE(w->box(10)->isChecked() && w->box(12)->isChecked());
    w->box(10)->setChecked(false);
    w->box(12)->setChecked(false);
    w->box(24)->setChecked(true);
    w->box(16)->setChecked(true);
    click(*w, "optOptions(0)");
    // Field 3 by spaces starts at the target user, so after splitting on commas index 0 is the
    // user and index n is the nth box position. In the first save the two checked boxes were
    // positions 1 and 2.
    const QStringList positions = saves().value(1).section(QLatin1Char(' '), 3).split(QLatin1Char(','));
    EXPECT_EQ(positions.value(7), QStringLiteral("1")) << "Update Account at 7";
    EXPECT_EQ(positions.value(9), QStringLiteral("1")) << "Update Bill at 9";
    // After reloading, only the two boxes saved as checked come back checked.
    find(*w, QStringLiteral("E1006"));
    for (int i : {10, 12, 24, 16})
        EXPECT_EQ(w->box(i)->isChecked(), i == 24 || i == 16) << i;

    const db::Recordset row = connection().execute(
        db::Statement("SELECT Verify, UpdateBill, UpdateAccount FROM Billing..tbFinancialUserSettings WHERE UserID = 'E1006' AND FormType = '2'"));
    ASSERT_EQ(row.recordCount(), 1);
    // Verify is cleared and UpdateBill is set, as the second save sent.
    EXPECT_FALSE(row.value(QStringLiteral("Verify")).toBool());
    EXPECT_TRUE(row.value(QStringLiteral("UpdateBill")).toBool());
}

TEST_F(RightsEditor, ItSavesOnlyTheUserItLoadedAndOnlyWithTheRight)
{
    admin::frmUserSettings *w = open();
    find(*w, QStringLiteral("E1006"));
    w->box(10)->setChecked(true);
    // The ID box now names a different user from the one that was loaded.
    id(*w)->setText(QStringLiteral("E1002"));  // typed, Enter not pressed
    click(*w, "optOptions(0)");
    // Refused with a message; no statement goes out.
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Press Enter to load the user before saving."));
    EXPECT_TRUE(saves().isEmpty());

    // The right is checked again before a save.
    connection().execute(db::Statement("UPDATE Billing..tbSecUser SET CheckUserSettings = 0"));
    // Logging in again makes the session read the changed right.
    session.user.login(QStringLiteral("admin"), DemoSession::demoPassword(QStringLiteral("admin")));
    find(*w, QStringLiteral("E1006"));
    // The right is checked again at save time, not only when the editor opened.
    click(*w, "optOptions(0)");
    EXPECT_EQ(prompter.lastText(), QStringLiteral("You are not authorized to edit USER SETTINGS."));
    EXPECT_TRUE(saves().isEmpty());
    delete w;
    // Without the right, the editor no longer opens at all.
    EXPECT_FALSE(core::openDialog(QStringLiteral("frmUserSettings"), {{QStringLiteral("FormType"), QStringLiteral("BILLING")}},
                                  core::OpenMode::Modeless).opened);
}

TEST_F(RightsEditor, SavingOnesOwnBillingRightsSwitchesTheMainWindowAtOnce)
{
    // A bare main window with an MDI area and an action carrying the real Verification entry's
    // object name.
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto *verification = new QAction(QStringLiteral("&Verification"), &main);
    verification->setObjectName(QStringLiteral("mnuVerification"));
    // Registers this area as the dialog workspace, which ties the editor to this window.
    core::setDialogWorkspace(area);

    admin::frmUserSettings *w = open();
    find(*w, QStringLiteral("E1005"));  // another user: nothing changes here
    click(*w, "optOptions(0)");
    EXPECT_TRUE(verification->isEnabled());

    // The session's own employee code, so this save concerns the logged-in user.
    find(*w, core::g().EmployeeCode);
    // Box 10 is Verify; clearing it for oneself disables the Verification entry as soon as the
    // save goes through.
    w->box(10)->setChecked(false);
    click(*w, "optOptions(0)");
    EXPECT_FALSE(verification->isEnabled());
    // Cleared so that later tests do not use this window's area after it is destroyed.
    core::setDialogWorkspace(nullptr);
}

} // namespace

// Another station calling the rights save itself: only an active editor who may edit User Settings
// writes a row; every other caller is refused and nothing changes.
TEST_F(RightsEditor, TheServerRefusesARightsSaveByAnEditorWithoutTheRight)
{
    // A second connection to the same embedded database folder plays another station and bypasses
    // the editor window.
    std::unique_ptr<db::Connection> other = db::Connection::open(db::DatabaseSettings::embedded(session.folder()));
    // The billing module's description, which is used to build the statement.
    const companions::RightsModule &billing = *companions::rightsModule(QStringLiteral("BILLING"));
    // Counts E1006's rights rows through the other connection.
    auto rows = [&] {
        return other->execute(db::Statement("SELECT COUNT(*) FROM Billing..tbFinancialUserSettings WHERE UserID = 'E1006'")).value(0).toLongLong();
    };
    // The cases run in order and share one database, so each before statement stays in force for
    // the cases after it. A save counts only when the login and code belong together on one active
    // user with the right. The new user saves under its own login, while the administrator's login
    // no longer can with the old code.
    const struct {
        // user and editor are the login and employee code that the statement claims to come from.
        const char *user;
        const char *editor;
        const char *before;  // run first at the other station; empty: nothing
        // Whether the save must succeed and leave exactly one row.
        bool saved;
    } cases[] = {
        {"clerk", "E1002", "", false},  // the clerk: no User Settings right
        {"", "", "", false},
        {"admin", "E9999", "", false},
        {"admin", "", "", false},
        {"clerk", "E1001", "", false},  // the administrator's code under another login
        {"admin", "E1001", "UPDATE Billing..tbSecUser SET Active = 0 WHERE EmployeeCode = 'E1001'", false},
        {"admin", "E1001", "UPDATE Billing..tbSecUser SET Active = 1 WHERE EmployeeCode = 'E1001'", true},
        // The administrator's login given another code: his login as it was is no editor now, and
        // neither is a new user given his old code.
        {"admin", "E1001", "UPDATE Billing..tbSecUser SET EmployeeCode = 'E1901' WHERE UserID = 'admin'", false},
        {"admin", "E1001",
         "INSERT INTO Billing..tbSecUser (UserID, EmployeeCode, CheckUserSettings, PasswordSalt, PasswordHash, HashIterations)"
         " VALUES ('mario', 'E1001', 1, '00', '00', 1)",
         false},
        {"mario", "E1001", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.editor + " " + c.before);
        // Only a non-empty before statement runs.
        if (*c.before)
            other->execute(db::Statement(QString::fromLatin1(c.before)));
        // Each case starts with no row for E1006, so a refused save leaves the count at 0.
        other->execute(db::Statement("DELETE FROM Billing..tbFinancialUserSettings WHERE UserID = 'E1006'"));
        try {
            // Saves only Verify for E1006 under the given login and code; a refusal arrives as a
            // DbError.
            other->execute(companions::saveRightsStatement({QString::fromLatin1(c.user), QString::fromLatin1(c.editor)}, QStringLiteral("E1006"),
                                                           billing, {QStringLiteral("Verify")}));
            EXPECT_TRUE(c.saved);
        } catch (const db::DbError &e) {
            EXPECT_FALSE(c.saved);
            // The database's refusal carries the same text the editor shows.
            EXPECT_TRUE(e.description().contains(QStringLiteral("You are not authorized to edit USER SETTINGS."))) << e.description().toStdString();
        }
        EXPECT_EQ(rows(), c.saved ? 1 : 0);
    }
}
