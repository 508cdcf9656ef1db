// The accounting clerk's road through the demo hospital: a company remittance allocated to an
// in-patient's bill from the main window, a promissory note and refund vouchers from the in-patient
// screen, each checked on the ledger, the number series and the printed statement.

#include "ScenarioSupport.h"
#include "accounts/Allocation.h"
#include "accounts/frmAllocationPayment.h"
#include "accounts/frmPromisory.h"
#include "accounts/frmRefundVoucher.h"
#include "core/Dialogs.h"
#include "accounts/frmShowAllocation.h"
#include "core/BillingScreens.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "finder/frmLookUp.h"
#include "grid/FlexGrid.h"
#include "inpatient/frmInPatient.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/db/Money.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportExport.h"
#include "platform/reportengine/ReportLayout.h"
#include "platform/ui/FlatButton.h"
#include "reports/ReportRoutines.h"
#include "shell/AreaWindows.h"
#include "shell/frmMain.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace accounts_scenario {

using namespace scenarios;

namespace {

using db::Money;

const QString kAdmission = QStringLiteral("260305");  // MENDOZA, RODEL: charged to SAN MIGUEL CORPORATION
const QString kHospNum = QStringLiteral("100229");
const QString kRemittance = QStringLiteral("0045301");  // SAN MIGUEL's remittance, partly allocated


// The demo hospital on the supervisor's login with the main window as start-up leaves it.
struct AccountsDay : scenarios::DemoDay {

    Money sum(const QString &sql, const QString &key)
    {
        return Money::fromVariant(db().execute(db::Statement(sql).arg(key)).value(0));
    }
    // The stay's ledger balance and what is left of the remittance.
    Money balance() { return sum(QStringLiteral("select Balance from Billing..vwBillBalance where IDNum = ?"), kAdmission); }
    Money remaining() { return *accounts::remainingDeposit(db(), kRemittance); }
    int rows(const char *table)
    {
        return db().execute(db::Statement(QStringLiteral("select count(*) from Billing..%1").arg(QLatin1String(table)))).value(0).toInt();
    }

    // The clerk finds the stay in the finder; the in-patient screen opens on it.
    inpatient::frmInPatient *openScreen()
    {
        finder::frmLookUp *finder = main->lookUp();
        QTest::keyClick(finder->searchBox(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(finder->searchBox(), kAdmission);
        QTest::keyClick(finder->searchBox(), Qt::Key_Return);
        core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::InPatient);
        return open ? qobject_cast<inpatient::frmInPatient *>(open->window()) : nullptr;
    }

    // The screen's summarized statement of account, printed to PDF; the PDF's text.
    QString printStatement(inpatient::frmInPatient &screen)
    {
        QString text;
        printNextViewer(text);
        screen.statementButton(4)->click();
        return text;
    }
};


// What the statement says is due: its TOTAL line's last amount, or the hospital bill's and the
// professional fees' amounts due where the two are kept apart.
Money statementDue(const QString &text)
{
    const QList<Money> total = statementLine(text, QStringLiteral("TOTAL "));
    if (!total.isEmpty())
        return total.last();
    const QList<Money> hospital = statementLine(text, QStringLiteral("Hospital Bill Due"));
    const QList<Money> fees = statementLine(text, QStringLiteral("Professional Fees Due"));
    return (hospital.isEmpty() ? Money::fromInt(-1) : hospital.last()) + (fees.isEmpty() ? Money::fromInt(-1) : fees.last());
}

} // namespace

TEST(AccountsScenario, ARemittanceAllocatedToABillMovesTheLedgerAndTheStatementAlike)
{
    AccountsDay day;
    auto &prompter = day.prompter;

    // 1. The stay's statement before: what it says is due is the ledger's balance.
    inpatient::frmInPatient *screen = day.openScreen();
    ASSERT_TRUE(screen) << prompter.lastText().toStdString();
    const Money owed = day.balance();
    const Money left = day.remaining();
    const QString before = day.printStatement(*screen);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(statementDue(before), rounded(owed)) << before.toStdString();

    // 2. From the main menu, Allocation of Payment: the clerk finds the remittance by its O.R.
    //    number and the patient by hospital number, opens the allocation, cancels it once, then
    //    allocates 1,500.00.
    const int ledgerLines = day.rows("tbBillDailyBill");
    const int allocations = day.rows("tbBillDepositAllocation");
    QString shownBill, shownRemittance;
    prompter.onDialog([&](QDialog &d) {
        auto &list = dynamic_cast<accounts::frmShowAllocation &>(d);
        list.show();
        list.txtORNum->setText(kRemittance);
        list.cmdFind[1]->click();
        EXPECT_EQ(list.lvwLookUp->topLevelItemCount(), 1);
        list.cboSearch->setCurrentText(QStringLiteral("Hospital #"));
        QTest::keyClicks(list.txtLastName, kHospNum);
        list.cmdFind[0]->click();
        EXPECT_EQ(list.lvwPatients->TextMatrix(1, 6), kAdmission);

        // Opened and cancelled: nothing moves.
        prompter.onDialog([&](QDialog &a) {
            auto &allocation = dynamic_cast<accounts::frmAllocationPayment &>(a);
            allocation.show();
            allocation.txtAmount->setText(QStringLiteral("1500"));
            allocation.cmdOptions[1]->click();
            return allocation.result();
        });
        QTest::keyClick(list.lvwPatients, Qt::Key_Return);
        EXPECT_EQ(day.rows("tbBillDailyBill"), ledgerLines);
        EXPECT_EQ(day.rows("tbBillDepositAllocation"), allocations);

        prompter.onDialog([&](QDialog &a) {
            auto &allocation = dynamic_cast<accounts::frmAllocationPayment &>(a);
            allocation.show();
            shownBill = allocation.txtHospBill->text();
            shownRemittance = allocation.txtRemittance->text();
            allocation.txtAmount->setText(QStringLiteral("1500"));
            allocation.cmdOptions[0]->click();
            return allocation.result();
        });
        list.cmdSelect->click();
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
        // The list shows what is left of the remittance.
        EXPECT_EQ(amountOf(list.lvwLookUp->topLevelItem(0)->text(5)), left - money("1500"));
        list.reject();
        return list.result();
    });
    day.main->menuEntry(QStringLiteral("mnuSubAllocationOfPayment"))->trigger();
    EXPECT_EQ(prompter.dialogs.count(QStringLiteral("frmShowAllocation")), 1);
    EXPECT_EQ(prompter.dialogs.count(QStringLiteral("frmAllocationPayment")), 2);
    EXPECT_EQ(amountOf(shownRemittance), left);
    EXPECT_FALSE(shownBill.isEmpty());

    // What landed: one ledger line of the stay under the O.R. number, one allocation of the
    // remittance, the balance and the remittance each 1,500.00 less.
    EXPECT_EQ(day.rows("tbBillDailyBill"), ledgerLines + 1);
    EXPECT_EQ(day.rows("tbBillDepositAllocation"), allocations + 1);
    const db::Recordset line = day.db().execute(
        db::Statement("select RevenueID, Amount, AccountNum from Billing..tbBillDailyBill where IDNum = ? and RefNum = ? order by TransID desc")
            .arg(kAdmission)
            .arg(kRemittance));
    ASSERT_FALSE(line.eof());
    EXPECT_EQ(line.text(QStringLiteral("RevenueID")), QStringLiteral("HM801"));
    EXPECT_EQ(line.money(QStringLiteral("Amount")), money("1500"));
    EXPECT_EQ(day.balance(), owed - money("1500"));
    EXPECT_EQ(day.remaining(), left - money("1500"));
    EXPECT_EQ(day.sum(QStringLiteral("select Balance from Billing..tbBillReceivable where IDNum = ?"), kAdmission), owed - money("1500"));

    // 3. The statement printed again says the same as the ledger.
    const QString after = day.printStatement(*screen);
    EXPECT_EQ(statementDue(after), rounded(day.balance())) << after.toStdString();
    EXPECT_EQ(statementDue(before) - statementDue(after), money("1500"));

    // 4. Adjustment/Correction gives 500.00 of it back: the list offers only the stays that took
    //    from the remittance, and the statement follows the ledger again.
    prompter.onDialog([&](QDialog &d) {
        auto &list = dynamic_cast<accounts::frmShowAllocation &>(d);
        list.show();
        list.txtORNum->setText(kRemittance);
        list.cmdFind[1]->click();
        list.cboSearch->setCurrentText(QStringLiteral("Hospital #"));
        QTest::keyClicks(list.txtLastName, kHospNum);
        list.cmdFind[0]->click();
        EXPECT_EQ(list.lvwPatients->TextMatrix(1, 6), kAdmission);
        prompter.onDialog([&](QDialog &a) {
            auto &correction = dynamic_cast<accounts::frmAllocationPayment &>(a);
            correction.show();
            EXPECT_EQ(correction.lblSTitle->text(), QStringLiteral("Adjustment/Correction"));
            correction.txtAmount->setText(QStringLiteral("500"));
            correction.cmdOptions[0]->click();
            return correction.result();
        });
        list.cmdSelect->click();
        list.reject();
        return list.result();
    });
    day.main->menuEntry(QStringLiteral("mnuAdjustmentCorrection"))->trigger();
    EXPECT_EQ(day.balance(), owed - money("1000"));
    EXPECT_EQ(day.remaining(), left - money("1000"));
    EXPECT_EQ(statementDue(day.printStatement(*screen)), rounded(day.balance()));
}

TEST(AccountsScenario, APromissoryNoteAndRefundVouchersTakeEachANumberOfTheirOwn)
{
    AccountsDay day;
    auto &prompter = day.prompter;
    inpatient::frmInPatient *screen = day.openScreen();
    ASSERT_TRUE(screen) << prompter.lastText().toStdString();
    auto notes = [&] {
        return day.db().execute(db::Statement("select count(*) from Billing..tbParsPromisory where IDNum = ?").arg(kAdmission)).value(0).toInt();
    };
    auto voucherCounter = [&] {
        return day.db().execute(db::Statement("select LastRVNum from Billing..tbBillRefundVoucherNumber")).value(0).toLongLong();
    };
    auto accept = [&] { prompter.onDialog([](QDialog &) { return int(QDialog::Accepted); }); };

    // 1. Promissory Note from the screen's reports menu: the first is closed with Cancel, and nothing
    //    is kept; the second is saved under the number it proposed and printed.
    ASSERT_EQ(notes(), 0);
    QString proposed;
    prompter.onDialog([&](QDialog &d) {
        auto &note = dynamic_cast<accounts::frmPromisory &>(d);
        note.show();
        proposed = note.field(QStringLiteral("txtPN"))->text();
        note.cmdOptions(1)->click();
        return note.result();
    });
    screen->menuItem(QStringLiteral("mnuPromisoryNote"))->trigger();
    ASSERT_FALSE(proposed.isEmpty()) << "the note opened";
    EXPECT_EQ(notes(), 0) << "a cancelled note keeps nothing";

    QString saved;
    prompter.onDialog([&](QDialog &d) {
        auto &note = dynamic_cast<accounts::frmPromisory &>(d);
        note.show();
        saved = note.field(QStringLiteral("txtPN"))->text();
        accept();  // the note
        accept();  // the doctors' note
        note.cmdOptions(0)->click();
        return note.result();
    });
    screen->menuItem(QStringLiteral("mnuPromisoryNote"))->trigger();
    EXPECT_EQ(saved, proposed) << "the cancelled proposal was not used up";
    EXPECT_EQ(notes(), 1);
    const QString stored =
        day.db().execute(db::Statement("select PnNumber from Billing..tbParsPromisory where IDNum = ?").arg(kAdmission)).value(0).toString();
    EXPECT_EQ(stored, proposed);
    EXPECT_EQ(day.db().execute(db::Statement("select count(*) from Billing..tbParsPromisory where PnNumber = ?").arg(stored)).value(0).toInt(), 1)
        << "no note shares its number";

    // 2. Refund Voucher from the same menu: a new voucher left with Exit takes no number and posts
    //    nothing; two issued ones take the next two numbers, each with its ledger line.
    const qint64 lastVoucher = voucherCounter();
    const Money owed = day.balance();
    auto openVoucher = [&] {
        screen->menuItem(QStringLiteral("mnuRefundVoucher"))->trigger();
        auto *w = qobject_cast<accounts::frmRefundVoucher *>(core::openWindow(QStringLiteral("frmRefundVoucher")));
        if (w) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    };
    auto closed = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return core::openWindow(QStringLiteral("frmRefundVoucher")) == nullptr;
    };
    {
        accounts::frmRefundVoucher *w = openVoucher();
        ASSERT_TRUE(w);
        w->cmdNew()->click();
        w->optRefundType(0)->click();
        w->txtAmount()->setText(QStringLiteral("250"));
        w->cmdExit()->click();
        EXPECT_TRUE(closed());
        EXPECT_EQ(voucherCounter(), lastVoucher);
        EXPECT_EQ(day.balance(), owed);
    }
    QStringList issued;
    for (const char *amount : {"250", "125.50"}) {
        accounts::frmRefundVoucher *w = openVoucher();
        ASSERT_TRUE(w);
        w->cmdNew()->click();
        w->optRefundType(0)->click();
        w->txtAmount()->setFocus();
        w->txtAmount()->clear();
        QTest::keyClicks(w->txtAmount(), QLatin1String(amount));
        QString printedNumber;
        prompter.onDialog([&](QDialog &) {
            printedNumber = core::g().CurrentReport ? core::g().CurrentReport->parameterValue(0).toString() : QString();
            return int(QDialog::Accepted);
        });
        w->cmdIssue()->click();
        EXPECT_TRUE(closed()) << prompter.lastText().toStdString();
        issued << printedNumber;
        const db::Recordset line = day.db().execute(
            db::Statement("select RevenueID, Amount, IDNum from Billing..tbBillDailyBill where RefNum = ?").arg(printedNumber));
        ASSERT_FALSE(line.eof()) << printedNumber.toStdString();
        EXPECT_EQ(line.text(QStringLiteral("RevenueID")), QStringLiteral("RV"));
        EXPECT_EQ(line.money(QStringLiteral("Amount")), money(amount));
        EXPECT_EQ(line.text(QStringLiteral("IDNum")), kAdmission);
    }
    EXPECT_EQ(issued, (QStringList{QStringLiteral("%1B").arg(lastVoucher + 1, 8, 10, QLatin1Char('0')),
                                   QStringLiteral("%1B").arg(lastVoucher + 2, 8, 10, QLatin1Char('0'))}));
    EXPECT_EQ(voucherCounter(), lastVoucher + 2);
    EXPECT_EQ(day.db().execute(db::Statement("select count(*) from Billing..tbBillRefundVoucher where IDNum = ?").arg(kAdmission)).value(0).toInt(), 2);

    // 3. The refunds are owed back on the bill: the ledger and the statement agree on it.
    EXPECT_EQ(day.balance(), owed + money("375.50"));
    EXPECT_EQ(statementDue(day.printStatement(*screen)), rounded(day.balance()));
}

} // namespace accounts_scenario
