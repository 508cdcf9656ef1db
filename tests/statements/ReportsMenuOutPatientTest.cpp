/*
 * Drives the out-patient screen's Reports menu through the fixture. The first test checks the
 * order of the items and the separator, one caption, and that the refund-request item is hidden.
 * It then checks that F11 in the ID box and the Refund Voucher item open the voucher window with
 * identical properties. The second test checks that the daily census goes to the report viewer
 * without raising any message.
 */
#include "core/Dialogs.h"
#include "outpatient/OutPatientFixture.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace testing_support;
using outpatient::frmOutPatient;

namespace {

TEST(OutPatientReportsMenu, ItemsInOrderAndF11OpensTheVoucherAsTheMenuDoes)
{
    OutPatientFixture f;
    QList<core::DialogProperties> sent;
    // The observer sees every window opened through the dialog seam. It keeps only modeless opens
    // of the voucher, so other windows opened while the screen loads cannot change the count of
    // two checked below.
    core::setDialogObserver([&](const QString &name, const core::DialogProperties &p, core::OpenMode mode) {
        if (name == QLatin1String("frmRefundVoucher") && mode == core::OpenMode::Modeless)
            sent << p;
    });
    frmOutPatient *s = f.open(QStringLiteral("260402B"));
    ASSERT_TRUE(s);
    QStringList items;
    // A separator has no object name, so it is recorded as "-" to keep its place in the expected
    // list.
    for (QAction *a : s->menu(QStringLiteral("mnuReports"))->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(items, (QStringList{"mnuSOAFooter", "mnuRequestRefund", "mnuRefundVoucher", "mnuPromisoryNote", "-", "mnuConfinementBalances",
                                  "mnuListOfDailyCensus", "mnuListofRequestsOrders", "mnuWelcomeLetter", "mnuCashBasisNotice"}));
    EXPECT_EQ(s->menuItem(QStringLiteral("mnuPromisoryNote"))->text(), QStringLiteral("Promisory Note"));
    EXPECT_FALSE(shownOn(s, QStringLiteral("mnuRequestRefund")));

    QTest::keyClick(s->box(QStringLiteral("txtIDNum")), Qt::Key_F11);
    s->menuItem(QStringLiteral("mnuRefundVoucher"))->trigger();
    // The observer is cleared before the assertions because its lambda captures the local list by
    // reference, and an ASSERT can return early.
    core::setDialogObserver(nullptr);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], sent[1]);
    // Property 0 is the ID pair taken from the screen's box. Property 3 carries the total bill,
    // compared with the fixture's billing source for the same visit.
    EXPECT_EQ(sent[0].value(0), (QPair<QString, QVariant>(QStringLiteral("IDNum"), boxText(s, "txtIDNum"))));
    EXPECT_EQ(sent[0].value(3).second, QVariant::fromValue(f.billing.TotalBill(QStringLiteral("260402B"))));
}

TEST(OutPatientReportsMenu, DailyCensusPrintsThroughTheViewer)
{
    OutPatientFixture f;
    frmOutPatient *s = f.open(QStringLiteral("260402B"));
    ASSERT_TRUE(s);
    QStringList shown;
    // The viewer is never really shown: the handler records its title and accepts it at once.
    f.prompter.onDialog([&](QDialog &viewer) {
        shown << viewer.windowTitle();
        return int(QDialog::Accepted);
    });
    s->menuItem(QStringLiteral("mnuListOfDailyCensus"))->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("List of Daily Census")});
    // Any message at all fails the test, and the last one's text is printed to show which it was.
    EXPECT_TRUE(f.prompter.messages.isEmpty()) << f.prompter.lastText().toStdString();
}

} // namespace
