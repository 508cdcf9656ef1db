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
#include "accounts/frmUpDateAccountNum.h"
#include "core/BillingScreens.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "core/Numbers.h"
#include "finder/frmLookUp.h"
#include "grid/FlexGrid.h"
#include "inpatient/frmInPatient.h"
#include "outpatient/frmOutPatient.h"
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
#include "stay/StayScreen.h"
#include "breakdowns/ShareBreakdown.h"
#include "support/DemoSession.h"
#include "support/OtherStation.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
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
        find(kAdmission);
        core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::InPatient);
        return open ? qobject_cast<inpatient::frmInPatient *>(open->window()) : nullptr;
    }

    // The remittance found by its O.R. number (on leaving the box) and the patient by hospital
    // number, typed into the allocation list.
    static void findRemittanceAndPatient(accounts::frmShowAllocation &list)
    {
        list.show();
        EXPECT_TRUE(testing_support::activate(&list));
        DemoDay::findRemittanceAndPatient(list, kRemittance, kHospNum, kAdmission, true);
    }
    // An amount typed into the allocation window (shown, if it is not yet), then one of its
    // buttons (0 Save, 1 Cancel).
    static int allocate(accounts::frmAllocationPayment &allocation, const QString &amount, int button)
    {
        allocation.show();
        EXPECT_TRUE(testing_support::activate(&allocation));
        EXPECT_EQ(testing_support::focused(), allocation.txtAmount) << testing_support::focusName();
        testing_support::typeKeys(amount);
        testing_support::clickOn(allocation.cmdOptions[button]);
        return allocation.result();
    }

    // The screen's summarized statement of account, printed to PDF; the PDF's text.
    QString printStatement(inpatient::frmInPatient &screen)
    {
        QString text;
        printNextViewer(text);
        pressStatement(screen.tabs(), screen.statementButton(4));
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
    // SAN MIGUEL's remittance pays its share: an operation of 60,000.00 it holds whole (it allocated
    // 10,000.00 before).
    day.db().execute(db::Statement(
        "insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Description, Quantity, Amount, DrCr, Lgrp, "
        "TransDate) values ('I', '260305', '100229', 'C9305', 'OR', 'OPERATING ROOM', 1, 60000, 'D', 'H', '2026-03-14 09:00:00')"));
    day.db().execute(db::Statement(
        "insert into Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, RefNum, PrimaryAccount, SecondaryAccount, PrimaryAmount, "
        "SecondaryAmount, PrimaryInCost, SecondaryInCost, UserID, TransDate) values ('260305', 'OR', '', '', 'C0001', '', 60000, 0, 0, 0, "
        "'E1002', '2026-03-14 09:00:00')"));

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
        AccountsDay::findRemittanceAndPatient(list);

        // Opened with Enter on the patient's row and cancelled: nothing moves.
        prompter.onDialog([&](QDialog &a) { return AccountsDay::allocate(dynamic_cast<accounts::frmAllocationPayment &>(a), QStringLiteral("1500"), 1); });
        testing_support::clickCell(list.lvwPatients, 0, 2);
        testing_support::press(Qt::Key_Return);
        EXPECT_EQ(day.rows("tbBillDailyBill"), ledgerLines);
        EXPECT_EQ(day.rows("tbBillDepositAllocation"), allocations);

        prompter.onDialog([&](QDialog &a) {
            auto &allocation = dynamic_cast<accounts::frmAllocationPayment &>(a);
            allocation.show();
            shownBill = allocation.txtHospBill->text();
            shownRemittance = allocation.txtRemittance->text();
            return AccountsDay::allocate(allocation, QStringLiteral("1500"), 0);
        });
        testing_support::clickOn(list.cmdSelect);
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
        // The list shows what is left of the remittance.
        EXPECT_EQ(amountOf(list.lvwLookUp->topLevelItem(0)->text(5)), left - money("1500"));
        testing_support::clickOn(list.cmdCancel);
        return list.result();
    });
    day.chooseInMenuBar(QStringLiteral("Deposit Allocation"), QStringLiteral("Allocation of Deposit"));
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
        AccountsDay::findRemittanceAndPatient(list);
        prompter.onDialog([&](QDialog &a) {
            auto &correction = dynamic_cast<accounts::frmAllocationPayment &>(a);
            correction.show();
            EXPECT_EQ(correction.windowTitle(), QStringLiteral("Adjustment/Correction"));
            return AccountsDay::allocate(correction, QStringLiteral("500"), 0);
        });
        testing_support::clickCell(list.lvwPatients, 0, 2);
        testing_support::clickOn(list.cmdSelect);
        testing_support::clickOn(list.cmdCancel);
        return list.result();
    });
    day.chooseInMenuBar(QStringLiteral("Deposit Allocation"), QStringLiteral("Adjustment/Correction"));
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
    // An entry of the screen's Reports list, dropped down from its option's arrow.
    auto report = [&](const char *entry) {
        ui::FlatButton *reports = screen->optionButton(5);
        testing_support::chooseInDropDown(reports, reports->arrowRect(), QLatin1String(entry));
    };

    // 1. Promissory Note from the screen's reports menu: the first is closed with Cancel, and nothing
    //    is kept; the second is saved under the number it proposed and printed.
    ASSERT_EQ(notes(), 0);
    QString proposed;
    prompter.onDialog([&](QDialog &d) {
        auto &note = dynamic_cast<accounts::frmPromisory &>(d);
        note.show();
        EXPECT_TRUE(testing_support::activate(&note));
        proposed = note.field(QStringLiteral("txtPN"))->text();
        testing_support::clickOn(note.cmdOptions(1));
        return note.result();
    });
    report("Promissory Note");
    ASSERT_FALSE(proposed.isEmpty()) << "the note opened";
    EXPECT_EQ(notes(), 0) << "a cancelled note keeps nothing";

    QString saved;
    prompter.onDialog([&](QDialog &d) {
        auto &note = dynamic_cast<accounts::frmPromisory &>(d);
        note.show();
        EXPECT_TRUE(testing_support::activate(&note));
        saved = note.field(QStringLiteral("txtPN"))->text();
        accept();  // the note
        accept();  // the doctors' note
        testing_support::clickOn(note.cmdOptions(0));
        return note.result();
    });
    report("Promissory Note");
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
    // A deposit overpays the bill by 500.00: a refund gives back no more than that.
    day.db().execute(db::Statement("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, "
                                   "DrCr, Lgrp, TransDate) values ('I', ?, '100229', '0045913', 'DP', 1, ?, 'C', 'S', '2026-03-16 08:45:00')")
                         .arg(kAdmission)
                         .num(day.balance() + money("500")));
    const Money owed = day.balance();
    auto openVoucher = [&] {
        report("Refund Voucher");
        auto *w = qobject_cast<accounts::frmRefundVoucher *>(core::openWindow(QStringLiteral("frmRefundVoucher")));
        if (w) {
            EXPECT_TRUE(testing_support::activate(w));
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
        // New puts the focus in the amount, which is checked on leaving it: the amount first.
        testing_support::clickOn(w->cmdNew());
        EXPECT_EQ(testing_support::focused(), w->txtAmount()) << testing_support::focusName();
        testing_support::typeKeys(QStringLiteral("250"));
        testing_support::clickOn(w->optRefundType(0));
        testing_support::clickOn(w->cmdExit());
        EXPECT_TRUE(closed());
        EXPECT_EQ(voucherCounter(), lastVoucher);
        EXPECT_EQ(day.balance(), owed);
    }
    QStringList issued;
    for (const char *amount : {"250", "125.50"}) {
        accounts::frmRefundVoucher *w = openVoucher();
        ASSERT_TRUE(w);
        testing_support::clickOn(w->cmdNew());
        EXPECT_EQ(testing_support::focused(), w->txtAmount()) << testing_support::focusName();
        testing_support::typeKeys(QLatin1String(amount));
        testing_support::clickOn(w->optRefundType(0));
        EXPECT_TRUE(w->cmdIssue()->isEnabled());
        QString printedNumber;
        prompter.onDialog([&](QDialog &) {
            printedNumber = core::g().CurrentReport ? core::g().CurrentReport->parameterValue(0).toString() : QString();
            return int(QDialog::Accepted);
        });
        testing_support::clickOn(w->cmdIssue());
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
    const QString printed = day.printStatement(*screen);
    EXPECT_EQ(statementDue(printed), rounded(day.balance()));
    // A refund is money given back, never a charge: the hospital charges are the ledger's sales as
    // the classification has them, the refunds print with the payments, taken off what was paid.
    const Money sales = rounded(day.sum(QStringLiteral("select IsNull(sum(Amount), 0) from Billing..vwBillLineKinds "
                                                       "where IDNum = ? and Kind = 'Sale' and Lgrp = 'H'"), kAdmission));
    EXPECT_EQ(statementLine(printed, QStringLiteral("Total HOSPITAL CHARGES")).value(0), sales) << printed.toStdString();
    const qsizetype payments = printed.indexOf(QStringLiteral("\nLESS: PAYMENTS"));
    ASSERT_GE(payments, 0) << printed.toStdString();
    EXPECT_GT(printed.indexOf(QStringLiteral("REFUND"), payments), payments) << printed.toStdString();
    EXPECT_EQ(printed.lastIndexOf(QStringLiteral("REFUND"), payments), -1) << "no refund among the charges\n" << printed.toStdString();
}

// Every form of a billing screen that prints the bill, where the clerk of the demo hospital finds it:
// a statement button (entry null), an entry of its drop-down list, the F5 key, an entry of the
// Reports list, or a tab's print button (button the tab, entry the print button's name; the clerk
// asks for a deposit of 1,000.00). The summarized forms set the HMOs apart and show the account they
// are of.
struct Form {
    enum Where { Button, Key, Reports, Tab } where;
    int button;
    const char *entry;
    bool summarized;
};
const Form kInPatientForms[] = {
    // First: the screen is left on this tab, its figures loaded, when the bill changes.
    {Form::Tab, 5, "cmdRequestForPayment", false},
    {Form::Key, 4, "F5", true},
    {Form::Button, 0, nullptr, false},  // the Billing Letter
    {Form::Button, 1, nullptr, false},
    {Form::Button, 2, nullptr, false},
    {Form::Button, 3, nullptr, false},
    {Form::Button, 5, nullptr, true},
    {Form::Button, 2, "All Dept", false},
    {Form::Button, 2, "Executive Plan", false},
    {Form::Button, 4, "Tabular Format", true},
    {Form::Button, 4, "Departmental Format", true},
    {Form::Button, 4, "Primary Account", false},
    {Form::Button, 4, "PHIC Summary", true},
    {Form::Button, 4, "Package Non-tabular Format", false},
    {Form::Button, 5, "Format 1", true},
    {Form::Button, 5, "Format 2", true},
    {Form::Reports, 5, "List of Medicines", false},
    {Form::Reports, 5, "Cash Basis Notice", false},
};
const Form kOutPatientForms[] = {
    {Form::Key, 4, "F5", true},
    {Form::Button, 1, nullptr, false},
    {Form::Button, 2, nullptr, false},
    {Form::Button, 3, nullptr, false},
    {Form::Button, 5, nullptr, true},
    {Form::Button, 2, "All Dept", false},
    {Form::Button, 2, "Executive Plan", false},
    {Form::Button, 4, "Tabular Format", true},
    {Form::Button, 4, "Departmental Format", true},
    {Form::Button, 4, "Primary Account", false},
    {Form::Button, 4, "PHIC Summary", true},
    {Form::Button, 5, "Format 1", true},
    {Form::Button, 5, "Format 2", true},
    {Form::Reports, 5, "Cash Basis Notice", false},
};

std::string formName(const Form &f)
{
    if (f.where == Form::Button && !f.entry)
        return "button " + std::to_string(f.button);
    if (f.where == Form::Tab)
        return "tab " + std::to_string(f.button) + ": " + f.entry;
    return (f.where == Form::Reports ? "Reports: " : f.where == Form::Key ? "key " : "button " + std::to_string(f.button) + ": ")
           + std::string(f.entry);
}

// A printed page as it compares with another print of the same bill: the time of printing left out.
QString untimed(QString text)
{
    static const QRegularExpression time(QStringLiteral("\\b\\d{1,2}:\\d{2}(:\\d{2})?( ?[AaPp][Mm])?\\b"));
    return text.replace(time, QStringLiteral("hh:mm"));
}

// A statement is of the bill as it stands when it is printed. A screen stays open while its account
// changes (at another station, which posts a payment too, or by "Update Acct. #" at the screen, which
// keeps showing the stay as it was loaded): the share window opened from it works under the new
// account, a refund voucher issued from it is the new account's, and every form it prints then is the
// form a screen opened afresh prints (the account, its company and every amount), the summarized ones
// with the new account and the patient's part.
TEST(AccountsScenario, AStatementAfterTheAccountChangedIsOfTheBillAsItStands)
{
    AccountsDay day;
    auto &prompter = day.prompter;
    // What the patient owes, as the statements set the HMOs apart: the balance less what they still owe.
    auto patientPart = [&](const QString &id) {
        return rounded(day.sum(QStringLiteral("select Balance from Billing..vwBillBalance where IDNum = ?"), id)
                       - day.sum(QStringLiteral("select IsNull(sum(Owed), 0) from Billing..vwBillHMOShares where IDNum = ?"), id));
    };
    auto openScreen = [&](core::ScreenKind kind, const QString &id) -> stay::StayScreen * {
        day.find(id);
        core::BillingScreen *open = core::openBillingScreen(kind);
        auto *screen = open ? qobject_cast<stay::StayScreen *>(open->window()) : nullptr;
        EXPECT_TRUE(screen) << prompter.lastText().toStdString();
        return screen;
    };
    auto closeScreen = [&](stay::StayScreen *screen) {
        screen->unloadScreen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    auto print = [&](stay::StayScreen &screen, const Form &form) {
        QString text;
        // The letter's viewer is modeless: the others are waited for.
        if (form.where != Form::Tab)
            day.printNextViewer(text);
        switch (form.where) {
        case Form::Key:
            EXPECT_TRUE(testing_support::activate(&screen));
            testing_support::clickTab(screen.tabs(), 0);
            testing_support::press(Qt::Key_F5);
            break;
        case Form::Reports:
            testing_support::chooseInDropDown(screen.optionButton(form.button), screen.optionButton(form.button)->arrowRect(),
                                              QLatin1String(form.entry));
            break;
        case Form::Button:
            DemoDay::pressStatement(screen.tabs(), screen.statementButton(form.button), form.entry ? QLatin1String(form.entry) : QString());
            break;
        case Form::Tab: {
            // The tab as the clerk finds it: loaded when it was last chosen.
            if (screen.tabs()->currentIndex() != form.button)
                testing_support::clickTab(screen.tabs(), form.button);
            EXPECT_TRUE(testing_support::activate(&screen));
            testing_support::clickOn(screen.box(QStringLiteral("txtForDeposit")));
            // The box's text selected by keys the box lets through (it takes digits only: Ctrl+A's
            // letter is not one), then the amount typed over it.
            testing_support::press(Qt::Key_Home);
            testing_support::press(Qt::Key_End, Qt::ShiftModifier);
            testing_support::typeKeys(QStringLiteral("1000"));
            testing_support::clickOn(screen.findChild<QPushButton *>(QLatin1String(form.entry)));
            text = day.printedReport();
            break;
        }
        }
        return text;
    };
    auto posted = [&](const QString &statement) {
        QString out;
        EXPECT_EQ(testing_support::otherStation(day.session.folder(), statement, &out), 0) << out.toStdString();
    };
    // Every form of a screen left open on the stay while change() changes its account (and more()
    // works from it), against the same form from a screen opened afterwards.
    auto expectEveryForm = [&](core::ScreenKind kind, const QString &id, const QString &account, const QString &oldCompany,
                               const std::function<void(stay::StayScreen &)> &change, const auto &forms,
                               const std::function<void(stay::StayScreen &)> &more) {
        stay::StayScreen *stale = openScreen(kind, id);
        ASSERT_TRUE(stale);
        const QString shown = stale->box(QStringLiteral("txtAccount"))->text();
        if (!oldCompany.isEmpty()) {
            ASSERT_TRUE(shown.contains(oldCompany)) << shown.toStdString();
        }
        change(*stale);
        EXPECT_EQ(stale->box(QStringLiteral("txtAccount"))->text(), shown) << "the screen still shows the account it loaded";
        more(*stale);
        QStringList printed;
        for (const Form &form : forms) {
            SCOPED_TRACE(formName(form));
            printed << print(*stale, form);
            ASSERT_FALSE(printed.last().isEmpty()) << "nothing was printed";
            if (!oldCompany.isEmpty()) {
                EXPECT_FALSE(printed.last().contains(oldCompany)) << printed.last().toStdString();
            }
            if (form.summarized) {
                EXPECT_TRUE(printed.last().contains(QStringLiteral("(%1)").arg(account))) << printed.last().toStdString();
                EXPECT_EQ(statementDue(printed.last()), patientPart(id)) << printed.last().toStdString();
            }
            // The letter's figures are the ledger's and add up: the bill after its credits, less every
            // payment on it, leaves what the stay owes.
            if (form.where == Form::Tab) {
                const Money payments =
                    rounded(day.sum(QStringLiteral("select IsNull(sum(Payment), 0) from Billing..vwBillStayAmounts where IDNum = ?"), id));
                const Money owed = rounded(day.sum(QStringLiteral("select Balance from Billing..vwBillBalance where IDNum = ?"), id));
                EXPECT_EQ(statementLine(printed.last(), QStringLiteral("Hospital bill and professional fees")).value(0), owed + payments)
                    << printed.last().toStdString();
                EXPECT_EQ(statementLine(printed.last(), QStringLiteral("Less payments")).value(0), payments) << printed.last().toStdString();
                EXPECT_EQ(statementLine(printed.last(), QStringLiteral("Net hospital bill")).value(0), owed) << printed.last().toStdString();
            }
            // The bill is not split: its primary account owes all of it.
            if (form.entry && QLatin1String(form.entry) == QLatin1String("Primary Account")) {
                EXPECT_EQ(statementLine(printed.last(), QStringLiteral("Amount due from this account")).value(0),
                          rounded(day.sum(QStringLiteral("select Balance from Billing..vwBillBalance where IDNum = ?"), id)))
                    << printed.last().toStdString();
            }
        }
        closeScreen(stale);

        stay::StayScreen *fresh = openScreen(kind, id);
        ASSERT_TRUE(fresh);
        qsizetype i = 0;
        for (const Form &form : forms) {
            SCOPED_TRACE(formName(form));
            EXPECT_EQ(untimed(printed.value(i++)), untimed(print(*fresh, form)));
        }
        closeScreen(fresh);
    };
    auto nothingMore = [](stay::StayScreen &) {};
    const Money payment = money("500");

    // 1. Admission 260305 under SAN MIGUEL CORPORATION: another station puts it under MAXICARE and
    //    posts a payment of 500.00. A refund voucher issued from the screen still open is MAXICARE's.
    const QString admission = QStringLiteral("260305");
    const Money before = day.balance();
    expectEveryForm(
        core::ScreenKind::InPatient, admission, QStringLiteral("H0001"), QStringLiteral("SAN MIGUEL"),
        [&](stay::StayScreen &) {
            posted(QStringLiteral("Billing..sp_Billing_UpdateAccountNum '260305', 'H0001', 'E1002'"));
            posted(QStringLiteral("BILLING..sp_PARS_SaveCharges 'I', '260305', '100229', 'OR-PP5', 'PY', '', '1', 500, 'E1002', '', 'C', '', '', 'H0001'"));
            ASSERT_EQ(day.balance(), before - payment);
        },
        kInPatientForms,
        [&](stay::StayScreen &screen) {
            // The package window opened from the screen still open, while the other station puts the
            // stay under INTELLICARE for a while: the package's lines go under the account the bill
            // stands under when they are saved.
            testing_support::clickOn(screen.optionButton(0));
            testing_support::clickOn(screen.findChild<QPushButton *>(QStringLiteral("cmdPackage")));
            QWidget *package = core::openWindow(QStringLiteral("frmPackageEntry"));
            ASSERT_TRUE(package) << prompter.lastText().toStdString();
            EXPECT_TRUE(testing_support::activate(package));
            testing_support::clickOn(package->findChild<QLineEdit *>(QStringLiteral("txtPackageCode")));
            testing_support::typeKeys(QStringLiteral("PKG003"));
            testing_support::press(Qt::Key_Return);
            posted(QStringLiteral("Billing..sp_Billing_UpdateAccountNum '260305', 'H0002', 'E1002'"));
            testing_support::clickOn(package->findChild<QPushButton *>(QStringLiteral("Command2")));
            ASSERT_EQ(prompter.lastText(), QStringLiteral("Data successfully saved!"));
            const db::Recordset packaged = day.db().execute(
                db::Statement("select count(*), IsNull(min(AccountNum), ''), IsNull(max(AccountNum), '') from Billing..tbBillDailyBill "
                              "where IDNum = ? and PackageMarker = 'PK'").arg(admission));
            EXPECT_GT(packaged.value(0).toInt(), 0);
            EXPECT_EQ(packaged.value(1).toString(), QStringLiteral("H0002"));
            EXPECT_EQ(packaged.value(2).toString(), QStringLiteral("H0002"));
            posted(QStringLiteral("Billing..sp_Billing_UpdateAccountNum '260305', 'H0001', 'E1002'"));
            testing_support::clickOn(screen.findChild<QPushButton *>(QStringLiteral("cmdCancel")));

            // A promissory note made from the screen still open while the other station takes another
            // 100.00: the note promises the receivable as it stands when it is saved.
            Money opened, printedTotal;
            prompter.onDialog([&](QDialog &d) {
                auto &note = dynamic_cast<accounts::frmPromisory &>(d);
                note.show();
                EXPECT_TRUE(testing_support::activate(&note));
                opened = core::typedAmount(note.field(QStringLiteral("txtARBalance"))->text()).value_or(Money());
                posted(QStringLiteral("BILLING..sp_PARS_SaveCharges 'I', '260305', '100229', 'OR-PN5', 'PY', '', '1', 100, 'E1002', '', 'C', '', '', 'H0001'"));
                prompter.onDialog([&](QDialog &) {
                    if (core::g().CurrentReport)
                        printedTotal = Money::fromVariant(core::g().CurrentReport->parameterValue(5));
                    return int(QDialog::Accepted);
                });
                prompter.onDialog([](QDialog &) { return int(QDialog::Accepted); });  // the doctors' note
                testing_support::clickOn(note.cmdOptions(0));
                return note.result();
            });
            testing_support::chooseInDropDown(screen.optionButton(5), screen.optionButton(5)->arrowRect(), QStringLiteral("Promissory Note"));
            const Money promised = day.sum(QStringLiteral("select hospbill from Billing..tbParsPromisory where IDNum = ?"), admission);
            EXPECT_EQ(promised, opened - money("100")) << prompter.lastText().toStdString();
            EXPECT_EQ(printedTotal, promised);
            // The other station takes a deposit that overpays the bill by 50.00, what the voucher gives back.
            const Money owed = day.sum(QStringLiteral("select Balance from Billing..vwBillBalance where IDNum = ?"), admission);
            posted(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, "
                                  "Lgrp, TransDate) values ('I', '260305', '100229', 'DP-PP5', 'DP', 1, %1, 'C', 'S', '2026-03-16 08:45:00')")
                       .arg((owed + money("50")).toString()));
            testing_support::chooseInDropDown(screen.optionButton(5), screen.optionButton(5)->arrowRect(), QStringLiteral("Refund Voucher"));
            auto *w = qobject_cast<accounts::frmRefundVoucher *>(core::openWindow(QStringLiteral("frmRefundVoucher")));
            ASSERT_TRUE(w);
            EXPECT_TRUE(testing_support::activate(w));
            testing_support::clickOn(w->cmdNew());
            testing_support::typeKeys(QStringLiteral("50"));
            testing_support::clickOn(w->optRefundType(0));
            QString number;
            prompter.onDialog([&](QDialog &) {
                number = core::g().CurrentReport ? core::g().CurrentReport->parameterValue(0).toString() : QString();
                return int(QDialog::Accepted);
            });
            testing_support::clickOn(w->cmdIssue());
            ASSERT_FALSE(number.isEmpty()) << prompter.lastText().toStdString();
            EXPECT_EQ(day.db().execute(db::Statement("select AccountNum from Billing..tbBillRefundVoucher where VoucherNum = ?").arg(number)).value(0).toString(),
                      QStringLiteral("H0001"));
            EXPECT_EQ(day.db().execute(db::Statement("select AccountNum from Billing..tbBillDailyBill where RefNum = ?").arg(number)).value(0).toString(),
                      QStringLiteral("H0001"));
            // The clerk turns to the Request for Payment tab, its figures loaded, and the other station
            // takes another payment meanwhile: the letter (the first form) is printed from the tab as it is.
            testing_support::clickTab(screen.tabs(), 5);
            ASSERT_EQ(screen.tabs()->currentIndex(), 5) << prompter.lastText().toStdString();
            posted(QStringLiteral("BILLING..sp_PARS_SaveCharges 'I', '260305', '100229', 'OR-PP5C', 'PY', '', '1', 25, 'E1002', '', 'C', '', '', 'H0001'"));
        });

    // 2. Visit 260401B under MAXICARE: another station puts it under INTELLICARE and posts a payment.
    //    The share window the Company button opens from the screen still open works under INTELLICARE,
    //    and so does the statement that follows its save.
    expectEveryForm(
        core::ScreenKind::OutPatient, QStringLiteral("260401B"), QStringLiteral("H0002"), QStringLiteral("MAXICARE"),
        [&](stay::StayScreen &) {
            posted(QStringLiteral("Billing..sp_Billing_UpdateAccountNum '260401B', 'H0002', 'E1002'"));
            posted(QStringLiteral("BILLING..sp_PARS_SaveCharges 'O', '260401B', '100341', 'OR-PP5B', 'PY', '', '1', 500, 'E1002', '', 'C', '', '', 'H0002'"));
        },
        kOutPatientForms,
        [&](stay::StayScreen &screen) {
            QString window, primary;
            prompter.onDialog([&](QDialog &d) {
                auto &shares = dynamic_cast<breakdowns::ShareBreakdown &>(d);
                shares.show();
                EXPECT_TRUE(testing_support::activate(&shares));
                window = shares.AccountNum();
                primary = shares.txtPrimaryAccountNum->text();
                testing_support::clickOn(shares.optOptions[0]);
                return shares.result();
            });
            QString statement;
            day.printNextViewer(statement);
            DemoDay::pressStatement(screen.tabs(), screen.statementButton(6));
            EXPECT_EQ(window, QStringLiteral("H0002"));
            EXPECT_EQ(primary, QStringLiteral("H0002"));
            EXPECT_TRUE(statement.contains(QStringLiteral("(H0002)"))) << statement.toStdString();
            EXPECT_FALSE(statement.contains(QStringLiteral("MAXICARE"))) << statement.toStdString();
        });

    // 3. Visit 260403B put under INTELLICARE at the screen.
    expectEveryForm(
        core::ScreenKind::OutPatient, QStringLiteral("260403B"), QStringLiteral("H0002"), QString(),
        [&](stay::StayScreen &screen) {
            prompter.onDialog([&](QDialog &d) {
                auto &change = dynamic_cast<accounts::frmUpDateAccountNum &>(d);
                change.show();
                EXPECT_TRUE(testing_support::activate(&change));
                testing_support::clickOn(change.txtAccount[0]);
                testing_support::press(Qt::Key_A, Qt::ControlModifier);
                testing_support::typeKeys(QStringLiteral("H0002"));
                testing_support::press(Qt::Key_Tab);
                testing_support::clickOn(change.optOptions[0]);
                return change.result();
            });
            testing_support::clickOn(screen.optionButton(6));
            ASSERT_EQ(prompter.lastText(), QStringLiteral("Data successfully saved!"));
            ASSERT_EQ(day.db().execute(db::Statement("select AccountNum from Patient_Data..tbOutPatient where IDNum = '260403B'")).value(0).toString(),
                      QStringLiteral("H0002"));
        },
        kOutPatientForms, nothingMore);
}

} // namespace accounts_scenario
