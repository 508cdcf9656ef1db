#include "ChargeEntryFixture.h"
#include "support/TabVisits.h"

#include "core/Lookups.h"
#include "core/Numbers.h"
#include "grid/ctlGrid.h"
#include "stay/StayRoutines.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MessageBox.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using testing_support::boxText;
using testing_support::ScreenFixture;
using inpatient::frmInPatient;
using namespace testing_support;

namespace {

void closeScreen()
{
    if (core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::InPatient))
        open->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The first visit of each tab, clicked while the focus is in the statement tab's department list:
// the page is loaded before its controls take the focus (the approval-slip grid shows the slip's
// columns), and no visit fails.
TEST(InPatientTabVisits, FirstVisitOfEachTabFromInsideAPage)
{
    ScreenFixture f;
    for (int tab = 1; tab < 8; ++tab) {
        frmInPatient *s = f.open(QStringLiteral("260302"));
        ASSERT_TRUE(s);
        if (!s->tabs()->isTabVisible(tab) || !s->tabs()->isTabEnabled(tab)) {
            closeScreen();
            continue;
        }
        const QString before = ledgerOf(f.db(), QStringLiteral("260302"));
        auto *departments = s->findChild<QTreeWidget *>(QStringLiteral("lvwCharges"));
        ASSERT_GT(departments->topLevelItemCount(), 0);
        clickCell(departments, 0, 0);
        ASSERT_TRUE(focusInPage(s->tabs(), 0)) << focusName();
        f.prompter.messages.clear();
        clickTab(s->tabs(), tab);
        EXPECT_EQ(failuresShown(f.prompter), QString()) << tab;
        EXPECT_EQ(ledgerOf(f.db(), QStringLiteral("260302")), before) << tab;
        if (tab == 7) {
            EXPECT_EQ(s->tabs()->currentIndex(), 7);
            EXPECT_TRUE(focusInPage(s->tabs(), 7)) << focusName();
            auto *slips = s->findChild<grid::ctlGrid *>(QStringLiteral("grdAppSlip"));
            EXPECT_EQ(slips->Cols(), 9);
            EXPECT_EQ(boxText(s, "txtProcedure"), QStringLiteral("APPENDECTOMY"));
            EXPECT_EQ(boxText(s, "txtSchedDate"), slips->GetText(1, 2));
        }
        closeScreen();
    }
}

// The clerk's keys of the report: a recall, an adjustment, a close, then tabs by Ctrl+PgDn and
// Ctrl+PgUp, the approval-slip tab reached from inside another page.
TEST(InPatientTabVisits, ApprovalSlipTabByKeysFromInsideAPage)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260302"));
    ASSERT_TRUE(s);
    const QString before = ledgerOf(f.db(), QStringLiteral("260302"));
    clickCell(s->findChild<QTreeWidget *>(QStringLiteral("lvwCharges")), 0, 0);
    f.prompter.messages.clear();
    // Backwards from the statement tab: the last tab shown is the approval slip.
    press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(s->tabs()->currentIndex(), 7);
    EXPECT_EQ(boxText(s, "txtProcedure"), QStringLiteral("APPENDECTOMY"));
    EXPECT_TRUE(focusInPage(s->tabs(), 7)) << focusName();
    // Keys typed on in the grid move its row; the boxes follow.
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    EXPECT_EQ(failuresShown(f.prompter), QString());
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    EXPECT_EQ(failuresShown(f.prompter), QString());
    EXPECT_EQ(ledgerOf(f.db(), QStringLiteral("260302")), before);
}

// Every tab, by the mouse and by the tab keys both ways, from inside the statement page; then the
// focus through each control of the page and the keys that move it: the program stays, no
// failure is shown and the stay's ledger is as it was.
TEST(InPatientTabVisits, EveryTabByEveryRouteLeavesTheLedgerAlone)
{
    ScreenFixture f;
    const QString stay = QStringLiteral("260302");
    const QString before = ledgerOf(f.db(), stay);
    for (TabRoute route : {TabRoute::Mouse, TabRoute::NextKey, TabRoute::PreviousKey}) {
        for (int tab = 1; tab < 8; ++tab) {
            frmInPatient *s = f.open(stay);
            ASSERT_TRUE(s);
            if (!s->tabs()->isTabVisible(tab) || !s->tabs()->isTabEnabled(tab)) {
                closeScreen();
                continue;
            }
            clickCell(s->findChild<QTreeWidget *>(QStringLiteral("lvwCharges")), 0, 0);
            f.prompter.messages.clear();
            reachTab(s->tabs(), tab, route);
            moveThroughPage(s->tabs());
            EXPECT_EQ(failuresShown(f.prompter), QString()) << tab << " by route " << int(route);
            EXPECT_TRUE(s->isVisible());
            closeScreen();
        }
    }
    EXPECT_EQ(ledgerOf(f.db(), stay), before);
}

// A slip typed under Update Bill, the statement tab clicked (the mode ends), then Ctrl+PgDn to the
// Transaction Entry tab: refused, the tab shows an empty grid with no total and Save off, and nothing
// was posted.
TEST(InPatientTabVisits, TheEntryTabRefusedWithoutAModeShowsNothingToSave)
{
    testing_support::ChargeEntryFixture f;
    const QString before = ledgerOf(f.db(), QStringLiteral("260301"));
    f.enter(QStringLiteral("lb"));
    f.enter(QStringLiteral("lb001"));
    f.enter(QStringLiteral("D100"));
    f.enter(QStringLiteral("280"));
    f.enter(QStringLiteral("2"));
    ASSERT_EQ(f.gross(), QStringLiteral("560.00"));
    ASSERT_TRUE(f.button("cmdUpdateBill")->isEnabled());
    clickTab(f.s->tabs(), 0);
    ASSERT_EQ(f.s->EntryMode, QString());
    f.prompter.messages.clear();
    press(Qt::Key_PageDown, Qt::ControlModifier);  // Clearance
    press(Qt::Key_PageDown, Qt::ControlModifier);  // Transaction Entry, refused
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.messages[0].text, QStringLiteral("Please click <Update Bill> or <Adjust Bill> button to activate the menu!"));
    EXPECT_EQ(f.s->tabs()->currentIndex(), 0);
    for (int col = 1; col <= 15; ++col)
        EXPECT_EQ(f.cell(1, col), QString()) << col;
    EXPECT_EQ(f.cell(0, 1), QStringLiteral("Dept. Code"));
    EXPECT_EQ(f.gross(), QStringLiteral("0.00"));
    EXPECT_FALSE(f.button("cmdUpdateBill")->isEnabled());
    EXPECT_FALSE(f.entry->isVisible());
    EXPECT_EQ(ledgerOf(f.db(), QStringLiteral("260301")), before);
}

// F2 closes the bill: the header at once shows the billing time and clerk the closing stored.
TEST(InPatientTabVisits, TheHeaderShowsTheClosingAsStored)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260304"));
    ASSERT_TRUE(s);
    ASSERT_EQ(boxText(s, "txtBillingTime"), QString());
    QWidget *bar = s->findChild<QWidget *>(QStringLiteral("picOptions"));
    const int barWidth = bar->width();
    press(Qt::Key_F2);
    ASSERT_EQ(f.prompter.lastText(), QStringLiteral("The patient's financial account has been closed."));
    db::Recordset stored =
        f.db().execute(db::Statement("select BillingDate, BillingClerk from Patient_Data..tbPatient where IDNum = '260304'"));
    const QDateTime billed = stored.value(QStringLiteral("BillingDate")).toDateTime();
    ASSERT_TRUE(billed.isValid());
    EXPECT_EQ(boxText(s, "txtBillingDate"), billed.toString(QStringLiteral("MM/dd/yyyy")));
    EXPECT_EQ(boxText(s, "txtBillingTime"), stay::shownTime(billed));
    EXPECT_FALSE(boxText(s, "txtBillingTime").isEmpty());
    EXPECT_EQ(boxText(s, "txtBillingClerk"), core::GetClerkName(stored.text(QStringLiteral("BillingClerk"))));
    EXPECT_FALSE(boxText(s, "txtBillingClerk").isEmpty());
    // "Recall" in place of "Discharge (Close Bill)": the option bar keeps its width.
    EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblDischarge(3)"))->text(), QStringLiteral("Recall"));
    settle();
    EXPECT_EQ(bar->width(), barWidth);
}

// The screen opened long after the login: the Clearance tab shows the server's time when it is
// clicked, not the login's; a time the clerk typed stays.
TEST(InPatientTabVisits, TheClearanceTabShowsTheServersTimeNow)
{
    ScreenFixture f;
    core::g().ServerDate = QStringLiteral("03/16/2020 09:33:00 PM");
    frmInPatient *s = f.open(QStringLiteral("260302"));
    ASSERT_TRUE(s);
    ASSERT_EQ(boxText(s, "txtTime"), QStringLiteral("09:33 PM"));
    clickTab(s->tabs(), 1);
    ASSERT_EQ(s->tabs()->currentIndex(), 1);
    const QDateTime now = core::parseDate(core::g().ServerDate).value_or(QDateTime());
    ASSERT_EQ(now.date().year(), QDate::currentDate().year()) << "read from the server when the tab opened";
    EXPECT_EQ(boxText(s, "txtTime"), core::formatDate(now, QStringLiteral("Hh:Nn AM/PM")));
    EXPECT_EQ(s->findChild<ui::DatePicker *>(QStringLiteral("dtpDate"))->date(), now.date());
    EXPECT_EQ(s->findChild<ui::DatePicker *>(QStringLiteral("dtpRoomDate"))->date(), now.date());

    // Typed by the clerk: kept on the next visit.
    s->box(QStringLiteral("txtTime"))->setFocus();
    s->box(QStringLiteral("txtTime"))->selectAll();
    typeKeys(QStringLiteral("08:00 AM"));
    clickTab(s->tabs(), 0);
    clickTab(s->tabs(), 1);
    EXPECT_EQ(boxText(s, "txtTime"), QStringLiteral("08:00 AM"));
}

// The option and statement buttons name the keys that press them.
TEST(InPatientTabVisits, ButtonsNameTheirKeys)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260302"));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->optionButton(0)->toolTip().contains(QStringLiteral("F3")));
    EXPECT_TRUE(s->optionButton(1)->toolTip().contains(QStringLiteral("F4")));
    EXPECT_TRUE(s->optionButton(3)->toolTip().contains(QStringLiteral("F2")));
    EXPECT_TRUE(s->statementButton(4)->toolTip().contains(QStringLiteral("F5")));
    EXPECT_TRUE(s->statementButton(1)->toolTip().contains(QStringLiteral("F7")));
}
