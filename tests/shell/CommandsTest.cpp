/*
 * Tests that the main shell window's commands open the right windows and react to the demo
 * database. Each test gets a fresh DemoSession and a loaded frmMain from the MainWindowCommands
 * fixture. recordEveryWindow swaps the other areas' windows for RecordingWindow factories, so a
 * test can count how many windows a menu entry, button or toolbar key made and which properties it
 * set, in order. Modal windows show up in the ScriptedPrompter's dialog list, and modeless ones
 * are looked up in the MDI workspace and closed. Tests that step the polls or blinks by hand stop
 * the window's timers first, so only their explicit ticks change the buttons.
 */
#include "admin/Registration.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "finder/frmLookUp.h"
#include "platform/companions/UserRights.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportsFolder.h"
#include "platform/ui/MessageBox.h"
#include "shell/AreaWindows.h"
#include "shell/frmMain.h"
#include "support/Clerk.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"
#include "support/Widgets.h"

#include <QAction>
#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

using testing_support::DemoSession;
using testing_support::ScriptedPrompter;

namespace {

// Stands in for another area's window: records the properties set on it, in order, and how often
// one was made. It has the drug frame of the certificate dialog, hidden as at design.
class RecordingWindow : public QDialog {
public:
    // Each construction bumps the shared counter, so a test can tell a new window from one that
    // was brought forward.
    explicit RecordingWindow(const QString &name)
    {
        setObjectName(name);
        ++made;
        // The frame is parented to the dialog and starts hidden, so a command that opens the
        // certificate window can be seen to show it or leave it hidden.
        auto *frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("fraDrug"));
        frame->setVisible(false);
    }
    // Setting a property that is not a declared Qt property sends a DynamicPropertyChange event.
    // Catching that event records every such set as "name=value" in the order the command made
    // them, for example "ReportType=3".
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::DynamicPropertyChange) {
            const QByteArray name = static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName();
            sets << QStringLiteral("%1=%2").arg(QString::fromUtf8(name), property(name.constData()).toString());
        }
        return QDialog::event(e);
    }
    // Both counters are static and shared by every RecordingWindow, so tests reset them before
    // each command they check.
    static inline int made = 0;
    static inline QStringList sets;
};

// These are the names recordEveryWindow registers recording factories for; TearDown removes the
// same names so the next test starts without them.
const char *const kWindows[] = {
    "frmVerification", "frmShowAllocation", "frmUserSettings", "frmAccountStatusReport", "frmListOfOverStayingPatients",
    "frmCertificate", "frmAdmCertificate", "frmCoMakerEntry", "frmClearanceTime", "frmPassEntry", "frmCommunication",
    "frmForConsolidation", "frmNoticePharmacy", "frmCashBasisPatients", "frmDischargeNoticeStatus", "frmTransferAccount",
    "frmPaymentRequest", "frmSOABreakDown", "frmConsolidation",
};

// This is the finder's text when no row is selected; the consolidation test expects exactly this
// message.
const QString kNoSelection = QStringLiteral("Please select patient's record from the grid!\nNote: Be sure you have searched records");

class MainWindowCommands : public ::testing::Test {
protected:
    void SetUp() override { start(QStringLiteral("admin")); }
    // The main window is destroyed first, while the session it was built on still exists. The
    // factories are removed next and the session goes last.
    void TearDown() override
    {
        main.reset();
        for (const char *n : kWindows)
            core::unregisterDialog(QString::fromLatin1(n));
        session.reset();
    }

    // Resetting the main window before the session lets a test call this again to start over as
    // another user, as the rights tests do. ReportsPath and isHMOTabular are set before frmMain is
    // built, so MDIForm_Load already sees them.
    void start(const QString &user, bool hmoTabular = true)
    {
        main.reset();
        session.reset();
        session = std::make_unique<DemoSession>(user);
        auto &g = core::g();
        g.ReportsPath = reportengine::reportsFolder();
        g.isHMOTabular = hmoTabular;
        main = std::make_unique<shell::frmMain>();
        main->MDIForm_Load();
    }
    // The counters are cleared after registering, so a test counts only the windows its own
    // commands make.
    void recordEveryWindow()
    {
        for (const char *n : kWindows) {
            const QString name = QString::fromLatin1(n);
            core::registerDialog(name, [name] { return new RecordingWindow(name); });
        }
        RecordingWindow::made = 0;
        RecordingWindow::sets.clear();
    }
    // This casts the connection's backend to the embedded one so a raw script can change the demo
    // data between steps.
    void runRaw(const QString &script) { static_cast<db::EmbeddedBackend &>(session->connection().backend()).run(script, {}); }
    db::Recordset query(const char *sql) { return session->connection().execute(db::Statement(sql)); }

    // Searches the finder for an admission or visit number and selects its row.
    void select(const QString &number)
    {
        // LoadPatients searches by the number alone, with the other criteria left empty.
        // rowShowing then finds the row whose first column shows that number, returning a negative
        // row when none does.
        finder::frmLookUp *f = main->lookUp();
        f->LoadPatients(QString(), QString(), number, QString());
        QTreeView *list = f->list();
        const int row = testing_support::rowShowing(*list, 0, number);
        ASSERT_GE(row, 0) << number.toStdString();
        list->setCurrentIndex(list->model()->index(row, 0));
    }
    // A modeless window sits inside an MDI sub-window, so the wrapper is deleted rather than the
    // widget alone, which would leave an empty frame in the workspace. A window without a wrapper
    // is deleted directly.
    void closeModeless(const QString &name)
    {
        if (QWidget *w = core::openWindow(name))
            delete (qobject_cast<QMdiSubWindow *>(w->parentWidget()) ? w->parentWidget() : w);
    }
    // This only finds statements when the test has switched the connection's statement log on. The
    // match is by substring, so a procedure name alone is enough.
    bool statementRan(const QString &part) const
    {
        const QStringList &log = session->connection().statementLog();
        return std::any_of(log.begin(), log.end(), [&](const QString &s) { return s.contains(part); });
    }
    // A widget placed on a toolbar is shown or hidden through its action, so the action's
    // visibility is what counts there.
    bool shown(const char *name) const
    {
        QWidget *w = main->findChild<QWidget *>(QString::fromLatin1(name));
        // A button on the toolbar shows through its place there.
        if (auto *bar = qobject_cast<QToolBar *>(w->parentWidget()))
            for (QAction *a : bar->actions())
                if (bar->widgetForAction(a) == w)
                    return a->isVisible();
        // isHidden is used rather than isVisible so the answer does not depend on the main window
        // itself being shown.
        return !w->isHidden();
    }
    QToolButton *button(const char *name) const { return main->findChild<QToolButton *>(QString::fromLatin1(name)); }
    // A test that steps the polls or the blinks by hand stops the window's own timers first.
    void stopTimers()
    {
        // These are the two polls, the two blink timers and the pharmacy notice poll; stopping
        // them keeps their own ticks from changing the buttons between the test's hand-made ticks.
        for (const char *n : {"Timer1", "Timer2", "tmrConsolidation", "tmrConsolidation1", "tmrNotice"})
            main->timer(QString::fromLatin1(n))->stop();
    }

    // The prompter records every modal dialog by name and every message box, and answers them in
    // place of a user.
    ScriptedPrompter prompter;
    std::unique_ptr<DemoSession> session;
    std::unique_ptr<shell::frmMain> main;
};

TEST_F(MainWindowCommands, EveryCommandOpensItsWindowWithItsPropertiesInOrder)
{
    recordEveryWindow();
    // The last three toolbar cases expect this admission's number and its hospital number 100201
    // as properties, so it must be the selected row.
    select(QStringLiteral("260301"));  // an admission with no consolidated visit
    // The demo's notices show the three notice buttons.
    stopTimers();
    main->Timer1_Timer();
    main->tmrConsolidation_Timer();
    main->tmrNotice_Timer();
    enum Via { Menu, Button, Toolbar };
    struct Case {
        Via via;
        const char *control;
        const char *window;
        const char *properties;
        bool modal;
    };
    // The properties column is the recorded sets joined with ';' in order. ComputeHMO names its
    // hospital number HospNumber, while Consolidate and AcctTransfer use HospNum. The modal column
    // says whether the window goes through the prompter or stays in the workspace.
    const Case cases[] = {
        {Menu, "mnuVerification", "frmVerification", "", true},
        {Menu, "mnuSubAllocationOfPayment", "frmShowAllocation", "FormType=P", true},
        {Menu, "mnuAdjustmentCorrection", "frmShowAllocation", "FormType=A", true},
        {Menu, "mnuUserSettings", "frmUserSettings", "FormType=BILLING", false},
        {Menu, "mnuPatientAccountStatus", "frmAccountStatusReport", "", true},
        {Menu, "mnuiListofOverstayingPatients", "frmListOfOverStayingPatients", "", true},
        {Menu, "mnuCert", "frmCertificate", "ReportType=1", true},
        {Menu, "mnuMRIProc", "frmCertificate", "ReportType=2", true},
        {Menu, "mnuRoom", "frmAdmCertificate", "ReportType=3", false},
        {Menu, "mnuPharmacy", "frmAdmCertificate", "ReportType=4", false},
        {Menu, "mnuBuildCoMaker", "frmCoMakerEntry", "", true},
        {Menu, "mnuClearance", "frmClearanceTime", "", true},
        {Menu, "mnuUserLogs", "frmPassEntry", "", true},
        {Button, "cmdCommunication", "frmCommunication", "", true},
        {Button, "cmdConsolidate", "frmForConsolidation", "", false},
        {Button, "cmdNotice", "frmNoticePharmacy", "", true},
        {Toolbar, "Verification", "frmVerification", "", true},
        {Toolbar, "NoCredit", "frmCashBasisPatients", "", true},
        {Toolbar, "DischargeStatus", "frmDischargeNoticeStatus", "", false},
        {Toolbar, "Consolidate", "frmConsolidation", "AdmissionNumber=260301;HospNum=100201", false},
        {Toolbar, "AcctTransfer", "frmTransferAccount", "AdmissionNumber=260301;HospNum=100201", true},
        {Toolbar, "keyPaymentRequest", "frmPaymentRequest", "", false},
        {Toolbar, "ComputeHMO", "frmSOABreakDown", "AdmissionNumber=260301;HospNumber=100201", true},
    };
    // Counters and dialogs are cleared for each case, so every check sees only that case's
    // command.
    for (const Case &c : cases) {
        const QString window = QString::fromLatin1(c.window);
        RecordingWindow::made = 0;
        RecordingWindow::sets.clear();
        prompter.dialogs.clear();
        if (c.via == Menu)
            main->menuEntry(QString::fromLatin1(c.control))->trigger();
        else if (c.via == Button)
            button(c.control)->click();
        else
            main->toolbarButton(QString::fromLatin1(c.control))->trigger();
        EXPECT_EQ(RecordingWindow::made, 1) << c.control;
        EXPECT_EQ(RecordingWindow::sets.join(QLatin1Char(';')), QString::fromLatin1(c.properties)) << c.control;
        // A modal window has finished by the time the command returns, so it is in the prompter's
        // list but no longer open.
        if (c.modal) {
            EXPECT_EQ(prompter.dialogs, QStringList{window}) << c.control;
            EXPECT_EQ(core::openWindow(window), nullptr) << c.control;
        } else {
            EXPECT_TRUE(prompter.dialogs.isEmpty()) << c.control;
            QWidget *open = core::openWindow(window);
            ASSERT_NE(open, nullptr) << c.control;
            EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(open->parentWidget())) << c.control << ": in the workspace";
            // Closing matters here: mnuRoom and mnuPharmacy both open frmAdmCertificate. If the
            // first were left open, the second would bring it forward, and made would be 0 instead
            // of 1.
            closeModeless(window);
        }
        EXPECT_TRUE(prompter.messages.isEmpty()) << c.control << ": " << prompter.lastText().toStdString();
    }
}

TEST_F(MainWindowCommands, ReportsFaceAndDischargeRunNothingAndUnregisteredWindowsOpenNothing)
{
    recordEveryWindow();
    // Reports and Discharge go through the click handler directly. An unknown menu key must also
    // open nothing and say nothing.
    main->Toolbar1_ButtonClick(QStringLiteral("Reports"));
    main->Toolbar1_ButtonClick(QStringLiteral("Discharge"));
    main->Toolbar1_ButtonMenuClick(QStringLiteral("NoSuchKey"));
    EXPECT_EQ(RecordingWindow::made, 0);
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_FALSE(main->toolbarButton(QStringLiteral("Discharge"))->isEnabled());

    // With the factories gone, commands for unregistered windows do nothing at all: no dialog, no
    // message and no open window.
    for (const char *n : kWindows)
        core::unregisterDialog(QString::fromLatin1(n));
    main->menuEntry(QStringLiteral("mnuCert"))->trigger();
    main->menuEntry(QStringLiteral("mnuRoom"))->trigger();
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(core::openWindow(QStringLiteral("frmAdmCertificate")), nullptr);
}

TEST_F(MainWindowCommands, TheUserLogPromptIsTheRealOne)
{
    // These are the area's real windows rather than recording ones, so the prompter sees the
    // actual frmPassEntry dialog.
    shell::registerAreaWindows();
    main->menuEntry(QStringLiteral("mnuUserLogs"))->trigger();
    EXPECT_EQ(prompter.dialogs, QStringList{QStringLiteral("frmPassEntry")});
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(MainWindowCommands, EveryRegisteredWindowOpensForReal)
{
    shell::registerAreaWindows();
    stopTimers();
    main->Timer1_Timer();
    main->tmrConsolidation_Timer();
    main->tmrNotice_Timer();
    struct Case {
        std::function<void()> run;
        const char *window;
        bool modal;
    };
    // Each helper returns a command that is run later. The names are string literals, so capturing
    // the pointer stays valid.
    auto menu = [this](const char *name) { return [this, name] { main->menuEntry(QString::fromLatin1(name))->trigger(); }; };
    auto click = [this](const char *name) { return [this, name] { button(name)->click(); }; };
    auto key = [this](const char *name) { return [this, name] { main->toolbarButton(QString::fromLatin1(name))->trigger(); }; };
    const Case cases[] = {
        {menu("mnuVerification"), "frmVerification", true},
        {menu("mnuPatientAccountStatus"), "frmAccountStatusReport", true},
        {menu("mnuiListofOverstayingPatients"), "frmListOfOverStayingPatients", true},
        {menu("mnuClearance"), "frmClearanceTime", true},
        {menu("mnuUserLogs"), "frmPassEntry", true},
        {click("cmdCommunication"), "frmCommunication", true},
        {click("cmdNotice"), "frmNoticePharmacy", true},
        {key("DischargeStatus"), "frmDischargeNoticeStatus", false},
    };
    // These five must be registered by the shell itself; the other cases are skipped when their
    // window is not registered.
    for (const char *own : {"frmPassEntry", "frmCommunication", "frmNoticePharmacy", "frmClearanceTime", "frmDischargeNoticeStatus"})
        ASSERT_TRUE(core::hasDialog(QString::fromLatin1(own))) << own;
    for (const Case &c : cases) {
        const QString window = QString::fromLatin1(c.window);
        if (!core::hasDialog(window))
            continue;  // that area's window is not in this build yet
        prompter.dialogs.clear();
        c.run();
        if (c.modal) {
            EXPECT_EQ(prompter.dialogs, QStringList{window}) << c.window;
        } else {
            QWidget *open = core::openWindow(window);
            ASSERT_NE(open, nullptr) << c.window;
            EXPECT_EQ(open->objectName(), window);
            // Closing the modeless status window keeps it from being brought forward by a later
            // case.
            open->close();
        }
        EXPECT_TRUE(prompter.messages.isEmpty()) << c.window << ": " << prompter.lastText().toStdString();
    }
}

// The toolbar's commands and the billing notice answer keys their tips name, typed in the main
// window; no two commands of the window share a key.
TEST_F(MainWindowCommands, ToolbarCommandsAndTheNoticeAnswerTheKeysTheirTipsName)
{
    shell::registerAreaWindows();
    stopTimers();
    main->Timer1_Timer();  // the demo's discharge orders show the notice
    // Key presses only reach the main window's shortcuts while it is the active window.
    ASSERT_TRUE(testing_support::activate(main.get()));
    QStringList keys;
    for (QAction *a : main->findChildren<QAction *>())
        if (!a->shortcut().isEmpty())
            keys << a->shortcut().toString();
    for (QToolButton *b : main->findChildren<QToolButton *>())
        if (!b->shortcut().isEmpty())
            keys << b->shortcut().toString();
    // removeDuplicates shrinks the list whenever any key appears twice, so equal sizes mean every
    // key is distinct.
    const qsizetype all = keys.size();
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), all) << keys.join(u' ').toStdString();
    for (QAction *a : main->findChild<QToolBar *>(QStringLiteral("Toolbar1"))->actions()) {
        // Separators and unnamed actions have no command. Toolbar1_ComputeHMO is the one named
        // action not required to have a key.
        if (a->isSeparator() || a->objectName().isEmpty() || a->objectName() == QLatin1String("Toolbar1_ComputeHMO"))
            continue;
        EXPECT_FALSE(a->shortcut().isEmpty()) << a->objectName().toStdString();
        // The tip must show the key in its native text form, as the user would read it.
        EXPECT_TRUE(a->toolTip().contains(a->shortcut().toString(QKeySequence::NativeText))) << a->toolTip().toStdString();
    }
    EXPECT_TRUE(button("cmdCommunication")->toolTip().contains(QStringLiteral("Ctrl+Shift+N")));

    prompter.dialogs.clear();
    testing_support::press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    // A button's key clicks it once its press has shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prompter.dialogs.isEmpty(); }, 10000));
    EXPECT_EQ(prompter.dialogs, QStringList{QStringLiteral("frmCommunication")});
    // The main window is activated again before the next key, so that key also reaches its
    // shortcuts.
    ASSERT_TRUE(testing_support::activate(main.get()));
    // The toolbar key opens the status window at once, so no wait is needed before looking it up.
    testing_support::press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QWidget *status = core::openWindow(QStringLiteral("frmDischargeNoticeStatus"));
    ASSERT_NE(status, nullptr);
    status->close();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.lastText().toStdString();
}

TEST_F(MainWindowCommands, AnOpenWindowIsBroughtForwardWithItsNewPropertiesAndTheDrugFrame)
{
    recordEveryWindow();
    const QString name = QStringLiteral("frmAdmCertificate");
    // mnuRoom sets ReportType 3 and leaves the drug frame hidden.
    main->menuEntry(QStringLiteral("mnuRoom"))->trigger();
    QWidget *first = core::openWindow(name);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->findChild<QWidget *>(QStringLiteral("fraDrug"))->isHidden());  // mnuRoom leaves it

    // With the window still open, mnuPharmacy reuses it: no second window is made, ReportType=4 is
    // appended to the recorded sets, the drug frame is shown and its sub-window becomes active.
    main->menuEntry(QStringLiteral("mnuPharmacy"))->trigger();
    EXPECT_EQ(core::openWindow(name), first);
    EXPECT_EQ(RecordingWindow::made, 1);
    EXPECT_EQ(RecordingWindow::sets, (QStringList{QStringLiteral("ReportType=3"), QStringLiteral("ReportType=4")}));
    EXPECT_FALSE(first->findChild<QWidget *>(QStringLiteral("fraDrug"))->isHidden());
    EXPECT_EQ(main->workspace()->activeSubWindow(), first->parentWidget());
    closeModeless(name);
}

TEST_F(MainWindowCommands, ReportsDropDownRunsTheMenuHandlers)
{
    // The admin report dialogs are registered first; recordEveryWindow then replaces only the
    // names in kWindows, frmAccountStatusReport among them.
    admin::registerWindows();  // the report dialogs
    recordEveryWindow();
    main->findChild<QAction *>(QStringLiteral("ReportsDropDown_AccountStatus"))->trigger();
    EXPECT_EQ(prompter.dialogs, QStringList{QStringLiteral("frmAccountStatusReport")});

    // Each other entry does what its menu entry does: the same dialogs and messages.
    const std::pair<const char *, const char *> entries[] = {
        {"Discharges", "mnuDischargesWithOpenBills"}, {"PersonalAccounts", "mnuPersonalAccounts"},
        {"Admissions", "mnuAdmissions"},              {"DischargesForTheDay", "mnuDischarges"},
        {"DailyCensus", "mnuDailyCensus"},
    };
    // outcome turns whatever a command did into one list, in a fixed order: dialogs, then message
    // texts, then other visible top-level windows, then workspace windows with their titles. It
    // closes the windows and deletes the sub-windows as it goes, so each run starts clean. The
    // finder's own sub-window is kept.
    auto outcome = [&](const std::function<void()> &run) {
        prompter.dialogs.clear();
        prompter.messages.clear();
        run();
        QStringList seen = prompter.dialogs;
        for (const ui::Message &m : prompter.messages)
            seen << m.text;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != main.get())
                seen << w->objectName(), w->close();
        for (QMdiSubWindow *sub : main->workspace()->subWindowList())
            if (sub->objectName() != QLatin1String("frmLookUpWindow"))
                seen << sub->widget()->objectName() + QLatin1Char('/') + sub->windowTitle(), delete sub;
        return seen;
    };
    for (const auto &[key, menu] : entries) {
        const QStringList viaDropDown = outcome([&] {
            main->findChild<QAction *>(QStringLiteral("ReportsDropDown_") + QString::fromLatin1(key))->trigger();
        });
        const QStringList viaMenu = outcome([&] { main->menuEntry(QString::fromLatin1(menu))->trigger(); });
        // A non-empty menu outcome keeps the comparison from passing just because both commands
        // did nothing.
        EXPECT_FALSE(viaMenu.isEmpty()) << key;
        EXPECT_EQ(viaDropDown, viaMenu) << key;
    }
}

TEST_F(MainWindowCommands, RoomRatesShowTheListWithoutWaiting)
{
    auto &g = core::g();
    main->toolbarButton(QStringLiteral("RoomRates"))->trigger();
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.lastText().toStdString();
    // The room list opens without any prompt. CurrentReport holds the opened report, and its first
    // parameter is the hospital's first address line.
    ASSERT_TRUE(g.CurrentReport);
    EXPECT_TRUE(g.CurrentReport->fileName().endsWith(QLatin1String("ListOfRoomRates.rpt"), Qt::CaseInsensitive));
    EXPECT_EQ(g.CurrentReport->parameterValue(0).toString(), g.Address1);
    const auto subs = main->workspace()->subWindowList();
    EXPECT_TRUE(std::any_of(subs.begin(), subs.end(), [](QMdiSubWindow *s) { return s->windowTitle() == QLatin1String("List of Rooms"); }));
    // A null override cursor means any wait cursor the command set was restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A report that cannot be opened says why and shows nothing.
    g.ReportsPath = QStringLiteral("/nonexistent/REPORTS");
    // On an unreadable report path the command shows one Error message, adds no sub-window and
    // still restores the cursor.
    const int before = main->workspace()->subWindowList().size();
    main->toolbarButton(QStringLiteral("RoomRates"))->trigger();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Error"));
    EXPECT_EQ(main->workspace()->subWindowList().size(), before);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowCommands, ConsolidationAndItsUndoingAskTheDatabaseFirst)
{
    recordEveryWindow();
    auto &c = session->connection();
    // The statement log is switched on so the test can check which procedures ran and which did
    // not.
    c.setStatementLog(true);
    const QString refusal = QStringLiteral("Sorry, you are not allowed to use this option to OPD");
    // The demo has two out-patient visits consolidated into admission 260314; this count shows
    // whether an undo released them.
    auto consolidatedVisits = [&] {
        return query("select count(*) as n from Patient_Data..tbOutPatient where AdmNum = '260314'").value(QStringLiteral("n")).toInt();
    };

    // No selection: the finder's message, nothing asked.
    for (const char *key : {"Consolidate", "Unconsolidate"}) {
        prompter.messages.clear();
        main->toolbarButton(QString::fromLatin1(key))->trigger();
        ASSERT_EQ(prompter.messages.size(), 1) << key;
        EXPECT_EQ(prompter.lastText(), kNoSelection);
    }
    // An out-patient visit: refused before any database call.
    select(QStringLiteral("260414B"));
    // The log is cleared so the later check covers only the refused out-patient commands.
    c.clearStatementLog();
    for (const char *key : {"Consolidate", "Unconsolidate"}) {
        prompter.messages.clear();
        main->toolbarButton(QString::fromLatin1(key))->trigger();
        ASSERT_EQ(prompter.messages.size(), 1) << key;
        EXPECT_EQ(prompter.lastText(), refusal);
        EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
        EXPECT_EQ(prompter.messages.last().title, ui::programTitle());
    }
    EXPECT_FALSE(statementRan(QStringLiteral("CheckIfConsolidated")));

    // Already consolidated: no window.
    select(QStringLiteral("260314"));
    prompter.messages.clear();
    main->toolbarButton(QStringLiteral("Consolidate"))->trigger();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("The patient has already been consolidated"));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Information);
    EXPECT_EQ(RecordingWindow::made, 0);
    // The consolidation check runs with the selected admission number before any window would
    // open.
    EXPECT_TRUE(statementRan(QStringLiteral("Billing..sp_Billing_CheckIfConsolidated '260314'")));

    // Unconsolidating answered No: nothing runs, nothing more is said.
    prompter.messages.clear();
    c.clearStatementLog();
    // The scripted No answers the confirmation, so the undo procedure never runs and the count
    // stays 2.
    prompter.answer(ui::Answer::No);
    main->toolbarButton(QStringLiteral("Unconsolidate"))->trigger();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Are you sure you want to unconsolidate OPD with In patient bill?"));
    EXPECT_EQ(prompter.messages.last().buttons, ui::Buttons::YesNo);
    EXPECT_FALSE(statementRan(QStringLiteral("UnConsolidate")));
    EXPECT_EQ(consolidatedVisits(), 2);

    // A failing undo keeps the visits consolidated and says so, with the database's reason: the
    // admission's bill was closed.
    runRaw(QStringLiteral("UPDATE Patient_Data.tbPatient SET BillingDate = '2026-03-16 10:00:00' WHERE IDNum = '260314';"));
    prompter.messages.clear();
    main->toolbarButton(QStringLiteral("Unconsolidate"))->trigger();
    // There are two messages: the confirmation, then the error.
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("An error occurred while unconsolidating the patients\r\nThe visits cannot be unconsolidated: "
                                                  "the bill of admission 260314 was already closed (BILLED). Use the RECALL option first."));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
    EXPECT_EQ(consolidatedVisits(), 2);

    // Recalled; Yes: the visits are released.
    runRaw(QStringLiteral("UPDATE Patient_Data.tbPatient SET BillingDate = NULL WHERE IDNum = '260314';"));
    prompter.messages.clear();
    main->toolbarButton(QStringLiteral("Unconsolidate"))->trigger();
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("In patient charges has been successfully unconsolidated with OPD charges"));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Information);
    EXPECT_EQ(consolidatedVisits(), 0);
    // The undo procedure gets the admission number and then a second number, 100292, in that
    // order.
    EXPECT_TRUE(statementRan(QStringLiteral("Billing..sp_BILLING_UnConsolidate '260314', '100292'")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Now nothing is consolidated into it.
    prompter.messages.clear();
    main->toolbarButton(QStringLiteral("Unconsolidate"))->trigger();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("The patient was not consolidated with OPD bill!"));
    // With nothing consolidated, the consolidation check passes and the window opens, so made
    // becomes 1.
    main->toolbarButton(QStringLiteral("Consolidate"))->trigger();
    EXPECT_EQ(RecordingWindow::made, 1);
    closeModeless(QStringLiteral("frmConsolidation"));

    // A check that fails shows its error and opens nothing.
    companions::clsCurrentUser nobody;
    core::g().CurrentUser = &nobody;
    prompter.messages.clear();
    main->toolbarButton(QStringLiteral("Consolidate"))->trigger();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Error"));
    EXPECT_EQ(RecordingWindow::made, 1);
    core::g().CurrentUser = &session->user;
}

TEST_F(MainWindowCommands, UserSettingsNeedTheRight)
{
    // The clerk lacks the user settings right: one information message titled Message, and no
    // window.
    start(QStringLiteral("clerk"));
    recordEveryWindow();
    main->menuEntry(QStringLiteral("mnuUserSettings"))->trigger();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("You are not authorized to edit USER SETTINGS."));
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Message"));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Information);
    EXPECT_EQ(RecordingWindow::made, 0);
}

// Deposit Allocation and the notice buttons open by the right the save made in their window asks,
// read as they open: without it the clerk is told so and nothing opens.
TEST_F(MainWindowCommands, DepositAllocationAndTheNoticesOpenByTheRightTheirSaveAsks)
{
    const struct {
        const char *user;
        // Each flag says whether that user's right lets the matching commands open their window.
        bool allocation, communication, consolidation;  // UpdateBill, HPBS, Consolidate
    } cases[] = {
        {"clerk", true, true, false},
        {"cashier", false, false, true},
        {"viewer", false, false, false},
    };
    for (const auto &c : cases) {
        // Each user gets a fresh session and main window, and the polls are ticked so the notice
        // buttons have their state.
        start(QString::fromLatin1(c.user));
        recordEveryWindow();
        stopTimers();
        main->Timer1_Timer();
        main->tmrConsolidation_Timer();
        const std::pair<std::function<void()>, bool> commands[] = {
            {[&] { main->menuEntry(QStringLiteral("mnuSubAllocationOfPayment"))->trigger(); }, c.allocation},
            {[&] { main->menuEntry(QStringLiteral("mnuAdjustmentCorrection"))->trigger(); }, c.allocation},
            {[&] { button("cmdCommunication")->click(); }, c.communication},
            {[&] { button("cmdConsolidate")->click(); }, c.consolidation},
        };
        int k = 0;
        for (const auto &[command, opens] : commands) {
            SCOPED_TRACE(std::string(c.user) + " command " + std::to_string(k++));
            RecordingWindow::made = 0;
            prompter.messages.clear();
            command();
            EXPECT_EQ(RecordingWindow::made, opens ? 1 : 0);
            // When the right is missing, the prompter's last text is the shared not-allowed text;
            // when it is present, nothing is said.
            EXPECT_EQ(prompter.lastText(), opens ? QString() : companions::notAllowedText());
            // Only the consolidation list is modeless, so it is the only window left open between
            // commands.
            closeModeless(QStringLiteral("frmForConsolidation"));
        }
    }
}

TEST_F(MainWindowCommands, TimersAfterLoad)
{
    struct Case {
        const char *timer;
        int interval;
        bool running;
    };
    // The two polls tick every minute and the two blink timers every 50 ms. The pharmacy poll is
    // stopped after load.
    for (const Case &c : {Case{"Timer1", 60000, true}, Case{"tmrConsolidation", 60000, true}, Case{"tmrNotice", 60000, false},
                          Case{"Timer2", 50, true}, Case{"tmrConsolidation1", 50, true}}) {
        QTimer *t = main->timer(QString::fromLatin1(c.timer));
        ASSERT_NE(t, nullptr) << c.timer;
        EXPECT_EQ(t->interval(), c.interval) << c.timer;
        EXPECT_EQ(t->isActive(), c.running) << c.timer;
    }
    // Nothing shows before the first poll.
    for (const char *n : {"cmdCommunication", "lblCommunication", "cmdConsolidate", "lblForConsolidation", "cmdNotice"})
        EXPECT_FALSE(shown(n)) << n;

    // The timers run their ticks: the blink moves, and a poll shows the demo's discharge notices.
    main->timer(QStringLiteral("Timer1"))->setInterval(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->BlinkStep() != 0 && shown("cmdCommunication"); }, 10000));
    EXPECT_NE(main->BlinkStep(), 0);
    EXPECT_TRUE(shown("cmdCommunication"));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(MainWindowCommands, PollsShowAndHideTheNoticeButtons)
{
    stopTimers();
    struct Case {
        std::function<void(shell::frmMain &)> tick;
        const char *button, *label;
        const char *clear;  // leaves the procedure without rows
    };
    // Each tick is a member function pointer wrapped in std::function and called on the main
    // window. The clear script leaves that poll with nothing pending.
    const Case cases[] = {
        {&shell::frmMain::Timer1_Timer, "cmdCommunication", "lblCommunication",
         "UPDATE Station.tbNurseDischargeNotice SET PrintingDate = '2026-03-16 08:00:00' WHERE PrintingDate IS NULL"},
        {&shell::frmMain::tmrConsolidation_Timer, "cmdConsolidate", "lblForConsolidation",
         "UPDATE Patient_Data.tbPatient SET DcrDate = '2026-03-16 08:00:00' WHERE DcrDate IS NULL"},
    };
    for (const Case &c : cases) {
        c.tick(*main);
        EXPECT_TRUE(shown(c.button)) << c.button;
        EXPECT_TRUE(shown(c.label)) << c.label;
        // A poll that fails keeps the button and says nothing.
        companions::clsCurrentUser nobody;
        core::g().CurrentUser = &nobody;
        c.tick(*main);
        core::g().CurrentUser = &session->user;
        EXPECT_TRUE(shown(c.button)) << c.button;
        runRaw(QString::fromLatin1(c.clear));
        c.tick(*main);
        EXPECT_FALSE(shown(c.button)) << c.button;
        EXPECT_FALSE(shown(c.label)) << c.label;
    }
    // A missing procedure fails the same way.
    runRaw(QStringLiteral("DROP VIEW Station.vwPendingDischargeNotice;"));
    main->Timer1_Timer();
    EXPECT_FALSE(shown("cmdCommunication"));

    // The pharmacy button alternates its colour from one poll to the next while notices exist.
    QToolButton *notice = button("cmdNotice");
    // The notice button starts light yellow. Each pharmacy poll with requests pending swaps it
    // with the palette's button face: yellow, face, yellow.
    const QColor face = QApplication::palette().color(QPalette::Button);
    EXPECT_EQ(shell::frmMain::backColour(notice), QColor(255, 255, 192));
    main->tmrNotice_Timer();
    EXPECT_TRUE(shown("cmdNotice"));
    EXPECT_EQ(shell::frmMain::backColour(notice), face);
    main->tmrNotice_Timer();
    EXPECT_EQ(shell::frmMain::backColour(notice), QColor(255, 255, 192));
    // A failing poll leaves both the visibility and the colour as they were.
    companions::clsCurrentUser nobody;
    core::g().CurrentUser = &nobody;
    main->tmrNotice_Timer();
    core::g().CurrentUser = &session->user;
    EXPECT_TRUE(shown("cmdNotice"));
    EXPECT_EQ(shell::frmMain::backColour(notice), QColor(255, 255, 192));
    // Marking every communication row X leaves no pending request, so the next poll hides the
    // button.
    runRaw(QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'X'"));
    main->tmrNotice_Timer();
    EXPECT_FALSE(shown("cmdNotice"));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(MainWindowCommands, PharmacyListStopsItsPollWhileOpenAndPollsOnceAfter)
{
    recordEveryWindow();
    QTimer *poll = main->timer(QStringLiteral("tmrNotice"));
    bool runningWhileOpen = true;
    // The callback runs while the pharmacy list is open as a modal dialog. It records whether the
    // poll was running then and closes the dialog as rejected.
    prompter.onDialog([&](QDialog &) {
        runningWhileOpen = poll->isActive();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(shown("cmdNotice"));
    // The button was hidden before. It is shown after, which proves one poll ran once the list
    // closed, besides the timer being restarted.
    main->runCommand(QStringLiteral("cmdNotice"));
    EXPECT_FALSE(runningWhileOpen);
    EXPECT_TRUE(poll->isActive());
    EXPECT_TRUE(shown("cmdNotice"));  // the demo's pending pharmacy requests
}

TEST_F(MainWindowCommands, OneBlinkStepForBothButtons)
{
    stopTimers();
    // The twelve colours go from light yellow down to dark olive and back, with each end repeated,
    // so the cycle returns to its start.
    const QColor expected[] = {{255, 255, 192}, {255, 255, 128}, {255, 255, 0}, {192, 192, 0}, {128, 128, 0}, {64, 64, 0},
                               {64, 64, 0},     {128, 128, 0},   {192, 192, 0}, {255, 255, 0}, {255, 255, 128}, {255, 255, 192}};
    QToolButton *communication = button("cmdCommunication");
    QToolButton *consolidate = button("cmdConsolidate");
    ASSERT_EQ(main->BlinkStep(), 0);
    // Each Timer2 tick colours the communication button with the current step and then advances
    // it. After twelve ticks the step wraps back to 0.
    for (int step = 0; step < 12; ++step) {
        main->Timer2_Timer();
        EXPECT_EQ(shell::frmMain::backColour(communication), expected[step]) << step;
    }
    EXPECT_EQ(main->BlinkStep(), 0);
    // Both timers advance the one step: each button takes every second colour.
    main->Timer2_Timer();
    main->tmrConsolidation1_Timer();
    EXPECT_EQ(shell::frmMain::backColour(communication), expected[0]);
    EXPECT_EQ(shell::frmMain::backColour(consolidate), expected[1]);
    EXPECT_EQ(main->BlinkStep(), 2);
}

} // namespace

namespace {

// The notice panels' captions click as their pictures do: "For Consolidation..." opens the
// consolidation list, "Notice for Billing..." the discharge notices.
TEST_F(MainWindowCommands, TheNoticeCaptionsClickAsTheirPictures)
{
    recordEveryWindow();
    // The window is shown because a click needs a visible label, and the captions are only visible
    // once their polls have ticked.
    main->show();
    ASSERT_TRUE(testing_support::activate(main.get()));
    stopTimers();
    main->Timer1_Timer();
    main->tmrConsolidation_Timer();
    // Each caption must open exactly one window. Only the consolidation list stays open, so it is
    // closed before the next caption is clicked.
    for (const char *label : {"lblForConsolidation", "lblCommunication"}) {
        auto *caption = main->findChild<QLabel *>(QString::fromLatin1(label));
        ASSERT_TRUE(caption && caption->isVisible()) << label;
        RecordingWindow::made = 0;
        testing_support::clickOn(caption);
        EXPECT_EQ(RecordingWindow::made, 1) << label;
        if (QWidget *opened = core::openWindow(QStringLiteral("frmForConsolidation")))
            opened->close();
    }
}

} // namespace
