// What the clerk meets in the main window around the billing screens: the screens' own menus in the
// main window's menu bar, the Window menu's names, the finder after a bill was closed, the windows
// the toolbar and the menus open over the maximized finder.

#include "ScenarioSupport.h"
#include "accounts/frmRefundVoucher.h"
#include "accounts/frmShowAllocation.h"
#include "core/ApprovalPrompts.h"
#include "core/Dialogs.h"
#include "finder/frmLookUp.h"
#include "grid/FlexGrid.h"
#include "inpatient/frmInPatient.h"
#include "platform/reportengine/ReportViewerWidget.h"
#include "platform/ui/FlatButton.h"
#include "outpatient/frmOutPatient.h"
#include "reports/frmReportViewer.h"
#include "support/Widgets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace scenarios;
using testing_support::clickOn;

namespace {

// The menu bar's captions, left to right, without their access keys.
QStringList menuBarCaptions(shell::frmMain &main)
{
    QStringList captions;
    for (QAction *a : main.menuBar()->actions())
        if (a->isVisible())
            captions << a->text().remove(QLatin1Char('&'));
    return captions;
}

// What the Window menu lists of the open windows, as the clerk opens it.
QStringList windowList(shell::frmMain &main)
{
    QMenu *menu = main.submenu(QStringLiteral("mnuWindow"));
    menu->popup(main.geometry().center());
    testing_support::settle();
    QStringList names;
    for (QAction *a : menu->actions())
        if (a->isCheckable())
            names << a->text();
    menu->hide();
    return names;
}

// How many of a window's shown labels repeat its title.
int titlesShown(const QWidget &w)
{
    int titles = 0;
    for (QLabel *l : w.findChildren<QLabel *>())
        titles += l->isVisible() && l->text() == w.windowTitle();
    return titles;
}

} // namespace

TEST(MainWindowAroundTheScreens, MenusWindowNamesAndTheFinderFollowTheActiveScreen)
{
    DemoDay day;
    shell::frmMain &main = *day.main;
    const QStringList mainMenus = menuBarCaptions(main);
    EXPECT_FALSE(mainMenus.contains(QStringLiteral("Utilities")));

    day.find(QStringLiteral("260312"));
    core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::InPatient);
    ASSERT_TRUE(open) << day.prompter.lastText().toStdString();
    auto *s = qobject_cast<inpatient::frmInPatient *>(open->window());
    ASSERT_TRUE(s);
    // The screen's Utilities menu stands in the main window's bar, before Window; none inside the screen.
    QStringList withScreen = menuBarCaptions(main);
    EXPECT_EQ(withScreen.indexOf(QStringLiteral("Utilities")), withScreen.indexOf(QStringLiteral("Window")) - 1) << withScreen.join(u'|').toStdString();
    EXPECT_TRUE(s->findChildren<QMenuBar *>().isEmpty());
    // Each window is listed by what it shows.
    EXPECT_EQ(windowList(main), (QStringList{QStringLiteral("Patient Finder"), QStringLiteral("In-Patient 260312 CRUZ, CORAZON")}));

    // The bill closed, Next Patient: the finder shows the stay as billed now, and the bar is the
    // main window's own again.
    clickOn(s->optionButton(3));
    ASSERT_EQ(day.prompter.lastText(), QStringLiteral("The patient's financial account has been closed."));
    clickOn(s->optionButton(6));
    EXPECT_EQ(menuBarCaptions(main), mainMenus);
    QTreeView *list = main.lookUp()->list();
    const QModelIndexList rows = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("260312"), -1, Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().data(Qt::UserRole).toString(), QStringLiteral("Billed"));
    EXPECT_FALSE(testing_support::cellOf(*list, rows.first().row(), 4).isEmpty()) << "its billing date";
    EXPECT_EQ(list->currentIndex().row(), rows.first().row()) << "the clerk's row stays current";

    // The out-patient screen brings its three menus.
    day.find(QStringLiteral("260412B"));
    core::BillingScreen *visit = core::openBillingScreen(core::ScreenKind::OutPatient);
    ASSERT_TRUE(visit) << day.prompter.lastText().toStdString();
    withScreen = menuBarCaptions(main);
    for (const char *m : {"Utilities", "SOA Package", "HMO"})
        EXPECT_TRUE(withScreen.contains(QLatin1String(m))) << m;
    EXPECT_TRUE(visit->window()->findChildren<QMenuBar *>().isEmpty());
    EXPECT_TRUE(windowList(main).contains(QStringLiteral("Out-Patient 260412B RAMOS, AIZA")));
    // F12 starts the calculator once, though both the screen's Utilities and the main window's
    // Window menu carry it.
    main.setCalculatorProgram(QStringLiteral("/nonexistent/calculator"));
    const qsizetype before = day.prompter.messages.size();
    testing_support::press(Qt::Key_F12);
    ASSERT_EQ(day.prompter.messages.size(), before + 1);
    EXPECT_EQ(day.prompter.lastText(), QStringLiteral("No calculator program was found on this workstation."));
}

// A window the toolbar opens over the maximized finder keeps its own size, with its title once.
TEST(MainWindowAroundTheScreens, RequestForPartialPaymentOpensAtItsOwnSize)
{
    DemoDay day;
    day.main->toolbarButton(QStringLiteral("keyPaymentRequest"))->trigger();
    QWidget *w = core::openWindow(QStringLiteral("frmPaymentRequest"));
    ASSERT_TRUE(w);
    auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_LT(frame->width(), day.main->workspace()->width());
    EXPECT_LT(frame->height(), day.main->workspace()->height());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Request for Partial Payment"));
    EXPECT_EQ(titlesShown(*w), 1);
    w->parentWidget()->close();
}

// The windows of the Deposit Allocation menu show their title once; the allocation window opens at
// its own size, whole on the screen. The clerk finds the remittance and the patient in the list and
// selects the patient's row.
TEST(MainWindowAroundTheScreens, DepositAllocationWindowsShowTheirTitleOnce)
{
    DemoDay day;
    // The menu entry is the allocation window's title in its mode.
    for (const char *entry : {"Allocation of Deposit", "Adjustment/Correction"}) {
        SCOPED_TRACE(entry);
        const QString title = QLatin1String(entry);
        bool opened = false;
        day.prompter.onDialog([&](QDialog &d) {
            auto &list = dynamic_cast<accounts::frmShowAllocation &>(d);
            list.show();
            EXPECT_TRUE(testing_support::activate(&list));
            EXPECT_EQ(titlesShown(list), 1) << list.windowTitle().toStdString();
            // SAN MIGUEL's remittance, typed over the O.R. the list shows first.
            DemoDay::findRemittanceAndPatient(list, QStringLiteral("0045301"), QStringLiteral("100229"), QStringLiteral("260305"), false);
            day.prompter.onDialog([&](QDialog &a) {
                a.show();
                EXPECT_TRUE(testing_support::activate(&a));
                opened = true;
                EXPECT_EQ(a.windowTitle(), title);
                EXPECT_EQ(titlesShown(a), 1);
                EXPECT_FALSE(a.isMaximized());
                EXPECT_EQ(a.size(), a.sizeHint()) << "its own size";
                EXPECT_TRUE(a.screen()->availableGeometry().contains(a.frameGeometry())) << "whole on the screen";
                clickOn(a.findChild<QPushButton *>(QStringLiteral("cmdOptions(1)")));
                return a.result();
            });
            testing_support::clickCell(list.lvwPatients, 0, 2);
            clickOn(list.cmdSelect);
            clickOn(list.cmdCancel);
            return list.result();
        });
        day.chooseInMenuBar(QStringLiteral("Deposit Allocation"), title);
        EXPECT_TRUE(opened);
    }
}

// The user-log password prompt says what it asks for.
TEST(MainWindowAroundTheScreens, UserLogPasswordPromptHasItsLabel)
{
    DemoDay day;
    QString label;
    day.prompter.onDialog([&](QDialog &d) {
        d.show();
        auto *password = d.findChild<QLineEdit *>();
        for (QLabel *l : d.findChildren<QLabel *>())
            if (l->buddy() == password && l->isVisible())
                label = l->text().remove(QLatin1Char('&'));
        return int(QDialog::Rejected);
    });
    day.main->menuEntry(QStringLiteral("mnuUserLogs"))->trigger();
    EXPECT_EQ(day.prompter.dialogs, QStringList{QStringLiteral("frmPassEntry")});
    EXPECT_EQ(label, QStringLiteral("Password:"));
}

// A window that ends takes its frame along: no empty frame stays on the workspace or in the Window
// menu after the refund voucher's Save/Print or User Settings' Cancel.
TEST(MainWindowAroundTheScreens, AWindowThatEndsTakesItsFrameAlong)
{
    DemoDay day;
    shell::frmMain &main = *day.main;
    auto gone = [] {
        for (int i = 0; i < 2; ++i) {
            testing_support::settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    auto emptyFrames = [&main] {
        int empty = 0;
        for (QMdiSubWindow *w : main.workspace()->subWindowList())
            empty += w->isVisible() && (!w->widget() || w->widget()->isHidden());
        return empty;
    };
    const QStringList withScreen{QStringLiteral("Patient Finder"), QStringLiteral("In-Patient 260312 CRUZ, CORAZON")};

    // A deposit overpays 260312's bill (65,207.14) by 100.00, what the voucher gives back.
    day.db().execute(db::Statement("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, "
                                   "DrCr, Lgrp, TransDate) values ('I', '260312', '100278', '0045914', 'DP', 1, 65307.14, 'C', 'S', "
                                   "'2026-03-16 08:45:00')"));
    day.find(QStringLiteral("260312"));
    core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::InPatient);
    ASSERT_TRUE(open) << day.prompter.lastText().toStdString();
    ASSERT_TRUE(testing_support::activate(open->window()));
    clickOn(open->window()->findChild<QLineEdit *>(QStringLiteral("txtRoom")));
    testing_support::press(Qt::Key_F11);
    auto *voucher = qobject_cast<accounts::frmRefundVoucher *>(core::openWindow(QStringLiteral("frmRefundVoucher")));
    ASSERT_TRUE(voucher);
    ASSERT_TRUE(testing_support::activate(voucher));
    clickOn(voucher->cmdNew());
    testing_support::typeKeys(QStringLiteral("100"));
    clickOn(voucher->optRefundType(0));
    day.prompter.onDialog([](QDialog &) { return int(QDialog::Accepted); });
    clickOn(voucher->cmdIssue());
    gone();
    EXPECT_EQ(core::openWindow(QStringLiteral("frmRefundVoucher")), nullptr) << day.prompter.lastText().toStdString();
    EXPECT_EQ(emptyFrames(), 0);
    EXPECT_EQ(windowList(main), withScreen);

    day.chooseInMenuBar(QStringLiteral("File"), QStringLiteral("User Settings"));
    QWidget *editor = core::openWindow(QStringLiteral("frmUserSettings"));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(testing_support::activate(editor));
    EXPECT_EQ(windowList(main).size(), 3);
    clickOn(editor->findChild<QPushButton *>(QStringLiteral("optOptions(1)")));
    gone();
    EXPECT_EQ(emptyFrames(), 0);
    EXPECT_EQ(windowList(main), withScreen);
}

// The main window's title names the stay shown now, once; the finder turned to again re-reads its
// list.
TEST(MainWindowAroundTheScreens, TitleAndFinderFollowTheStayShown)
{
    DemoDay day;
    shell::frmMain &main = *day.main;
    const QString program = QStringLiteral(" QUARIX - BILLING SYSTEM");
    auto titleTail = [&main, &program] { return main.windowTitle().mid(program.size()); };
    EXPECT_TRUE(main.windowTitle().startsWith(program));

    day.find(QStringLiteral("260312"));
    auto *s = qobject_cast<inpatient::frmInPatient *>(core::openBillingScreen(core::ScreenKind::InPatient)->window());
    ASSERT_TRUE(s);
    EXPECT_EQ(titleTail(), QStringLiteral(" - [") + s->windowTitle() + QStringLiteral("]"));
    // The bill closed here and Next Patient.
    clickOn(s->optionButton(3));
    ASSERT_EQ(day.prompter.lastText(), QStringLiteral("The patient's financial account has been closed."));
    clickOn(s->optionButton(6));
    testing_support::settle();
    EXPECT_FALSE(main.windowTitle().contains(QStringLiteral("PERSONAL"))) << main.windowTitle().toStdString();
    EXPECT_EQ(main.windowTitle().count(QStringLiteral(" - [")), titleTail().isEmpty() ? 0 : 1) << main.windowTitle().toStdString();

    // An out-patient visit: its screen's title once, nothing of the stay before.
    day.find(QStringLiteral("260412B"));
    core::BillingScreen *visit = core::openBillingScreen(core::ScreenKind::OutPatient);
    ASSERT_TRUE(visit) << day.prompter.lastText().toStdString();
    EXPECT_EQ(main.windowTitle(), program + QStringLiteral(" - [Out Patient Billing Procedures]"));
    clickOn(visit->window()->findChild<QLineEdit *>(QStringLiteral("txtAccount")));
    testing_support::press(Qt::Key_Escape);
    testing_support::settle();

    // The closed bill opened again on its screen; Ctrl+Tab to the finder shows it open.
    day.find(QStringLiteral("260312"));
    s = qobject_cast<inpatient::frmInPatient *>(core::openBillingScreen(core::ScreenKind::InPatient)->window());
    ASSERT_TRUE(s);
    QTreeView *list = main.lookUp()->list();
    auto billed = [list] {
        const QModelIndexList rows = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("260312"), -1, Qt::MatchExactly);
        return rows.size() == 1 && rows.first().data(Qt::UserRole).toString() == QLatin1String("Billed");
    };
    EXPECT_TRUE(billed());
    ASSERT_TRUE(testing_support::activate(s));
    clickOn(s->box(QStringLiteral("txtRoom")));
    testing_support::press(Qt::Key_F2);
    ASSERT_EQ(day.prompter.lastText(), QStringLiteral("The patient's financial account has been opened."));
    testing_support::press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(main.workspace()->activeSubWindow(), main.lookUp()->parentWidget()) << "Ctrl+Tab turns to the finder";
    EXPECT_FALSE(billed());
}

// The refund voucher opened from a billing screen by F11 and left by Exit or by its frame's close
// box: the billing screen is the active window again, not the finder.
TEST(MainWindowAroundTheScreens, LeavingTheRefundVoucherGivesBackTheScreen)
{
    DemoDay day;
    shell::frmMain &main = *day.main;
    day.find(QStringLiteral("260312"));
    core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::InPatient);
    ASSERT_TRUE(open) << day.prompter.lastText().toStdString();
    QWidget *screen = open->window();
    for (bool byFrame : {false, true}) {
        ASSERT_TRUE(testing_support::activate(screen));
        clickOn(screen->findChild<QLineEdit *>(QStringLiteral("txtRoom")));
        testing_support::press(Qt::Key_F11);
        auto *voucher = qobject_cast<accounts::frmRefundVoucher *>(core::openWindow(QStringLiteral("frmRefundVoucher")));
        ASSERT_TRUE(voucher);
        ASSERT_TRUE(testing_support::activate(voucher));
        if (byFrame)
            voucher->parentWidget()->close();
        else
            clickOn(voucher->cmdExit());
        for (int i = 0; i < 2; ++i) {
            testing_support::settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        testing_support::settle();
        EXPECT_EQ(core::openWindow(QStringLiteral("frmRefundVoucher")), nullptr);
        QMdiSubWindow *active = main.workspace()->activeSubWindow();
        ASSERT_TRUE(active) << byFrame;
        EXPECT_EQ(active->widget(), screen) << "by the frame: " << byFrame << "; active: " << active->widget()->objectName().toStdString();
    }
}

// The main window minimized and restored: the screen in use is in front again, not the finder.
TEST(MainWindowAroundTheScreens, RestoringTheWindowKeepsTheScreenInUse)
{
    DemoDay day;
    shell::frmMain &main = *day.main;
    day.find(QStringLiteral("260312"));
    core::BillingScreen *screen = core::openBillingScreen(core::ScreenKind::InPatient);
    ASSERT_TRUE(screen);
    auto *s = qobject_cast<inpatient::frmInPatient *>(screen->window());
    ASSERT_TRUE(s);
    ASSERT_TRUE(testing_support::activate(s));
    clickOn(s->box(QStringLiteral("txtRoom")));
    ASSERT_TRUE(s->isAncestorOf(QApplication::focusWidget())) << "the keys go to " << testing_support::focusName();
    QMdiSubWindow *inUse = main.workspace()->activeSubWindow();
    ASSERT_TRUE(inUse);
    ASSERT_NE(inUse, main.lookUp()->parentWidget());

    main.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&main] { return main.isMinimized(); }, 20000));
    main.showNormal();
    main.raise();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // The workspace gives its children their activation back once the window is active.
    (void)QTest::qWaitFor([&main] { return main.workspace()->activeSubWindow() && QApplication::focusWidget(); }, 20000);
    EXPECT_EQ(main.workspace()->activeSubWindow(), inUse) << "the finder came to the front";
    EXPECT_TRUE(s->isAncestorOf(QApplication::focusWidget())) << "the keys go to " << testing_support::focusName();
}

namespace {

// Whether the workspace's active child is the report viewer captioned so: in front of the other
// windows, its first page shown, the main window active and the keys going into the viewer.
::testing::AssertionResult viewerInFront(shell::frmMain &main, const QString &caption)
{
    testing_support::settle();
    QMdiSubWindow *active = main.workspace()->activeSubWindow();
    if (!active || !qobject_cast<reports::frmReportViewer *>(active->widget()))
        return ::testing::AssertionFailure() << "the active window is " << (active ? active->windowTitle().toStdString() : "none");
    if (active->windowTitle() != caption)
        return ::testing::AssertionFailure() << "the active viewer is " << active->windowTitle().toStdString();
    if (main.workspace()->subWindowList(QMdiArea::StackingOrder).last() != active)
        return ::testing::AssertionFailure() << "the viewer is not in front";
    if (QApplication::activeWindow() != &main)
        return ::testing::AssertionFailure() << "the main window is not active";
    if (!active->isAncestorOf(QApplication::focusWidget()))
        return ::testing::AssertionFailure() << "the keys go to " << testing_support::focusName();
    if (active->findChild<reportengine::ReportViewerWidget *>()->pageCount() < 1)
        return ::testing::AssertionFailure() << "no page is shown";
    return ::testing::AssertionSuccess();
}

} // namespace

// Every report a menu shows without waiting comes to the front over the finder and the billing
// screen, as the clerk asked for it from either; the Window menu and Ctrl+Tab bring a viewer back.
TEST(MainWindowAroundTheScreens, EveryViewerShownWithoutWaitingComesToTheFront)
{
    DemoDay day(QStringLiteral("admin"), QStringLiteral("TNV"));  // the daily and monthly menus are this hospital's
    shell::frmMain &main = *day.main;
    day.find(QStringLiteral("260312"));
    core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::InPatient);
    ASSERT_TRUE(open) << day.prompter.lastText().toStdString();
    auto *screen = qobject_cast<inpatient::frmInPatient *>(open->window());
    ASSERT_TRUE(screen);
    auto *screenFrame = qobject_cast<QMdiSubWindow *>(screen->parentWidget());
    auto *finderFrame = qobject_cast<QMdiSubWindow *>(main.lookUp()->parentWidget());
    ASSERT_TRUE(screenFrame && finderFrame);
    // The clerk in the finder's search box or in the screen's room box.
    auto workIn = [&](bool onScreen) {
        main.workspace()->setActiveSubWindow(onScreen ? screenFrame : finderFrame);
        testing_support::clickOn(onScreen ? static_cast<QWidget *>(screen->box(QStringLiteral("txtRoom"))) : main.lookUp()->searchBox());
    };
    // A date prompt takes the day it proposes.
    auto takeTheProposedDates = [&] {
        day.prompter.onDialog([](QDialog &d) {
            d.show();
            EXPECT_TRUE(testing_support::activate(&d));
            const char *ok = d.objectName() == QLatin1String("frmSelectDateRange") ? "cmdView" : "cmdOptions(0)";
            testing_support::clickOn(d.findChild<QAbstractButton *>(QLatin1String(ok)));
            return d.result();
        });
    };

    struct MenuCase {
        QStringList path;  // from the menu bar's Reports
        bool datePrompt;
        const char *caption;
    };
    const QString in = QStringLiteral("In Patient Reports"), out = QStringLiteral("Out Patient Reports");
    const QString daily = QStringLiteral("Daily Reports"), monthly = QStringLiteral("Monthly Reports");
    const std::vector<MenuCase> mainMenu = {
        {{QStringLiteral("Patient Discharge Notice Status")}, false, "Patient Discharge Notice Status"},
        {{in, daily, QStringLiteral("Income Report")}, true, "Daily Income Report"},
        {{in, daily, QStringLiteral("Income Report Summary")}, true, "Daily Income Summary Report"},
        {{in, daily, QStringLiteral("Doctor's Income Report")}, true, "Doctor's Income Report"},
        {{in, daily, QStringLiteral("Dailly Proration Report")}, true, "Daily Proration Report"},
        {{in, monthly, QStringLiteral("Departmental Income Report")}, true, "Monthly Departmental Income Report"},
        {{in, monthly, QStringLiteral("Doctor's Income Summary")}, true, "Monthly Doctor's Income Report"},
        {{in, monthly, QStringLiteral("Doctor's Performance Report")}, true, "Monthly Doctor's Income Report"},
        {{out, daily, QStringLiteral("Income Report")}, true, "Daily Income Report"},
        {{out, daily, QStringLiteral("Income Report Summary")}, true, "Daily Income Summary Report"},
        {{out, daily, QStringLiteral("Doctor's Income Report")}, true, "Doctor's Income Report"},
        {{out, monthly, QStringLiteral("Departmental Income Report")}, true, "Monthly Departmental Income Report"},
        {{out, monthly, QStringLiteral("Doctor's Income Summary")}, true, "Monthly Doctor's Income Report"},
    };
    bool onScreen = false;
    for (const MenuCase &c : mainMenu) {
        SCOPED_TRACE(c.path.join(QStringLiteral(" > ")).toStdString() + (onScreen ? " from the screen" : " from the finder"));
        workIn(onScreen);
        onScreen = !onScreen;
        if (c.datePrompt)
            takeTheProposedDates();
        day.chooseInMenuBar(QStringLiteral("Reports"), c.path.first());
        for (const QString &entry : c.path.mid(1))
            testing_support::chooseInMenu(entry);
        EXPECT_TRUE(viewerInFront(main, QLatin1String(c.caption))) << day.prompter.lastText().toStdString();
    }

    // The toolbar's room rates.
    workIn(false);
    day.clickToolbar("RoomRates");
    EXPECT_TRUE(viewerInFront(main, QStringLiteral("List of Rooms")));

    // The screen's own: two entries of its Reports list and the request for payment's Print.
    for (const char *entry : {"Senior Citizen Discount Form", "List of Orders/Requests"}) {
        SCOPED_TRACE(entry);
        workIn(true);
        ui::FlatButton *reports = screen->optionButton(5);
        testing_support::chooseInDropDown(reports, reports->arrowRect(), QLatin1String(entry));
        EXPECT_TRUE(viewerInFront(main, QLatin1String(*entry == 'S' ? "Senior Citizen Discount Details" : "List of Requests / Orders")))
            << day.prompter.lastText().toStdString();
    }
    workIn(true);
    QTabWidget *tabs = screen->tabs();
    int request = 0;
    while (request < tabs->count() && tabs->tabText(request).remove(QLatin1Char('&')) != QLatin1String("Request for Payment"))
        ++request;
    ASSERT_LT(request, tabs->count());
    testing_support::clickTab(tabs, request);
    testing_support::clickOn(screen->findChild<QAbstractButton *>(QStringLiteral("cmdRequestForPayment")));
    EXPECT_TRUE(viewerInFront(main, QStringLiteral("Request for Payment"))) << day.prompter.lastText().toStdString();

    // Back in the finder, the first viewer chosen in the Window menu; then Ctrl+Tab from the finder
    // goes from window to window, each in front with the keys, a viewer among them.
    workIn(false);
    day.chooseInMenuBar(QStringLiteral("Window"), QStringLiteral("Patient Discharge Notice Status"));
    EXPECT_TRUE(viewerInFront(main, QStringLiteral("Patient Discharge Notice Status")));
    workIn(false);
    bool reachedAViewer = false;
    for (int i = 0; i < 3 && !reachedAViewer; ++i) {
        testing_support::press(Qt::Key_Tab, Qt::ControlModifier);
        QMdiSubWindow *now = main.workspace()->activeSubWindow();
        ASSERT_TRUE(now);
        ASSERT_NE(now, finderFrame) << "Ctrl+Tab stayed in the finder";
        reachedAViewer = qobject_cast<reports::frmReportViewer *>(now->widget());
        if (reachedAViewer)
            EXPECT_TRUE(viewerInFront(main, now->windowTitle()));
        else
            EXPECT_TRUE(now->isAncestorOf(QApplication::focusWidget())) << "the keys go to " << testing_support::focusName();
    }
    EXPECT_TRUE(reachedAViewer);
    EXPECT_TRUE(day.prompter.messages.isEmpty()) << day.prompter.lastText().toStdString();
}

// A report that takes long to read, shown without waiting: while its statement runs, its zoom list
// drops down and closes again (a click on a zoom, Escape), and one close of the main window stops
// the reading and closes the program: the screen and the main window each through their own
// closing.
TEST(MainWindowAroundTheScreens, WhileAReportReadsItsZoomListAnswersAndOneCloseEndsTheProgram)
{
    // Counts rows by the hundred billion: it reads until it is stopped.
    QTemporaryDir reportsDir;
    QFile endless(reportsDir.filePath(QStringLiteral("Endless.rpt")));
    ASSERT_TRUE(endless.open(QIODevice::WriteOnly));
    endless.write("[report]\ntitle: Endless\n[data]\n"
                  "select count(*) as N from Billing..tbBillDailyBill A, Billing..tbBillDailyBill B, Billing..tbBillDailyBill C,"
                  " Billing..tbBillDailyBill D\n[columns]\nN width=30\n");
    endless.close();
    const QByteArray reportsBefore = qgetenv("BILLING_REPORTS_DIR");
    qputenv("BILLING_REPORTS_DIR", reportsDir.path().toUtf8());

    DemoDay day;
    shell::frmMain &main = *day.main;
    bool unloaded = false;
    main.setUnloadAction([&unloaded] { unloaded = true; });
    day.find(QStringLiteral("260312"));
    ASSERT_TRUE(core::openBillingScreen(core::ScreenKind::InPatient)) << day.prompter.lastText().toStdString();

    // What the clerk does once the viewer shows that it reads: handed in as the window system hands
    // in the clerk's clicks and keys, while the statement runs.
    bool done = false;
    QComboBox *zoom = nullptr;
    auto clerk = [&] {
        ASSERT_TRUE(zoom);
        testing_support::chooseInList(zoom, QStringLiteral("75%"));
        QStyleOptionComboBox option;
        option.initFrom(zoom);
        testing_support::clickOn(zoom, zoom->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, zoom).center());
        ASSERT_TRUE(zoom->view()->isVisible()) << "the list did not drop down";
        testing_support::press(Qt::Key_Escape);
        EXPECT_FALSE(zoom->view()->isVisible()) << "Escape did not close the list";
        main.close();
    };
    QObject::connect(main.workspace(), &QMdiArea::subWindowActivated, &main, [&](QMdiSubWindow *sub) {
        auto *view = sub ? sub->findChild<reportengine::ReportViewerWidget *>() : nullptr;
        if (!view || zoom)
            return;
        zoom = view->findChild<QComboBox *>(QStringLiteral("cboZoom"));
        QObject::connect(view, &reportengine::ReportViewerWidget::progressShown, view, [&, view](int) {
            if (!done && view->isReading()) {
                done = true;
                QMetaObject::invokeMethod(view, clerk, Qt::QueuedConnection);
            }
        });
    });
    reports::OpenReport(QStringLiteral("Endless.rpt"), {});
    reports::ShowReport(false, QStringLiteral("Endless"), false, false);
    EXPECT_TRUE(done);
    EXPECT_TRUE(QTest::qWaitFor([&main] { return !main.isVisible(); }, 20000)) << "one close did not close the main window";
    EXPECT_TRUE(unloaded);
    EXPECT_TRUE(day.session.loginRemarks().contains(QStringLiteral("Close Patient Info 260312;"))) << "the screen closed without its unload";
    EXPECT_FALSE(core::g().InPatientOpen);
    qputenv("BILLING_REPORTS_DIR", reportsBefore);
}
