/*
 * Tests the in-patient screen's Reports menu through ScreenFixture and its prompter. It checks the
 * menu's captions in order, that the package breakdown ends the SOA options and shows its viewer,
 * and that F11 and the Refund Voucher item send identical properties to the modeless voucher
 * window. It also checks that two clicks on the daily discharges item leave a single non-modal
 * date dialog.
 */
#include "admin/Registration.h"
#include "admin/frmReportDate.h"
#include "core/Dialogs.h"
#include "inpatient/ScreenFixture.h"
#include "reports/ReportRoutines.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace testing_support;
using inpatient::frmInPatient;

namespace {

// The captions of a menu in order, "-" for a separator.
QStringList captions(QMenu *menu)
{
    QStringList list;
    for (QAction *a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return list;
}

TEST(InPatientReportsMenu, ItemsInOrderAndThePackageBreakdownLastOfSOAOptions)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260306"));
    ASSERT_TRUE(s);
    EXPECT_EQ(captions(s->menu(QStringLiteral("mnuReports"))),
              (QStringList{"Senior Citizen Discount Form", "SOA Footer", "Promissory Note", "Request for Refund", "Refund Voucher", "-",
                           "History Of Room Accomodation", "Confinement Balances", "-", "List of Pending Requests", "List of Medicines",
                           "List of Orders/Requests", "Patient's Old Accounts", "Close/Open History", "Cash Basis History",
                           "List Of Admissions With Closed Bills", "List of Discharges for the Day", "Cash Basis Notice", "Welcome Letter"}));
    // The refund request item exists but is not shown for this admission.
    EXPECT_FALSE(shownOn(s, QStringLiteral("mnuRequestRefund")));
    EXPECT_EQ(s->menu(QStringLiteral("mnuSOAOptions"))->actions().last()->objectName(), QStringLiteral("mnuPackageDealBreakdown"));

    // The breakdown prints the admission's package through the real viewer.
    QStringList shown;
    f.prompter.onDialog([&](QDialog &viewer) {
        shown << viewer.windowTitle();
        return int(QDialog::Accepted);
    });
    // The prompter stands in for the viewer, so the report runs and only its title is checked.
    s->menuItem(QStringLiteral("mnuPackageDealBreakdown"))->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Package")});
    EXPECT_TRUE(f.prompter.messages.isEmpty()) << f.prompter.lastText().toStdString();
    // The breakdown leaves the same screen open.
    EXPECT_EQ(f.screen(), s);
}

TEST(InPatientReportsMenu, F11AndTheMenuGiveTheVoucherTheSameFourValues)
{
    ScreenFixture f;
    QList<core::DialogProperties> sent;
    // Only modeless openings of the voucher are counted, one for each way of asking.
    core::setDialogObserver([&](const QString &name, const core::DialogProperties &p, core::OpenMode mode) {
        if (name == QLatin1String("frmRefundVoucher") && mode == core::OpenMode::Modeless)
            sent << p;
    });
    frmInPatient *s = f.open(QStringLiteral("260306"));
    ASSERT_TRUE(s);
    QTest::keyClick(s->box(QStringLiteral("txtRoom")), Qt::Key_F11);
    s->menuItem(QStringLiteral("mnuRefundVoucher"))->trigger();
    // Cleared before the asserts so the observer, which holds sent by reference, is gone before
    // sent is.
    core::setDialogObserver(nullptr);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], sent[1]);
    EXPECT_EQ(sent[0].value(0).second.toString(), boxText(s, "txtIDNum"));
    EXPECT_EQ(sent[0].value(1).second.toString(), boxText(s, "txtHospNum"));
    EXPECT_EQ(sent[0].value(3).first, QStringLiteral("HospitalBill"));
    // The fourth property, HospitalBill, carries the admission's total bill from the billing
    // fixture.
    EXPECT_EQ(sent[0].value(3).second, QVariant::fromValue(f.billing.TotalBill(QStringLiteral("260306"))));
}

TEST(InPatientReportsMenu, DischargesOfTheDayOpenTheOneDateDialogBesideTheScreen)
{
    ScreenFixture f;
    // Registers the admin windows so frmReportDate can be created by name.
    admin::registerWindows();
    frmInPatient *s = f.open(QStringLiteral("260306"));
    ASSERT_TRUE(s);
    s->menuItem(QStringLiteral("mnuListOfDischarges"))->trigger();
    // The second trigger must bring the same dialog forward and not add a second one.
    s->menuItem(QStringLiteral("mnuListOfDischarges"))->trigger();
    QList<admin::frmReportDate *> dialogs;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<admin::frmReportDate *>(w))
            dialogs << d;
    ASSERT_EQ(dialogs.size(), 1) << "a second request brings the same dialog forward";
    EXPECT_TRUE(dialogs[0]->isVisible());
    EXPECT_EQ(dialogs[0]->ReportType(), QStringLiteral("List of Daily Discharges"));
    // Nothing went through the prompter's modal handling, so the dialog was opened beside the
    // screen.
    EXPECT_TRUE(f.prompter.dialogs.isEmpty()) << "not modal";
    // Closed so the top-level window does not outlive the test.
    dialogs[0]->close();
}

} // namespace
