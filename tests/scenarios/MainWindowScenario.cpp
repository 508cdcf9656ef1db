// What the clerk meets in the main window around the billing screens: the screens' own menus in the
// main window's menu bar, the Window menu's names, the finder after a bill was closed, the windows
// the toolbar and the menus open over the maximized finder.

#include "ScenarioSupport.h"
#include "core/ApprovalPrompts.h"
#include "core/Dialogs.h"
#include "finder/frmLookUp.h"
#include "inpatient/frmInPatient.h"
#include "platform/ui/FlatButton.h"
#include "outpatient/frmOutPatient.h"
#include "support/Widgets.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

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

// The finder's search: the text typed into its box, then Enter.
void find(shell::frmMain &main, const QString &text)
{
    clickOn(main.lookUp()->searchBox());
    testing_support::press(Qt::Key_A, Qt::ControlModifier);
    testing_support::typeLine(text);
}

} // namespace

TEST(MainWindowAroundTheScreens, MenusWindowNamesAndTheFinderFollowTheActiveScreen)
{
    DemoDay day;
    shell::frmMain &main = *day.main;
    const QStringList mainMenus = menuBarCaptions(main);
    EXPECT_FALSE(mainMenus.contains(QStringLiteral("Utilities")));

    find(main, QStringLiteral("260312"));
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
    QTreeWidget *list = main.lookUp()->list();
    const QList<QTreeWidgetItem *> rows = list->findItems(QStringLiteral("260312"), Qt::MatchExactly, 0);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()->data(0, Qt::UserRole).toString(), QStringLiteral("Billed"));
    EXPECT_FALSE(rows.first()->text(4).isEmpty()) << "its billing date";
    EXPECT_EQ(list->currentItem(), rows.first()) << "the clerk's row stays current";

    // The out-patient screen brings its three menus.
    find(main, QStringLiteral("260412B"));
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
    int titles = 0;
    for (QLabel *l : w->findChildren<QLabel *>())
        titles += l->isVisible() && l->text() == QLatin1String("Request for Partial Payment");
    EXPECT_EQ(titles, 1);
    w->parentWidget()->close();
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
