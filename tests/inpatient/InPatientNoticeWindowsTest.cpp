/*
 * Drives the in-patient screen's openers of other windows, with the real windows registered
 * through shell::registerAreaWindows: the claim-slip tick, the special procedures list, the F11
 * refund voucher, and the column widths of several lists. A modal window is inspected inside an
 * f.prompter.onDialog callback, which acts on the dialog and returns the result the screen
 * receives. A modeless window is fetched afterwards through core::openWindow. Database effects are
 * read back with queries through the fixture. Deferred deletes are flushed with sendPostedEvents
 * so that a closed window is really gone before the next check.
 */
#include "ScreenFixture.h"

#include "accounts/frmRefundVoucher.h"
#include "accounts/frmShowAllocation.h"
#include "core/Dialogs.h"
#include "grid/FlexGrid.h"
#include "lookup/clsRevenueCode.h"
#include "lookup/frmChargeSearcher.h"
#include "notices/frmCommunication.h"
#include "notices/frmBillClaimSlip.h"
#include "notices/frmSpecialProcedures.h"
#include "shell/AreaWindows.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using inpatient::frmInPatient;
using testing_support::ScreenFixture;

namespace {

// The screen's own openers with the real windows behind them.
TEST(InPatientNoticeWindows, TheClaimSlipTickOpensTheSlipWhoseSaveUnticksTheScreen)
{
    ScreenFixture f;
    shell::registerAreaWindows();
    frmInPatient *s = f.open(QStringLiteral("260316"));
    auto *box = s->control<QCheckBox>(QStringLiteral("chkClaimBillSlip"));
    // Clicks 4 pixels from the left edge at mid-height, which lands on the tick box itself.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    auto *slip = qobject_cast<notices::frmBillClaimSlip *>(core::openWindow(QStringLiteral("frmBillClaimSlip")));
    ASSERT_TRUE(slip);
    EXPECT_EQ(slip->IDNum(), QStringLiteral("260316"));
    // The slip is filled from the screen: admission 260316, window 3, and the same patient name
    // the slip holds.
    EXPECT_EQ(slip->findChild<QLineEdit *>(QStringLiteral("txtWindow"))->text(), QStringLiteral("3"));
    EXPECT_EQ(slip->findChild<QLineEdit *>(QStringLiteral("txtPatientName"))->text(), slip->PatientName());
    slip->findChild<QLineEdit *>(QStringLiteral("txtRoomTime"))->setText(QStringLiteral("4:00 PM"));
    slip->findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Bill Claim Slip has been successfully saved!"));
    // Saving the slip unticks the screen's box as well as writing the row checked below.
    EXPECT_FALSE(box->isChecked());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Once the deleted window's events are flushed, core::openWindow no longer finds a slip.
    EXPECT_FALSE(core::openWindow(QStringLiteral("frmBillClaimSlip")));
    EXPECT_EQ(f.db().execute(db::Statement("select RoomTime from Billing..tbBillClaimSlip where IDNum = '260316'")).text(QStringLiteral("RoomTime")),
              QStringLiteral("4:00 PM"));
}

TEST(InPatientNoticeWindows, SpecialProcedureShowsTheAdmissionsChargesModally)
{
    ScreenFixture f;
    shell::registerAreaWindows();
    frmInPatient *s = f.open(QStringLiteral("260319"));
    QStringList refs;
    // The callback runs in place of the modal run. It shows the dialog, reads column 1 of every
    // row below heading row 0, and returns Rejected to close the dialog.
    f.prompter.onDialog([&](QDialog &d) {
        auto &w = dynamic_cast<notices::frmSpecialProcedures &>(d);
        d.show();
        for (int r = 1; r < w.mshList()->Rows(); ++r)
            refs << w.mshList()->TextMatrix(r, 1);
        return int(QDialog::Rejected);
    });
    s->cmdSpecialProcedure_Click();
    // Only the two charges of admission 260319 are listed, in this order.
    EXPECT_EQ(refs, (QStringList{"C0901BI", "C0902BI"}));
}

TEST(InPatientNoticeWindows, F11OpensTheRefundVoucherWithTheBillOfTheBillingComponent)
{
    ScreenFixture f;
    shell::registerAreaWindows();
    frmInPatient *s = f.open(QStringLiteral("260301"));
    QTest::keyClick(s->box(QStringLiteral("txtRoom")), Qt::Key_F11);
    auto *w = qobject_cast<accounts::frmRefundVoucher *>(core::openWindow(QStringLiteral("frmRefundVoucher")));
    ASSERT_TRUE(w);
    // After New, the voucher number reads NEW and the excess shows 2,660.71 for admission 260301's
    // bill.
    w->cmdNew()->click();
    EXPECT_EQ(w->txtRvNum()->text(), QStringLiteral("NEW"));
    EXPECT_EQ(w->lblExcess()->text(), QStringLiteral("2,660.71"));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The lists a clerk reads show their texts whole: every shown column is as wide as its longest
// text in its own font (the payments' dates, the queue's headings and stations, the posted
// charges' document numbers, the deposits' headings once sorted).
TEST(InPatientNoticeWindows, ListsShowTheirTextsWhole)
{
    ScreenFixture f;
    // Posts one laboratory charge, document C1004598BI, so that the charge searcher opened further
    // down has a row to list.
    f.run(QStringLiteral("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, RefNum, RevenueID, ItemID, Description, Quantity,"
                         " Amount, TransDate, RoomID, RequestDocID, AccountNum) VALUES ('I', '260301', 'C1004598BI', 'LB', 'LB001',"
                         " 'COMPLETE BLOOD COUNT', 2, 1010.5, '2026-03-10 08:00:00', '301', 'D001', 'ACC1')"));
    frmInPatient *s = f.open(QStringLiteral("260301"));
    ASSERT_TRUE(s);
    auto *payments = s->findChild<QTreeWidget *>(QStringLiteral("lvwPayments"));
    ASSERT_GT(payments->topLevelItemCount(), 0);
    EXPECT_TRUE(testing_support::textsFitTheirColumns(*payments)) << "payments";

    // The discharge-order queue is built on its own and shown, so that its grid lays out before
    // the widths are measured.
    notices::frmCommunication queue;
    queue.show();
    ASSERT_GT(queue.grdDispWindow()->Rows(), 1);
    EXPECT_TRUE(testing_support::textsFitTheirColumns(*queue.grdDispWindow())) << "discharge orders";

    bool listed = false;
    // This callback runs when ValidatePostedTransactions opens the charge searcher further down.
    // It records whether any charge row was listed and requires exactly one visible "Posted
    // Charges" label.
    f.prompter.onDialog([&](QDialog &d) {
        auto &dialog = dynamic_cast<lookup::frmChargeSearcher &>(d);
        dialog.show();
        listed = dialog.list()->Rows() > 1;
        EXPECT_TRUE(testing_support::textsFitTheirColumns(*dialog.list())) << "posted charges";
        int captions = 0;  // the caption shows once, its shadow label hidden
        for (const QLabel *l : dialog.findChildren<QLabel *>())
            captions += l->isVisible() && l->text() == QStringLiteral("Posted Charges");
        EXPECT_EQ(captions, 1);
        return int(QDialog::Rejected);
    });
    accounts::frmShowAllocation deposits;
    deposits.setFormType(QStringLiteral("P"));
    ASSERT_TRUE(testing_support::activate(&deposits));
    deposits.txtORNum->setText(QStringLiteral("0045301"));
    deposits.LoadData();
    ASSERT_GT(deposits.lvwLookUp->topLevelItemCount(), 0);
    EXPECT_TRUE(testing_support::textsFitTheirColumns(*deposits.lvwLookUp)) << "deposits";
    QHeaderView *heading = deposits.lvwLookUp->header();
    // Clicks 4 pixels into header section 6 to sort by that column; the widths are then checked
    // again.
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, QPoint(heading->sectionViewportPosition(6) + 4, heading->height() / 2));
    EXPECT_TRUE(testing_support::textsFitTheirColumns(*deposits.lvwLookUp)) << "deposits sorted by collector";
    deposits.close();

    lookup::clsRevenueCode code;
    // The LB lookup on admission 260301 returns false. listed is checked after this call because
    // the searcher dialog opens inside it.
    EXPECT_FALSE(code.ValidatePostedTransactions(QStringLiteral("I"), QStringLiteral("LB"), QStringLiteral("260301")));
    EXPECT_TRUE(listed);
}

} // namespace
