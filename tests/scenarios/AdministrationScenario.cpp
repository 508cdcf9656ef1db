// A new clerk's first day at the station, as the supervisor sets it up: the user is made with the
// database tool, given rights in the rights editor, and then logs in through the login dialog. The
// main window shows exactly the commands those rights allow.

#include "core/BillingScreens.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "core/Startup.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/companions/frmLogin.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseSettings.h"
#include "platform/db/EmbeddedBackend.h"
#include "finder/frmLookUp.h"
#include "inpatient/frmInPatient.h"
#include "platform/ui/FlatButton.h"
#include "shell/AreaWindows.h"
#include "shell/frmMain.h"
#include "ProgramRun.h"
#include "support/ScriptedPrompter.h"
#include "support/Widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::ScriptedPrompter;
using testing_support::child;
using testing_support::click;

namespace {

// A station on a fresh demo hospital: its database folder and the settings file that names it.
struct Station {
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("databases"));
    scenarios::StationSettings settings{dir.filePath(QStringLiteral("billing-station.ini")), folder};

    Station()
    {
        db::EmbeddedBackend::Options options;
        options.demo = true;
        db::EmbeddedBackend::open(folder, options);
    }

    // The database tool, as the supervisor runs it at a terminal; the password on standard input.
    int tool(const QStringList &arguments, const QString &password, QString *output = nullptr)
    {
        return scenarios::runBillingDb(arguments, password, output);
    }
    QVariant value(const QString &sql, const QStringList &values = {}) { return scenarios::otherStationValue(folder, sql, values); }
};

using Login = scenarios::ProgramRun;

// The commands of the main window each billing right switches, by the rights editor's box.
struct Guarded {
    int box;
    const char *right;
    QStringList commands;
};
const QList<Guarded> kGuarded = {
    {10, "Verify", {"mnuVerification", "Toolbar1_Verification"}},
    {12, "Reports", {"mnuReports", "Toolbar1_Reports"}},
    {11, "BuildFile", {"mnuBuildFile"}},
    {14, "Consolidate", {"Toolbar1_Consolidate", "Toolbar1_Unconsolidate"}},
    {15, "PartitionAccount", {"Toolbar1_AcctTransfer"}},
    {19, "ClearanceOverride", {"Toolbar1_DischargeStatus"}},
};

// The supervisor logs in, opens User Settings from the main window and saves the boxes given for the
// user found by the text typed; or, cancelling, checks every box and leaves with Cancel.
void giveRights(const QString &find, const QList<int> &boxes, bool cancel = false)
{
    Login admin(QStringLiteral("admin"), QStringLiteral("admin2026"));
    ASSERT_TRUE(admin.started) << admin.prompter.lastText().toStdString();
    admin.main->menuEntry(QStringLiteral("mnuUserSettings"))->trigger();
    auto *editor = qobject_cast<QDialog *>(core::openWindow(QStringLiteral("frmUserSettings")));
    ASSERT_TRUE(editor) << "User Settings opens the rights editor";
    auto *id = child<QLineEdit>(*editor, QStringLiteral("txtFileValue(0)"));
    id->setText(find);
    QTest::keyClick(id, Qt::Key_Return);
    ASSERT_EQ(child<QLineEdit>(*editor, QStringLiteral("txtFileValue(1)"))->text(), QStringLiteral("LIZA M. TAN"));
    if (cancel) {
        child<QCheckBox>(*editor, QStringLiteral("chkCashier(9)"))->setChecked(true);  // Check All
        click(*editor, QStringLiteral("optOptions(1)"));
        EXPECT_FALSE(editor->isVisible());
        delete editor;
        return;
    }
    for (const Guarded &g : kGuarded)
        child<QCheckBox>(*editor, QStringLiteral("chkCashier(%1)").arg(g.box))->setChecked(boxes.contains(g.box));
    child<QCheckBox>(*editor, QStringLiteral("chkCashier(24)"))->setChecked(boxes.contains(24));  // Update Bill
    click(*editor, QStringLiteral("optOptions(0)"));
    EXPECT_EQ(admin.prompter.lastText(), QStringLiteral("Billing Settings has been successfully saved."));
    delete editor;
}

} // namespace

TEST(AdministrationScenario, ANewUserSeesExactlyTheCommandsTheRightsEditorGave)
{
    Station station;

    // 1. The supervisor adds the clerk with the database tool, with the rights letter of charge entry;
    //    she has no rights row yet.
    QString said;
    ASSERT_EQ(station.tool({QStringLiteral("user"), station.folder, QStringLiteral("liza"), QStringLiteral("--employee"),
                            QStringLiteral("E2001"), QStringLiteral("--name"), QStringLiteral("LIZA M. TAN"),
                            QStringLiteral("--position"), QStringLiteral("Billing clerk"), QStringLiteral("--rights"), QStringLiteral("C")},
                           QStringLiteral("liza-first-day"), &said),
              0)
        << said.toStdString();
    EXPECT_EQ(station.value(QStringLiteral("select EmployeeCode from Billing..tbSecUser where UserID = 'liza'")).toString(),
              QStringLiteral("E2001"));
    EXPECT_FALSE(station.value(QStringLiteral("select PasswordHash from Billing..tbSecUser where UserID = 'liza'"))
                     .toString()
                     .contains(QStringLiteral("liza-first-day")));
    EXPECT_FALSE(station.value(QStringLiteral("select count(*) from Billing..tbFinancialUserSettings where UserID = 'E2001'")).toInt());

    // 2. Before any right is given she logs in and every guarded command is off.
    {
        Login liza(QStringLiteral("liza"), QStringLiteral("liza-first-day"));
        ASSERT_TRUE(liza.started) << liza.prompter.lastText().toStdString();
        EXPECT_EQ(core::g().EmployeeCode, QStringLiteral("E2001"));
        for (const Guarded &g : kGuarded)
            for (const QString &command : g.commands)
                EXPECT_FALSE(liza.on(command)) << command.toStdString();
    }

    // 3. The supervisor gives her Verification, Reports, Partition Account and Update Bill, found by
    //    her name.
    giveRights(QStringLiteral("TAN"), {10, 12, 15, 24});
    EXPECT_EQ(station.value(QStringLiteral("select Verify || Reports || BuildFile || Consolidate || PartitionAccount || ClearanceOverride"
                                           " || UpdateBill from Billing..tbFinancialUserSettings where UserID = 'E2001' and FormType = '2'"))
                  .toString(),
              QStringLiteral("1100101"));

    // Everything checked and then Cancel: the row stays as saved.
    giveRights(QStringLiteral("TAN"), {}, true);
    EXPECT_EQ(station.value(QStringLiteral("select Verify || Reports || BuildFile || Consolidate || PartitionAccount || ClearanceOverride"
                                           " || UpdateBill from Billing..tbFinancialUserSettings where UserID = 'E2001' and FormType = '2'"))
                  .toString(),
              QStringLiteral("1100101"));

    // 4. She logs in again: exactly those commands are on; the rest stay off.
    {
        Login liza(QStringLiteral("liza"), QStringLiteral("liza-first-day"));
        ASSERT_TRUE(liza.started);
        for (const Guarded &g : kGuarded)
            for (const QString &command : g.commands)
                EXPECT_EQ(liza.on(command), QList<int>({10, 12, 15}).contains(g.box)) << command.toStdString();
        EXPECT_FALSE(liza.on(QStringLiteral("Toolbar1_Discharge"))) << "off for every user";

        // On the in-patient screen her letter and her flag together let her post charges.
        inpatient::frmInPatient *screen = liza.openScreen(QStringLiteral("260312"));
        ASSERT_TRUE(screen) << liza.prompter.lastText().toStdString();
        EXPECT_TRUE(screen->optionButton(0)->isEnabled());
        screen->optionButton(0)->click();
        EXPECT_EQ(screen->EntryMode, QStringLiteral("UPDATE BILL"));

        // User Settings is the supervisor's: refused, and no editor opens.
        liza.main->menuEntry(QStringLiteral("mnuUserSettings"))->trigger();
        EXPECT_EQ(liza.prompter.lastText(), QStringLiteral("You are not authorized to edit USER SETTINGS."));
        EXPECT_EQ(core::openWindow(QStringLiteral("frmUserSettings")), nullptr);
    }

    // 5. A right taken back is gone at her next login; a wrong password opens nothing.
    giveRights(QStringLiteral("E2001"), {12, 19});
    {
        Login liza(QStringLiteral("liza"), QStringLiteral("liza-first-day"));
        ASSERT_TRUE(liza.started);
        for (const Guarded &g : kGuarded)
            for (const QString &command : g.commands)
                EXPECT_EQ(liza.on(command), g.box == 12 || g.box == 19) << command.toStdString();
        inpatient::frmInPatient *screen = liza.openScreen(QStringLiteral("260312"));
        ASSERT_TRUE(screen);
        EXPECT_FALSE(screen->optionButton(0)->isEnabled()) << "Update Bill taken back";
    }
    {
        Login wrong(QStringLiteral("liza"), QStringLiteral("not-her-password"));
        EXPECT_FALSE(wrong.started);
        EXPECT_FALSE(wrong.main);
    }

    // Every login left its closed row in the login log, under her employee code, and the refused
    // one a row of its own.
    EXPECT_EQ(station.value(QStringLiteral("select count(*) from Billing..tbBilling_UserLogin where EmployeeID = 'E2001' and LogOutDate is not null"
                                           " and Remarks not like 'Login refused%'")).toInt(), 3);
    EXPECT_EQ(station.value(QStringLiteral("select count(*) from Billing..tbBilling_UserLogin where EmployeeID = 'E2001' and LogOutDate is not null"
                                           " and Remarks = 'Login refused: wrong password;'")).toInt(), 1);
}
