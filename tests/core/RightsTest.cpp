#include "core/Globals.h"
#include "core/Rights.h"
#include "support/DemoSession.h"

#include <QAction>
#include <QMenuBar>
#include <QMenu>
#include <QMdiArea>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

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
