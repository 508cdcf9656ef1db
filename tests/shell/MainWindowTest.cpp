/*
 * Tests of the main billing window, each run inside a demo session for one user with a scripted
 * prompter that records messages and dialog names instead of showing them. A test sets the shared
 * globals from core::g(), builds a frmMain, calls MDIForm_Load and then checks menu entries,
 * toolbar buttons, saved settings and database rows. The globals and the user settings file
 * outlive a window and carry over between tests, so each test sets the values it depends on before
 * building its window. The session and the prompter are created before the window and live longer
 * than it.
 */
#include "admin/Registration.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "core/Registry.h"
#include "core/Rights.h"
#include "finder/frmLookUp.h"
#include "shell/frmMain.h"
#include "platform/reportengine/ReportsFolder.h"
#include "platform/ui/MessageBox.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"
#include "support/Widgets.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

using testing_support::DemoSession;
using testing_support::ScriptedPrompter;

namespace {

// Looks up a menu entry by its object name, given in Latin-1, and reports whether it is visible.
bool shown(shell::frmMain &w, const char *name) { return w.menuEntry(QString::fromLatin1(name))->isVisible(); }

void clearPrinterSetting()
{
    // Clears every key in the program's user settings file, not only the printer. This is why the
    // window-placement test also calls it, to get a true first start.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("billing-station"), ui::programTitle()).clear();
}

} // namespace

TEST(MainWindow, MenusFollowTheClientCode)
{
    // One client code, the menu names that must be visible or hidden after load, and the export
    // flag the load must leave.
    struct Case {
        const char *client;
        std::vector<const char *> visible;
        std::vector<const char *> hidden;
        bool exportFlag;
    };
    // "tnv" and "TNV " show that the code is matched exactly: case and a trailing space each
    // defeat the rule. An empty visible list means only the hidden entries are checked.
    const std::vector<Case> cases = {
        {"SRMC", {"mnuSchedDisc", "mnuDischarge", "mnuInpatientDailyRoomCharges"},
         {"mnuResident", "mnuPCSO", "mnuQOR", "mnuDailyReports", "mnuListOfAccountBalance", "mnuAcct", "mnuCash",
          "mnuCashDiscount", "mnuLOA", "mnuDailyCharges", "mnuBilledPatients", "mnuRequestList", "mnuEditDiscountRates"}, false},
        {"RUF", {"mnuResident", "mnuPCSO", "mnuQOR", "mnuQORPart2", "mnuCash", "mnuCashDiscount", "mnuInpatientDailyRoomChargesAll", "mnuDispensed"},
         {"mnuDailyReports", "mnuMonthlyReportsOut", "mnuSummaryDiscount"}, true},
        {"GOSPA", {"mnuResident", "mnuPCSO", "mnuQOR", "mnuDailyCharges"}, {"mnuQORPart2", "mnuCash"}, false},
        {"TNV", {"mnuDailyReports", "mnuMonthlyReportsIn", "mnuDailyReportsOut", "mnuMonthlyReportsOut", "mnuListOfAccountBalance"}, {"mnuResident"}, false},
        {"tnv", {}, {"mnuDailyReports", "mnuListOfAccountBalance"}, false},  // a mis-cased code matches no rule
        {"TNV ", {}, {"mnuDailyReports"}, false},
        {"VELK", {"mnuBilledPatients", "mnuAcct"}, {}, false},
        {"QAV", {"mnuDoctorBusinessVolume", "mnuLOA", "mnuListNotice", "mnuCash"}, {"mnuSummaryDiscount", "mnuAcct"}, false},
        {"FROTEN", {}, {"mnuInpatientDailyRoomCharges"}, false},
    };
    DemoSession s(QStringLiteral("admin"));
    ScriptedPrompter prompter;
    for (const Case &c : cases) {
        core::g().ClientName = QString::fromLatin1(c.client);
        // Reset before each load because RUF sets the flag to true; otherwise a later case would
        // see RUF's value.
        core::g().ClientExportFlag = false;
        // A fresh window for each case, so menu visibility set for an earlier client cannot carry
        // over.
        shell::frmMain w;
        w.MDIForm_Load();
        for (const char *n : c.visible)
            EXPECT_TRUE(shown(w, n)) << c.client << ": " << n;
        for (const char *n : c.hidden)
            EXPECT_FALSE(shown(w, n)) << c.client << ": " << n;
        EXPECT_EQ(core::g().ClientExportFlag, c.exportFlag) << c.client;
    }
}

TEST(MainWindow, PrinterChoiceIsCheckedAndSavedAtExit)
{
    clearPrinterSetting();
    DemoSession s(QStringLiteral("clerk"));
    ScriptedPrompter prompter;
    auto &g = core::g();
    // With this stored value the first window checks mnuOtherPrinter and not the LaserJet entry.
    // Closing then writes the value back unchanged.
    g.PrinterName = QStringLiteral("False");
    {
        shell::frmMain w;
        w.MDIForm_Load();
        EXPECT_TRUE(w.menuEntry(QStringLiteral("mnuOtherPrinter"))->isChecked());
        EXPECT_FALSE(w.menuEntry(QStringLiteral("mnuhpLaserJet"))->isChecked());
        w.close();
    }
    EXPECT_EQ(core::GetSetting(ui::programTitle(), QStringLiteral("settings"), QStringLiteral("printername")), QStringLiteral("False"));
    {
        shell::frmMain w;
        w.MDIForm_Load();
        w.menuEntry(QStringLiteral("mnuOtherPrinter"))->trigger();
        EXPECT_EQ(g.PrinterName, QStringLiteral("OtherPrinter"));
        // The two printer entries are exclusive: checking the LaserJet unchecks OtherPrinter. Its
        // name, "hp LaserJet 1320", is what gets saved at close.
        w.menuEntry(QStringLiteral("mnuhpLaserJet"))->trigger();
        EXPECT_TRUE(w.menuEntry(QStringLiteral("mnuhpLaserJet"))->isChecked());
        EXPECT_FALSE(w.menuEntry(QStringLiteral("mnuOtherPrinter"))->isChecked());
        w.close();
    }
    EXPECT_EQ(core::GetSetting(ui::programTitle(), QStringLiteral("Settings"), QStringLiteral("PrinterName")), QStringLiteral("hp LaserJet 1320"));
    clearPrinterSetting();
}

// The first start opens the window maximized; later starts open it as the clerk left it.
TEST(MainWindow, OpensMaximizedFirstThenAsLastLeft)
{
    clearPrinterSetting();
    DemoSession s(QStringLiteral("clerk"));
    ScriptedPrompter prompter;
    {
        shell::frmMain w;
        // No saved placement exists after the clear, so the window opens maximized.
        w.showAsLastLeft();
        EXPECT_TRUE(w.isMaximized());
        w.showNormal();
        // Left normal at 640×480; the next start must restore exactly this size.
        w.resize(640, 480);
        w.close();
    }
    {
        shell::frmMain w;
        w.showAsLastLeft();
        EXPECT_FALSE(w.isMaximized());
        EXPECT_EQ(w.size(), QSize(640, 480));
        // Closing maximized makes the third start maximized again, so the maximized state is
        // saved, not only the size.
        w.showMaximized();
        w.close();
    }
    shell::frmMain w;
    w.showAsLastLeft();
    EXPECT_TRUE(w.isMaximized());
    w.close();
    clearPrinterSetting();
}

TEST(MainWindow, ClosingAppendsTheExitRemarkAndClosesTheLoginLog)
{
    DemoSession s(QStringLiteral("clerk"));
    ScriptedPrompter prompter;
    auto &c = s.connection();
    // Opens a log row for E1002 with the remark "LogIn (BILLING):". The close below acts on the
    // session's EmployeeCode, so it updates this row only if the clerk's code is E1002.
    core::OpenLoginLog(c, QStringLiteral("E1002"), QStringLiteral("LogIn (BILLING):"), QStringLiteral("12/12/2026 8:00:00 AM"));
    {
        shell::frmMain w;
        w.setUnloadAction([&] { core::CloseLoginLog(c, core::g().EmployeeCode); });
        w.MDIForm_Load();
        w.show();
        // Exit hides the window and runs the unload action, which appends "Exit program;" and
        // stamps LogOutDate.
        w.menuEntry(QStringLiteral("mnuExit"))->trigger();
        EXPECT_FALSE(w.isVisible());
    }
    // The newest row for the employee, by descending logsequence.
    auto row = c.execute(db::Statement("select Remarks, LogOutDate from Billing..tbBilling_UserLogin where EmployeeID = ? order by logsequence desc").arg("E1002"));
    EXPECT_EQ(row.text("Remarks"), QStringLiteral("LogIn (BILLING):Exit program;"));
    EXPECT_FALSE(row.isNull("LogOutDate"));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST(MainWindow, RightsToolbarAndTheCommandsComingBack)
{
    DemoSession s(QStringLiteral("clerk"));  // no Verify right, Reports right
    ScriptedPrompter prompter;
    core::g().isHMOTabular = false;
    shell::frmMain w;
    w.MDIForm_Load();
    EXPECT_FALSE(w.menuEntry(QStringLiteral("mnuVerification"))->isEnabled());
    EXPECT_TRUE(w.menuEntry(QStringLiteral("mnuReports"))->isEnabled());
    EXPECT_FALSE(w.toolbarButton(QStringLiteral("Discharge"))->isEnabled());
    EXPECT_EQ(w.toolbarButton(QStringLiteral("ComputeHMO")), nullptr);
    // Closing an out-patient screen reactivates the commands, but only as far as the rights allow.
    w.FormDeActivate();
    EXPECT_FALSE(w.menuEntry(QStringLiteral("mnuReports"))->isEnabled());
    // Reactivating brings back only what the rights grant: Reports comes back, Verification stays
    // off.
    w.FormActivate();
    EXPECT_TRUE(w.menuEntry(QStringLiteral("mnuReports"))->isEnabled());
    EXPECT_TRUE(w.toolbarButton(QStringLiteral("Reports"))->isEnabled());
    EXPECT_FALSE(w.menuEntry(QStringLiteral("mnuVerification"))->isEnabled());
    EXPECT_FALSE(w.toolbarButton(QStringLiteral("Verification"))->isEnabled());

    core::g().isHMOTabular = true;
    shell::frmMain hmo;
    hmo.MDIForm_Load();
    ASSERT_NE(hmo.toolbarButton(QStringLiteral("ComputeHMO")), nullptr);
    EXPECT_TRUE(hmo.toolbarButton(QStringLiteral("ComputeHMO"))->isEnabled()) << "the clerk holds the statements right";
}

// The HMO computation saves the shares the statements print: a user without the statements right
// finds its button off, and its key refused.
TEST(MainWindow, TheHmoComputationAsksForTheStatementsRight)
{
    DemoSession s(QStringLiteral("viewer"));
    ScriptedPrompter prompter;
    core::g().isHMOTabular = true;
    shell::frmMain w;
    w.MDIForm_Load();
    ASSERT_NE(w.toolbarButton(QStringLiteral("ComputeHMO")), nullptr);
    EXPECT_FALSE(w.toolbarButton(QStringLiteral("ComputeHMO"))->isEnabled());
    // Calling the handler directly gets past the disabled button, showing that the right is
    // checked in the handler as well.
    w.Toolbar1_ButtonClick(QStringLiteral("ComputeHMO"));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Sorry you are not allowed to process this option"));
    EXPECT_TRUE(prompter.dialogs.isEmpty());
}

TEST(MainWindow, TheSelectedPatientComesFromTheFinder)
{
    DemoSession s(QStringLiteral("clerk"));
    ScriptedPrompter prompter;
    shell::frmMain w;
    w.MDIForm_Load();
    w.show();
    // No search has run yet, so no row is selected: an information message, and the selection
    // stays empty.
    EXPECT_FALSE(w.GetSelectedData());
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Please select patient's record from the grid!\nNote: Be sure you have searched records"));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Information);
    EXPECT_TRUE(core::g().SelectedAdmissionNumber.isEmpty());

    finder::frmLookUp *f = w.lookUp();
    f->searchBox()->setText(QStringLiteral("DELA CRUZ"));
    f->cmdFind_Click();
    ASSERT_TRUE(w.GetSelectedData());
    // Column 0 of the current row supplies the admission number and column 7 the hospital number.
    const int row = f->list()->currentIndex().row();
    EXPECT_EQ(core::g().SelectedAdmissionNumber, testing_support::cellOf(*f->list(), row, 0));
    EXPECT_EQ(core::g().SelectedHospNum, testing_support::cellOf(*f->list(), row, 7));

    f->searchBox()->setText(QStringLiteral("NOBODY BY THAT NAME"));
    f->cmdFind_Click();
    // A search that finds nothing also clears the selection that the previous search left.
    EXPECT_FALSE(w.GetSelectedData());
    EXPECT_TRUE(core::g().SelectedAdmissionNumber.isEmpty());
}

TEST(MainWindow, CalculatorAndPageSetup)
{
    DemoSession s(QStringLiteral("clerk"));
    ScriptedPrompter prompter;
    shell::frmMain w;
    // A stand-in calculator that stays open, noting what its descriptors are: started on its own, not
    // waited for, holding none of this process's standard input, output or error (a test run that
    // reads them would wait until it is closed).
    QTemporaryDir dir;
    const QString noted = dir.filePath(QStringLiteral("descriptors"));
    const QString standIn = dir.filePath(QStringLiteral("calculator"));
    {
        // The script lists its own descriptors through find's -fprintf, writes to a .part file and
        // renames it, so the test never reads a half-written list. exec keeps the same pid for the
        // sleep, so killing that pid ends the program.
        QFile script(standIn);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The listing is written by find itself: a redirection of the shell's would show in it.
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "find /proc/$$/fd -mindepth 1 -fprintf '%1.part' '%f %l\\n'\n"
                                    "echo \"pid $$\" >> '%1.part'\n"
                                    "mv '%1.part' '%1'\n"
                                    "exec sleep 600\n").arg(noted).toUtf8());
        script.close();
        ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    // A descriptor this program holds open for programs it starts: the calculator gets none of it,
    // and it stays as it was here.
    const QString inheritedFile = dir.filePath(QStringLiteral("inherited"));
    ASSERT_TRUE(QFile(inheritedFile).open(QIODevice::WriteOnly));
    // Opened without O_CLOEXEC, so a started program would inherit it by default.
    const int inherited = ::open(QFile::encodeName(inheritedFile).constData(), O_RDONLY);
    ASSERT_GE(inherited, 0);
    const auto closeInherited = qScopeGuard([inherited] { ::close(inherited); });
    w.setCalculatorProgram(standIn);
    w.menuEntry(QStringLiteral("mnuCalculator"))->trigger();
    EXPECT_TRUE(prompter.messages.isEmpty());
    // Launching must not leave close-on-exec set on this process's own descriptor.
    EXPECT_EQ(::fcntl(inherited, F_GETFD) & FD_CLOEXEC, 0);
    // Waits up to 60 seconds for the renamed list to appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(noted); }, 60000));
    QFile file(noted);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    qint64 pid = 0;
    QMap<int, QString> held;
    // Each line is "fd target"; the line starting "pid " carries the script's process id.
    for (const QString &line : QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("pid ")))
            pid = line.mid(4).toLongLong();
        else
            held.insert(line.section(u' ', 0, 0).toInt(), line.section(u' ', 1));
    }
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGKILL);
    // Standard input, output and error of the calculator must all point at /dev/null.
    for (int fd : {0, 1, 2})
        EXPECT_EQ(held.value(fd), QStringLiteral("/dev/null")) << fd;
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        EXPECT_FALSE(it->startsWith(QStringLiteral("pipe:")) || it->startsWith(QStringLiteral("socket:"))) << it.key() << " " << it->toStdString();
        EXPECT_NE(*it, QFileInfo(inheritedFile).canonicalFilePath()) << it.key();
    }
    // Compares against this process's own standard descriptors. Those that are unreadable or
    // already /dev/null are skipped, since a match there is expected.
    for (int fd : {0, 1, 2}) {
        char target[256] = {};
        const ssize_t n = ::readlink(QStringLiteral("/proc/self/fd/%1").arg(fd).toLatin1().constData(), target, sizeof target - 1);
        const QString ours = n > 0 ? QString::fromLocal8Bit(target, n) : QString();
        if (!ours.isEmpty() && ours != QStringLiteral("/dev/null")) {
            EXPECT_FALSE(held.values().contains(ours)) << "the calculator holds this process's " << ours.toStdString();
        }
    }
    w.setCalculatorProgram(QStringLiteral("/nonexistent/calculator"));
    w.menuEntry(QStringLiteral("mnuCalculator"))->trigger();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("No calculator program was found on this workstation."));
    EXPECT_EQ(w.menuEntry(QStringLiteral("mnuCalculator"))->shortcut(), QKeySequence(Qt::Key_F12));

    // Page setup shows a page setup, not a print dialog; whatever the clerk does there is let be.
    bool pageSetup = false;
    // Records whether the dialog really is a page setup dialog, checks its title, and rejects it.
    prompter.onDialog([&](QDialog &d) {
        pageSetup = qobject_cast<QPageSetupDialog *>(&d) != nullptr;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Page Setup"));
        return int(QDialog::Rejected);
    });
    w.menuEntry(QStringLiteral("mnuPageSetUp"))->trigger();
    EXPECT_EQ(prompter.dialogs, QStringList{QStringLiteral("dlgCommonDialog")});
    EXPECT_TRUE(pageSetup);
    EXPECT_EQ(prompter.messages.size(), 1);
}

TEST(MainWindow, ReportEntriesAreWiredToTheirDialogsAndViewers)
{
    DemoSession s(QStringLiteral("admin"));
    ScriptedPrompter prompter;
    // The reports folder and the registered windows must be in place before a report entry is
    // triggered.
    core::g().ReportsPath = reportengine::reportsFolder();
    admin::registerWindows();
    shell::frmMain w;
    w.MDIForm_Load();

    // A report that needs nothing: straight to the modal viewer.
    prompter.onDialog([](QDialog &) { return int(QDialog::Accepted); });
    w.menuEntry(QStringLiteral("mnuListCashBasis"))->trigger();
    EXPECT_EQ(prompter.dialogs, QStringList{QStringLiteral("frmReportViewervbModal")});

    // A period report: the period dialog first, then the viewer; a cancelled period prints nothing.
    prompter.dialogs.clear();
    // Cancelling the period dialog must stop before the viewer: one dialog only, no message, and
    // no override cursor left behind.
    prompter.onDialog([](QDialog &d) { d.reject(); return int(QDialog::Rejected); });
    w.menuEntry(QStringLiteral("mnuWeeklyHospitalBill"))->trigger();
    ASSERT_EQ(prompter.dialogs.size(), 1);
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.lastText().toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(MainWindow, ReportsGuardedByRightsLettersAreRefused)
{
    DemoSession s(QStringLiteral("clerk"));  // letters "T": none of AESK
    ScriptedPrompter prompter;
    shell::frmMain w;
    w.MDIForm_Load();
    // The clerk lacks the letters this report needs, so it is refused before any dialog opens.
    w.menuEntry(QStringLiteral("mnuPersonalAccounts"))->trigger();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Sorry you are not allowed to process this option"));
    EXPECT_TRUE(prompter.dialogs.isEmpty());
}

