#include "OutPatientFixture.h"
#include "support/TabVisits.h"

#include "grid/FlexGrid.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using testing_support::OutPatientFixture;
using outpatient::frmOutPatient;
using namespace testing_support;

namespace {

void closeVisit()
{
    if (core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::OutPatient))
        open->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Every tab of the visit, by the mouse and by the tab keys both ways, first visited from inside the
// statement page; then the focus through each control of the page and the keys that move it: the
// program stays, no failure is shown and the visit's ledger is as it was.
TEST(OutPatientTabVisits, EveryTabByEveryRouteLeavesTheLedgerAlone)
{
    OutPatientFixture f;
    const QString visit = QStringLiteral("260450B");
    const QString before = ledgerOf(f.db(), visit);
    for (TabRoute route : {TabRoute::Mouse, TabRoute::NextKey, TabRoute::PreviousKey}) {
        for (int tab = 1; tab < 5; ++tab) {
            frmOutPatient *s = f.open(visit);
            ASSERT_TRUE(s);
            if (!s->tabs()->isTabVisible(tab) || !s->tabs()->isTabEnabled(tab)) {
                closeVisit();
                continue;
            }
            // The visit has no charges (its lists are shut): Refresh, clicked, puts the focus in the page.
            clickOn(s->control<QPushButton>(QStringLiteral("cmdRefresh")));
            ASSERT_TRUE(focusInPage(s->tabs(), 0)) << focusName();
            f.prompter.messages.clear();
            reachTab(s->tabs(), tab, route);
            moveThroughPage(s->tabs());
            EXPECT_EQ(failuresShown(f.prompter), QString()) << tab << " by route " << int(route);
            EXPECT_TRUE(s->isVisible());
            closeVisit();
        }
    }
    EXPECT_EQ(ledgerOf(f.db(), visit), before);
}

// A slip typed under Update Bill, the statement tab clicked (the mode ends), then the Transaction
// Entry tab clicked: refused, it shows an empty grid with no total and Save off; nothing is posted.
TEST(OutPatientTabVisits, TheEntryTabRefusedWithoutAModeShowsNothingToSave)
{
    OutPatientFixture f;
    const QString visit = QStringLiteral("260450B");
    const QString before = ledgerOf(f.db(), visit);
    frmOutPatient *s = f.open(visit);
    ASSERT_TRUE(s);
    clickOn(s->optionButton(0));
    auto *grid = s->control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"));
    auto *save = s->control<QPushButton>(QStringLiteral("cmdUpdateBill"));
    ASSERT_EQ(focused(), s->box(QStringLiteral("txtRevenueEntry"))) << focusName();
    typeLine(QStringLiteral("lb"));
    typeLine(QStringLiteral("lb001"));
    ASSERT_EQ(grid->TextMatrix(1, 2), QStringLiteral("LB001"));
    ASSERT_TRUE(save->isEnabled());
    clickTab(s->tabs(), 0);
    ASSERT_EQ(s->EntryMode, QString());
    f.prompter.messages.clear();
    clickTab(s->tabs(), 2);
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.messages[0].text, QStringLiteral("Please click <Update Bill> or <Adjust Bill> button to activate the menu!"));
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    for (int col = 1; col <= 15; ++col)
        EXPECT_EQ(grid->TextMatrix(1, col), QString()) << col;
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("Dept. Code"));
    EXPECT_EQ(s->box(QStringLiteral("txtGross"))->text(), QStringLiteral("0.00"));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(ledgerOf(f.db(), visit), before);
}
