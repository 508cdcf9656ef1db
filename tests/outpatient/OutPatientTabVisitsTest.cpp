#include "OutPatientFixture.h"
#include "support/TabVisits.h"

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
