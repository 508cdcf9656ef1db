#include "core/BillState.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "core/Rights.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/DemoSession.h"

#include <QAction>
#include <QMenuBar>
#include <QMenu>
#include <QMdiArea>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>

using testing_support::DemoSession;

TEST(Rights, LettersPassWhenAnyOneIsPresentCaseSensitively)
{
    struct Case { const char *letters; const char *rights; bool allowed; };
    const Case cases[] = {
        {"AESK", "A", true}, {"ACET", "A", true}, {"ACT", "A", true},  {"AESK", "S", true},  {"ATEKS", "S", true},
        {"AKS", "S", true},  {"ACET", "S", false}, {"TACE", "S", false}, {"ACT", "S", false}, {"A", "a", false},
        {"", "ACEKST", false}, {"AKS", "", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(core::HasUserRight(QString::fromLatin1(c.letters), QString::fromLatin1(c.rights)), c.allowed)
            << c.letters << " / " << c.rights;
    DemoSession s(QStringLiteral("auditor"));  // rights letters "S"
    EXPECT_TRUE(core::HasUserRight(QStringLiteral("AKS")));
    EXPECT_FALSE(core::HasUserRight(QStringLiteral("ACT")));
}

namespace {

// A stand-in window that carries the controls a rights routine names.
struct StandIn {
    QWidget window;
    QTabWidget *tabs;
    StandIn()
    {
        for (const char *n : {"mnuVerification", "mnuReports", "mnuBuildFile", "Toolbar1_Verification", "Toolbar1_Reports",
                              "Toolbar1_Discharge", "Toolbar1_Consolidate", "Toolbar1_Unconsolidate", "Toolbar1_AcctTransfer",
                              "Toolbar1_DischargeStatus"}) {
            auto *a = new QAction(&window);
            a->setObjectName(QString::fromLatin1(n));
        }
        for (int i = 0; i <= 6; ++i)
            (new QPushButton(&window))->setObjectName(QStringLiteral("cmdOption(%1)").arg(i));
        for (const char *n : {"cmdRevoke", "cmdTransfer", "cmdRUVCompute"})
            (new QPushButton(&window))->setObjectName(QString::fromLatin1(n));
        tabs = new QTabWidget(&window);
        tabs->setObjectName(QStringLiteral("SSTab1"));
        for (int i = 0; i < 7; ++i)
            tabs->addTab(new QWidget, QString::number(i));
    }
    bool on(const char *name) const
    {
        if (auto *a = window.findChild<QAction *>(QString::fromLatin1(name)))
            return a->isEnabled();
        return window.findChild<QWidget *>(QString::fromLatin1(name))->isEnabled();
    }
};

} // namespace

TEST(Rights, MainWindowFollowsTheRowAndDischargeIsAlwaysOff)
{
    DemoSession s(QStringLiteral("auditor"));  // verify, reports, clearance override, partition
    StandIn w;
    core::ApplyMainMenuRights(&w.window, QStringLiteral("E1005"), QStringLiteral("2"));
    EXPECT_TRUE(w.on("mnuVerification"));
    EXPECT_TRUE(w.on("Toolbar1_Verification"));
    EXPECT_TRUE(w.on("mnuReports"));
    EXPECT_FALSE(w.on("mnuBuildFile"));
    EXPECT_FALSE(w.on("Toolbar1_Consolidate"));
    EXPECT_TRUE(w.on("Toolbar1_AcctTransfer"));
    EXPECT_TRUE(w.on("Toolbar1_DischargeStatus"));
    EXPECT_FALSE(w.on("Toolbar1_Discharge"));

    // No row for the user and form type: everything guarded is off.
    core::ApplyMainMenuRights(&w.window, QStringLiteral("E1005"), QStringLiteral("3"));
    for (const char *n : {"mnuVerification", "mnuReports", "Toolbar1_Reports", "Toolbar1_AcctTransfer", "Toolbar1_Discharge"})
        EXPECT_FALSE(w.on(n)) << n;
}

TEST(Rights, TheMainWindowsOwnCommandsAreSwitchedNotThoseOfAnOpenScreen)
{
    DemoSession s(QStringLiteral("viewer"));  // no billing rights
    QMainWindow main;
    auto *area = new QMdiArea(&main);  // made first, as the main window makes its workspace
    main.setCentralWidget(area);
    auto *screen = new QWidget;
    auto *screenMenu = new QMenu(screen);
    screenMenu->addAction(QStringLiteral("Reports"))->setObjectName(QStringLiteral("mnuReports"));
    area->addSubWindow(screen);
    QMenu *menu = main.menuBar()->addMenu(QStringLiteral("&Reports"));
    QAction *reports = menu->addAction(QStringLiteral("Reports"));
    reports->setObjectName(QStringLiteral("mnuReports"));

    core::ApplyMainMenuRights(&main, QStringLiteral("E1006"), QStringLiteral("2"));
    EXPECT_FALSE(reports->isEnabled());
    EXPECT_TRUE(screenMenu->actions().first()->isEnabled()) << "the screen's own item is the screen's rights' business";
}

TEST(Rights, BillingScreensFollowTheRowAndSetTheBillFlags)
{
    DemoSession s(QStringLiteral("clerk"));  // every billing flag but revoke HBPS, payment request and RUV
    StandIn in;
    core::ApplyInPatientRights(&in.window, QStringLiteral("E1002"), QStringLiteral("2"));
    for (const char *n : {"cmdOption(0)", "cmdOption(1)", "cmdOption(3)", "cmdOption(4)", "cmdOption(5)", "cmdTransfer"})
        EXPECT_TRUE(in.on(n)) << n;
    EXPECT_FALSE(in.on("cmdRevoke"));
    EXPECT_FALSE(in.on("cmdRUVCompute"));
    EXPECT_TRUE(core::g().CanUpdateBill);
    EXPECT_TRUE(core::g().CanAdjustBill);
    for (int tab : {0, 1, 3, 4, 6})
        EXPECT_TRUE(in.tabs->isTabEnabled(tab)) << tab;
    EXPECT_FALSE(in.tabs->isTabEnabled(5));

    StandIn out;
    core::ApplyOutPatientRights(&out.window, QStringLiteral("nobody"), QStringLiteral("2"));
    for (const char *n : {"cmdOption(0)", "cmdOption(1)", "cmdOption(2)", "cmdOption(5)", "cmdOption(6)", "cmdRevoke"})
        EXPECT_FALSE(out.on(n)) << n;
    EXPECT_FALSE(out.tabs->isTabEnabled(0));
    EXPECT_FALSE(out.tabs->isTabEnabled(1));
    EXPECT_FALSE(out.tabs->isTabEnabled(3));
    EXPECT_TRUE(out.tabs->isTabEnabled(2));  // not named: untouched
    EXPECT_TRUE(out.on("cmdOption(3)"));
    EXPECT_FALSE(core::g().CanUpdateBill);
    EXPECT_FALSE(core::g().CanAdjustBill);
}

// A box of the rights editor that opens a window or tab is held with the letters that opening also
// tests, for every demo user: no demo role is given a tab its letters then refuse.
TEST(Rights, EveryDemoRoleHoldsTheLettersOfTheTabsItsRowOpens)
{
    DemoSession s;
    db::Recordset users = s.connection().execute(db::Statement(
        "select u.UserID, u.UserRights, f.* from Billing..tbSecUser u join Billing..tbFinancialUserSettings f on f.UserID = u.EmployeeCode"
        " and f.FormType = '2'"));
    int checked = 0;
    for (; !users.eof(); users.moveNext()) {
        for (const companions::Save save : companions::gatedSaves()) {
            const companions::Right right = companions::saveRight(save);
            if (right.column.isEmpty() || right.letters.isEmpty() || !users.value(right.column).toBool())
                continue;
            ++checked;
            EXPECT_TRUE(core::HasUserRight(right.letters, users.text(QStringLiteral("UserRights"))))
                << users.text(QStringLiteral("UserID")).toStdString() << " holds " << right.column.toStdString() << " without any of "
                << right.letters.toStdString();
        }
    }
    EXPECT_GT(checked, 0);
}

// No recorder watches outside the tests: a write on the signed-in user's connection that passed no
// gate, and is of no kind the gate does not need, is refused by the connection itself, in the gate's
// words, and nothing of it stays, however it was sent. The gated save, the login log and another
// station's connection write as before.
TEST(Rights, TheSignedInConnectionRefusesAWriteThatSkippedTheGate)
{
    DemoSession s(QStringLiteral("clerk"));
    db::Connection::setWriteWatch({});  // as in a normal run
    db::Connection &c = s.connection();
    auto remarks = [&] {
        return c.execute(db::Statement("select group_concat(Remarks, '|') from Patient_Data..tbPatient where IDNum in ('260304', '260305')"))
            .value(0)
            .toString();
    };
    const QString before = remarks();
    const db::Statement one("update Patient_Data..tbPatient set Remarks = 'SKIPPED' where IDNum = '260304'");
    const db::Statement rows("update Patient_Data..tbPatient set Remarks = 'SKIPPED' where IDNum in ('260304', '260305')");
    const db::Statement procedure("Billing..sp_billing_update_remark '260304', 'SKIPPED', 1");
    const struct {
        const char *what;
        std::function<void()> write;
    } ways[] = {
        {"a statement on its own", [&] { c.execute(one); }},
        {"a statement writing two rows", [&] { c.execute(rows); }},
        {"a procedure", [&] { c.execute(procedure); }},
        {"a statement inside a transaction the gate did not open", [&] { core::inTransaction(c, [&] { c.execute(one); }); }},
        {"a procedure inside a transaction the gate did not open", [&] { core::inTransaction(c, [&] { c.execute(procedure); }); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.what);
        try {
            way.write();
            ADD_FAILURE() << "written";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.description(), companions::ungatedWriteText(QStringLiteral("Patient_Data..tbPatient")));
        }
        EXPECT_EQ(remarks(), before);
        EXPECT_EQ(c.transactionDepth(), 0);
    }
    // Refused inside the caller's transaction, the statement alone is undone: the transaction goes on.
    c.beginTrans();
    EXPECT_THROW(c.execute(one), db::DbError);
    EXPECT_EQ(remarks(), before);
    c.commitTrans();

    core::inGatedTransaction(c, core::Save::RevokeClearance, [&] { c.execute(one); });
    EXPECT_NE(remarks(), before) << "the gated save writes";
    core::OpenLoginLog(c, QStringLiteral("E1002"), QStringLiteral("Login;"), QStringLiteral("03/16/2026 08:00 AM"));
    core::clsPatients(c).Update_LogFile(QStringLiteral("E1002"), QStringLiteral("Checked;"));
    EXPECT_TRUE(s.loginRemarks().endsWith(QStringLiteral("Checked;"))) << "the login log needs no gate";
    db::Connection station(db::EmbeddedBackend::open(s.folder(), db::EmbeddedBackend::OpenMode::MustExist));
    station.execute(db::Statement("update Patient_Data..tbPatient set Remarks = 'ELSEWHERE' where IDNum = '260305'"));
    EXPECT_TRUE(remarks().endsWith(QStringLiteral("|ELSEWHERE"))) << "another station's connection is no signed-in user's";
}

// The gate asks for the login signed in, as it was at the login: his user renamed (his code and its
// rights row now another login's) or given another code at another station refuses his next save;
// put back as it was, it passes again.
TEST(Rights, TheGateReadsTheSignedInLoginsOwnRow)
{
    DemoSession s(QStringLiteral("clerk"));
    db::Connection station(db::EmbeddedBackend::open(s.folder(), db::EmbeddedBackend::OpenMode::MustExist));
    const auto other = [&](const char *sql) { station.execute(db::Statement(sql)); };
    const struct {
        const char *what;
        const char *change;
        const char *undo;
    } cases[] = {
        {"renamed", "update Billing..tbSecUser set UserID = 'clerk2' where UserID = 'clerk'",
         "update Billing..tbSecUser set UserID = 'clerk' where UserID = 'clerk2'"},
        {"given another code", "update Billing..tbSecUser set EmployeeCode = 'E1902' where UserID = 'clerk'",
         "update Billing..tbSecUser set EmployeeCode = 'E1002' where UserID = 'clerk'"},
    };
    // The screen's options switched at opening read the same row.
    const auto updateBillOffered = [] {
        StandIn screen;
        core::ApplyInPatientRights(&screen.window, QStringLiteral("E1002"), QStringLiteral("2"));
        return screen.on("cmdOption(0)") && screen.tabs->isTabEnabled(0);
    };
    EXPECT_EQ(core::RightRefusal(s.connection(), core::Save::UpdateBill), QString());
    EXPECT_TRUE(updateBillOffered());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        other(c.change);
        EXPECT_EQ(core::RightRefusal(s.connection(), core::Save::UpdateBill), companions::inactiveUserText());
        EXPECT_THROW(core::inGatedTransaction(s.connection(), core::Save::UpdateBill, [] {}), core::Refusal);
        EXPECT_FALSE(updateBillOffered());
        other(c.undo);
        EXPECT_EQ(core::RightRefusal(s.connection(), core::Save::UpdateBill), QString());
        EXPECT_TRUE(updateBillOffered());
    }
    // Another user given the login's code opens nothing for the login.
    other("update Billing..tbSecUser set EmployeeCode = 'E1902' where UserID = 'clerk'");
    other("insert into Billing..tbSecUser (UserID, EmployeeCode, Active, UserRights, PasswordSalt, PasswordHash, HashIterations)"
          " select 'clerk2', 'E1002', 1, UserRights, PasswordSalt, PasswordHash, HashIterations from Billing..tbSecUser where UserID = 'clerk'");
    EXPECT_FALSE(updateBillOffered());
}
