/*
 * Exercises the in-patient screen's tabs and bill options against the demo database: refusals by
 * rights letters, the Update and Adjust Bill modes, the statement tab's figures, the totals the
 * screen and the billing component compute, the fee grid, and closing and recalling a bill. Each
 * test builds its own ScreenFixture, opens a screen by admission number, acts through clicks, keys
 * or ShowTab, and compares what the boxes show with sums read straight from the ledger. The
 * helpers below share the fixture's database: setLetters changes the signed-in clerk's rights,
 * while ran and statementLog read the statement log. Tests that check statements turn logging on
 * and clear it just before the action, so the log holds only that action's statements.
 */
#include "ScreenFixture.h"

#include "accounts/RefundVoucherStore.h"
#include "core/Rights.h"

#include "core/ApprovalPrompts.h"
#include "core/Dialogs.h"
#include "core/Numbers.h"
#include "core/StayAmounts.h"
#include "core/TextRoutines.h"
#include "platform/ui/BillGrid.h"
#include "support/Clerk.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using testing_support::boxText;
using testing_support::ScreenFixture;
using testing_support::shownOn;
using inpatient::frmInPatient;

namespace {

// Gives the signed-in clerk other rights letters, as a new login would read them.
void setLetters(ScreenFixture &f, const QString &letters)
{
    // The login must follow the update, because the session's rights are read by the login and the
    // update alone leaves them unchanged; a failed ASSERT here ends only this helper, not the
    // calling test.
    f.db().execute(db::Statement("update Billing..tbSecUser set UserRights = ? where UserID = 'clerk'").arg(letters));
    ASSERT_TRUE(f.session.user.login(QStringLiteral("clerk"), QStringLiteral("clerk2026")));
}

// Holds whatever the database recorded since the last clearStatementLog; the callers enable
// logging with setStatementLog(true) before relying on it.
QStringList statementLog(ScreenFixture &f) { return f.db().statementLog(); }

// A case-insensitive substring search over every logged statement: true at the first statement
// containing part, false when none does or when the log is empty.
bool ran(ScreenFixture &f, const QString &part)
{
    for (const QString &s : statementLog(f))
        if (s.contains(part, Qt::CaseInsensitive))
            return true;
    return false;
}

// Reads the ledger's balance for one admission from the balance view; with no row it returns a
// default-constructed Money rather than failing, so callers may pass numbers without lines.
db::Money balance(ScreenFixture &f, const QString &idNum)
{
    db::Recordset rs = f.db().execute(db::Statement("select Balance from Billing..vwBillBalance where IDNum = ?").arg(idNum));
    return rs.eof() ? db::Money() : rs.money(QStringLiteral("Balance"));
}

} // namespace

// Table-driven: each case gives the clerk some rights letters, shows one tab and checks the
// remark, the message (if any) and the tab the screen ends on.
TEST(InPatientTabs, RefusalsShowTheirMessageAndEndWhereTheyShould)
{
    // One refusal or admission check; the tab index is the one passed to ShowTab, and endsOn is
    // the index expected afterwards.
    struct Case {
        int tab;
        const char *letters;
        const char *remark;
        const char *message;  // empty: allowed
        // Not always 0 on refusal: the tab 5 case with letter C shows the refusal yet stays on tab
        // 5.
        int endsOn;
    };
    // Shared by both the Clearance refusal and the Request for Payment refusal.
    const char *notAllowed = "Sorry you are not allowed to process this option";
    // E.g. {4, "C", ...}: letter C lacks the close/open right, so the message is shown and the
    // screen is back on tab 0; {4, "K", ...} opens it with no message and stays on 4.
    const Case cases[] = {
        {1, "K", "Click Clearance Tab;", notAllowed, 0},
        {1, "A", "Click Clearance Tab;", "", 1},
        {2, "C", "Click Transaction Entry Tab;", "Please click <Update Bill> or <Adjust Bill> button to activate the menu!", 0},
        {4, "C", "Click Close/Open Account Tab;", "Sorry you are not allowed to open/close patient's account!", 0},
        {4, "K", "Click Close/Open Account Tab;", "", 4},
        {5, "C", "Click Request for Payment Tab;", notAllowed, 5},
        {5, "S", "Click Request for Payment Tab;", "", 5},
        {7, "", "Click OR Approval Slip Tab;", "", 7},
    };
    // Signed in as 'clerk' so that setLetters' update, which targets UserID 'clerk', changes this
    // session's rights.
    ScreenFixture f(QStringLiteral("clerk"));
    // Each case reopens the screen after changing the letters, so nothing from the previous case's
    // tab or mode carries over.
    for (const Case &c : cases) {
        setLetters(f, QString::fromLatin1(c.letters));
        frmInPatient *s = f.open(QStringLiteral("260301"));
        f.prompter.messages.clear();
        // Logging is enabled and cleared after open, so the statements counted below are only
        // those of ShowTab.
        f.db().setStatementLog(true);
        f.db().clearStatementLog();
        // Called directly rather than by clicking, so the checks cover the tab logic without the
        // tab bar's own event handling.
        s->ShowTab(c.tab);
        const QString message = QString::fromLatin1(c.message);
        // The click remark is recorded even when the visit is then refused, so it is checked for
        // every case.
        EXPECT_TRUE(f.remarks().endsWith(QString::fromLatin1(c.remark))) << c.tab << c.letters;
        if (message.isEmpty()) {
            EXPECT_TRUE(f.prompter.messages.isEmpty()) << c.tab << c.letters;
        } else {
            // Exactly one message: a refusal must not be followed by a second prompt from the
            // refused tab's loading.
            ASSERT_EQ(f.prompter.messages.size(), 1) << c.tab << c.letters;
            EXPECT_EQ(f.prompter.messages[0].text, message);
            EXPECT_EQ(f.prompter.messages[0].icon, ui::Icon::Information);
            EXPECT_EQ(f.prompter.messages[0].title, ui::programTitle());
        }
        EXPECT_EQ(s->tabs()->currentIndex(), c.endsOn) << c.tab << c.letters;
        // A refusal that returns to the statement tab reloads it, and nothing of the refused tab
        // runs after that.
        EXPECT_EQ(ran(f, QStringLiteral("sp_BILLING_LoadCharges")), c.endsOn == 0) << c.tab << c.letters;
        // The room's hourly rate lookup belongs to the entry tab's loading, so after a refusal
        // back to tab 0 it must not have run.
        if (c.endsOn == 0) {
            EXPECT_FALSE(ran(f, QStringLiteral("GetHourlyRate")));
        }
        // Tab 2 is the Transaction Entry tab, refused here because no bill mode is active.
        if (c.tab == 2) {
            // Captions follow the (empty) mode before the mode is tested.
            EXPECT_EQ(s->tabs()->tabText(2), QString());
            EXPECT_EQ(s->control<QLabel>(QStringLiteral("Label1(1)"))->text(), QString());
        }
        // Only when the close/open account tab was really opened does its remark box get the
        // admission's remarks.
        if (c.tab == 4 && c.endsOn == 4) {
            EXPECT_EQ(boxText(s, "txtRemark"), s->AdmissionRemarks);
        }
        // Returns to the statement tab so the next case starts from tab 0 as a freshly opened
        // screen would.
        s->ShowTab(0);
    }
}

// Option 0 is Update Bill and option 1 Adjust Bill; both switch to tab 2 and set EntryMode, and
// leaving tab 2 clears it.
TEST(InPatientTabs, BillModesOpenTheEntryTabAndLeavingItEndsThem)
{
    ScreenFixture f(QStringLiteral("clerk"));
    frmInPatient *s = f.open(QStringLiteral("260301"));
    auto *mode = s->control<QLabel>(QStringLiteral("Label1(1)"));

    // Update Bill sets EntryMode, the tab 2 caption and the Label1(1) caption to the same text,
    // and disables both mode buttons until the mode ends.
    s->optionButton(0)->click();
    EXPECT_EQ(s->tabs()->currentIndex(), 2);
    EXPECT_EQ(s->EntryMode, QStringLiteral("UPDATE BILL"));
    EXPECT_EQ(s->tabs()->tabText(2), QStringLiteral("UPDATE BILL"));
    EXPECT_EQ(mode->text(), QStringLiteral("UPDATE BILL"));
    EXPECT_FALSE(s->optionButton(0)->isEnabled());
    EXPECT_FALSE(s->optionButton(1)->isEnabled());
    // The discount button is shown in Update Bill mode; the Adjust Bill checks below expect it
    // hidden.
    EXPECT_TRUE(shownOn(s, QStringLiteral("cmdDiscount")));
    EXPECT_FALSE(s->control<QPushButton>(QStringLiteral("cmdUpdateBill"))->isEnabled());
    EXPECT_TRUE(s->findChild<QWidget *>(QStringLiteral("grdRevenueEntry"))->isEnabled());

    // Any other tab ends the mode and gives the buttons back as the rights allow.
    s->ShowTab(1);
    EXPECT_EQ(s->EntryMode, QString());
    EXPECT_TRUE(s->optionButton(0)->isEnabled());
    EXPECT_TRUE(s->optionButton(1)->isEnabled());

    // A disabled mode button does nothing when clicked, but F4 still runs the option.
    s->optionButton(1)->click();
    EXPECT_EQ(s->EntryMode, QStringLiteral("ADJUST BILL"));
    EXPECT_FALSE(shownOn(s, QStringLiteral("cmdDiscount")));
    // The Adjust Bill button is now disabled, so this second click leaves the mode as it is.
    s->optionButton(1)->click();
    EXPECT_EQ(s->EntryMode, QStringLiteral("ADJUST BILL"));
    // F3 pressed in a box of the screen: with Update Bill disabled by the running Adjust mode it
    // changes nothing.
    QTest::keyClick(s->box(QStringLiteral("txtRoom")), Qt::Key_F3);
    EXPECT_EQ(s->EntryMode, QStringLiteral("ADJUST BILL")) << "F3 needs Update Bill enabled";
    // Back on tab 0 the mode ends and Update Bill is enabled again, so the next F3 starts UPDATE
    // BILL.
    s->ShowTab(0);
    QTest::keyClick(s->box(QStringLiteral("txtRoom")), Qt::Key_F3);
    EXPECT_EQ(s->EntryMode, QStringLiteral("UPDATE BILL"));
    QTest::keyClick(s->box(QStringLiteral("txtRoom")), Qt::Key_F6);
    // The HBPS tab: this admission has no discharge notice, so it says so and returns to tab 0.
    EXPECT_TRUE(f.remarks().endsWith(QStringLiteral("Click HPBS Tab;")));
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Patient has no discharge notice yet."));
    // The HBPS refusal returned to tab 0, which ended the Update Bill mode started by F3.
    EXPECT_EQ(s->EntryMode, QString());
}

// A cashier lacks the mode rights, so the keys for those options must neither open a mode nor move
// off tab 0 nor prompt.
TEST(InPatientTabs, KeysOfOptionsTheUserMayNotUseDoNothing)
{
    ScreenFixture f(QStringLiteral("cashier"));  // no Update Bill, Adjust Bill or Discharge
    frmInPatient *s = f.open(QStringLiteral("260301"));
    ASSERT_FALSE(s->optionButton(0)->isEnabled());
    // F3 is Update Bill and F4 Adjust Bill, matching the tooltips checked in the other test file.
    for (Qt::Key key : {Qt::Key_F3, Qt::Key_F4}) {
        QTest::keyClick(s->box(QStringLiteral("txtRoom")), key);
        EXPECT_EQ(s->EntryMode, QString());
        EXPECT_EQ(s->tabs()->currentIndex(), 0);
    }
    EXPECT_TRUE(f.prompter.messages.isEmpty());
    // A round trip through another tab re-enables buttons only by rights, so Update Bill stays
    // disabled.
    s->ShowTab(1);
    s->ShowTab(0);
    EXPECT_FALSE(s->optionButton(0)->isEnabled()) << "leaving a tab gives back only what the rights allow";
}

// With letter K, Update Bill is refused by its rights check, yet the steps before that check
// (showing the discount and transfer buttons) have already run.
TEST(InPatientTabs, OptionsRefusedByLettersKeepTheirFirstSteps)
{
    ScreenFixture f(QStringLiteral("clerk"));
    // For this client the transfer button is captioned "Vat-Exempt", as the assertion below shows.
    core::g().ClientName = QStringLiteral("GOSPA");
    setLetters(f, QStringLiteral("K"));
    frmInPatient *s = f.open(QStringLiteral("260301"));
    auto *transfer = s->control<QPushButton>(QStringLiteral("cmdTransfer"));
    s->optionButton(0)->click();
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Sorry you are not allowed to process this option"));
    EXPECT_EQ(s->EntryMode, QString());
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    EXPECT_TRUE(shownOn(s, QStringLiteral("cmdDiscount")));
    EXPECT_TRUE(shownOn(s, QStringLiteral("cmdTransfer")));
    EXPECT_EQ(transfer->text(), QStringLiteral("Vat-Exempt"));
    // The refusal leaves Update Bill enabled, unlike a mode that actually started.
    EXPECT_TRUE(s->optionButton(0)->isEnabled());
    // Adjust Bill hides the discount and transfer buttons; no refusal text is checked for it.
    s->optionButton(1)->click();
    EXPECT_FALSE(shownOn(s, QStringLiteral("cmdDiscount")));
    EXPECT_FALSE(shownOn(s, QStringLiteral("cmdTransfer")));
    f.prompter.messages.clear();
    // Option 2 is refused by the same rights check as Update Bill, with the same message.
    s->optionButton(2)->click();
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Sorry you are not allowed to process this option"));
}

// Option 4 opens the account-number dialog modally with the stay's numbers, then reloads the
// patient so a change made during the dialog shows at once.
TEST(InPatientTabs, UpdateAccountOpensItsDialogThenReloads)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260301"));
    // Starts on tab 7 so that returning to tab 0 after the reload is observable.
    s->ShowTab(7);
    QList<QPair<QString, core::DialogProperties>> opened;
    // The observer stands in for the dialog: it records the name and properties and changes the
    // account while the dialog would be open.
    core::setDialogObserver([&](const QString &name, const core::DialogProperties &p, core::OpenMode mode) {
        EXPECT_EQ(mode, core::OpenMode::Modal);
        opened.append({name, p});
        // The account changes meanwhile.
        f.run(QStringLiteral("update Patient_Data..tbPatient set AccountNum = 'C0001' where IDNum = '260301'"));
    });
    s->optionButton(4)->click();
    // Cleared right after the click so later dialogs in this process are not recorded by a lambda
    // holding references to locals.
    core::setDialogObserver(nullptr);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].first, QStringLiteral("frmUpDateAccountNum"));
    const core::DialogProperties expected = {{QStringLiteral("HospNum"), QStringLiteral("100201")}, {QStringLiteral("AdmissionNumber"), QStringLiteral("260301")}};
    EXPECT_EQ(opened[0].second, expected);
    EXPECT_TRUE(f.remarks().contains(QStringLiteral("Click Update Acct.# 260301;Open Patient Info 260301;")));
    // The reload shows the new account number joined with its company name.
    EXPECT_EQ(boxText(s, "txtAccount"), QStringLiteral("C0001 - SAN MIGUEL CORPORATION"));
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
}

// Clicking the body of the reports button runs no action; only its arrow drops the menu down.
TEST(InPatientTabs, ReportsOptionOnlyDropsDownItsMenuAndTheHighlightStays)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260301"));
    s->optionButton(5)->click();
    EXPECT_TRUE(f.prompter.messages.isEmpty());
    EXPECT_EQ(f.screen(), s);
    QMenu *reports = s->menu(QStringLiteral("mnuReports"));
    ui::FlatButton *button = s->optionButton(5);
    // The click lands on the centre of the arrow area, which is what opens the drop-down.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->arrowRect().center());
    EXPECT_TRUE(reports->isVisible());
    // Closed so the popup does not stay open after the test.
    reports->close();
}

// Three parts on one fixture: the loyalty-card query, the room's hourly rate label, and F3 on a
// closed bill.
TEST(InPatientTabs, EntryTabCardHourlyRateAndClosedBill)
{
    ScreenFixture f(QStringLiteral("clerk"));
    auto &g = core::g();
    // The card query runs only with loyalty cards on; the redeem button follows the card.
    g.isLoyaltyCard = false;
    // Logging starts before open but is cleared after it, so only the click's statements are
    // searched.
    f.db().setStatementLog(true);
    frmInPatient *s = f.open(QStringLiteral("260301"));
    f.db().clearStatementLog();
    s->optionButton(0)->click();
    EXPECT_FALSE(ran(f, QStringLiteral("tbCardMaster")));
    s->ShowTab(0);
    g.isLoyaltyCard = true;
    struct Card {
        const char *admission;
        bool card;
    };
    // Admission 260301 holds a card and 260302 does not; in both the card table is queried, and
    // only the card enables redeeming.
    for (const Card c : {Card{"260301", true}, Card{"260302", false}}) {
        s = f.open(QString::fromLatin1(c.admission));
        f.db().clearStatementLog();
        s->optionButton(0)->click();
        EXPECT_TRUE(ran(f, QStringLiteral("tbCardMaster")));
        EXPECT_EQ(s->control<QPushButton>(QStringLiteral("cmdRedeem"))->isEnabled(), c.card) << c.admission;
    }
    // Restores the global flag so later tests run with loyalty cards off.
    g.isLoyaltyCard = false;

    // The hourly rate: UPDATE BILL only; no row leaves the label as it was.
    const QDateTime upTo = QDateTime::currentDateTime().addSecs(-(3 * 3600 + 1200));
    f.db().execute(db::Statement("update Station..tbNurseDischargeNotice set HourlyRate = 150, BillUpTo = ? where IDNum = '260304'")
                       .arg(upTo.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    s = f.open(QStringLiteral("260304"));
    auto *hourly = s->control<QLabel>(QStringLiteral("lblHourlyRate"));
    // Adjust Bill leaves the hourly label empty; only Update Bill fills it.
    s->optionButton(1)->click();
    EXPECT_EQ(hourly->text(), QString());
    s->ShowTab(0);
    s->optionButton(0)->click();
    EXPECT_EQ(hourly->text(), QStringLiteral("ROOM => Hourly Rate: 150.00 | Hours: 3 | Amount: 450.00"));
    s->ShowTab(0);
    // With the rate cleared, the next Update Bill leaves the label showing the earlier text.
    f.run(QStringLiteral("update Station..tbNurseDischargeNotice set HourlyRate = NULL where IDNum = '260304'"));
    s->optionButton(0)->click();
    EXPECT_EQ(hourly->text(), QStringLiteral("ROOM => Hourly Rate: 150.00 | Hours: 3 | Amount: 450.00"));

    // A closed bill: F3 is refused and the screen stays on the S.O.A. tab.
    s = f.open(QStringLiteral("260315"));
    const QString before = s->tabs()->tabText(2);
    f.prompter.messages.clear();
    // The click puts the focus in the screen so the F3 key press reaches it.
    testing_support::clickOn(s->box(QStringLiteral("txtRoom")));
    testing_support::press(Qt::Key_F3);
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions."));
    EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("Notification"));
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    EXPECT_EQ(s->tabs()->tabText(2), before);
    EXPECT_EQ(s->EntryMode, QString());
    EXPECT_TRUE(s->optionButton(0)->isEnabled());
}

// The clerk clicks the confirmation tab and types the auditor's password into the prompt: a wrong
// one is refused and the prompt stays, the right one (any letter case) opens the tab. The station
// asks the database whether it matches and never reads the stored password.
TEST(InPatientTabs, TheAuditorsPasswordTypedByTheClerkIsAskedOfTheDatabase)
{
    // The confirmation tab is shown only for some clients; this test sets one that shows it.
    ScreenFixture f;
    core::g().ClientName = QStringLiteral("VELK");  // a hospital that shows the tab
    frmInPatient *s = f.open(QStringLiteral("260301"));
    // The screen must be the active window for the tab click and the typed keys to reach it.
    ASSERT_TRUE(testing_support::activate(s));
    ASSERT_TRUE(s->tabs()->isTabVisible(6));
    f.db().setStatementLog(true);
    f.db().clearStatementLog();
    // Two rounds: both first type a wrong password; the second round then types the right one.
    for (const bool right : {false, true}) {
        bool stayed = false;
        // Runs when the prompt is shown and returns the dialog's result to the code that opened
        // it.
        f.prompter.onDialog([&](QDialog &d) {
            // Shown as the screen shows it, modal over the screen; typed once its box has the focus.
            d.setWindowModality(Qt::ApplicationModal);
            EXPECT_TRUE(testing_support::activate(&d));
            EXPECT_TRUE(testing_support::focusIn(d.findChild<QLineEdit *>(QStringLiteral("txtPassword"))));
            testing_support::typeLine(QStringLiteral("audit2025"));
            // True only if the wrong password left the prompt open and showed "Invalid Password!".
            stayed = d.isVisible() && f.prompter.lastText() == QStringLiteral("Invalid Password!");
            // The right password differs in letter case from the one the next test types, covering
            // the case rule.
            if (right)
                testing_support::typeLine(QStringLiteral("Audit2026"));  // over the selected wrong one
            else
                testing_support::press(Qt::Key_Escape);
            return d.result();
        });
        testing_support::clickTab(s->tabs(), 6);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(s->tabs()->currentIndex(), right ? 6 : 0);
        s->ShowTab(0);
    }
    // One prompt per click, both answered in the handler above.
    EXPECT_EQ(f.prompter.dialogs.size(), 2);
    int asked = 0;
    // The stored passwords' table must never appear in a statement; matching is asked of the
    // stored procedure instead.
    for (const QString &text : f.db().statementLog()) {
        EXPECT_FALSE(text.contains(QStringLiteral("tbBillPasswords"), Qt::CaseInsensitive)) << text.toStdString();
        asked += text.startsWith(QStringLiteral("Billing..sp_Billing_ApprovalPasswordMatches 'Auditor', ")) ? 1 : 0;
    }
    // Three checks: the wrong password in round one, then the wrong and the right one in round
    // two.
    EXPECT_EQ(asked, 3);
}

// The prompt appears on every visit to tab 6, even after a correct password.
TEST(InPatientTabs, AccountConfirmationAsksEveryTime)
{
    ScreenFixture f;
    core::g().ClientName = QStringLiteral("VELK");
    frmInPatient *s = f.open(QStringLiteral("260301"));
    auto *list = s->findChild<QTreeWidget *>(QStringLiteral("lvwPxCharges"));
    // Refused (cancelled): back to the statement tab, the list untouched.
    s->ShowTab(6);
    // No handler is set for this first visit, so the prompt's result comes from the fixture's
    // prompter.
    EXPECT_EQ(f.prompter.dialogs, QStringList({QStringLiteral("frmAcctConfirmationPassword")}));
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    // A header of "1" means the list has not been loaded yet.
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("1"));
    // The auditor's password (any case) opens the list, and the next visit asks again.
    for (int visit = 0; visit < 2; ++visit) {
        f.prompter.onDialog([](QDialog &d) {
            // The cast relies on the prompt being the account-confirmation password dialog
            // recorded in the list above.
            auto &prompt = static_cast<core::frmAcctConfirmationPassword &>(d);
            prompt.txtPassword()->setText(QStringLiteral("audit2026"));
            prompt.cmdOK()->click();
            return d.result();
        });
        s->ShowTab(6);
        EXPECT_EQ(s->tabs()->currentIndex(), 6);
        EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Department"));
        EXPECT_EQ(list->headerItem()->text(7), QStringLiteral("Item Code"));
        EXPECT_TRUE(list->isEnabled()) << "filled with the admission's charges";
        EXPECT_GT(list->topLevelItemCount(), 0);
        s->ShowTab(0);
    }
    // One prompt for the first visit plus one for each of the two accepted visits.
    EXPECT_EQ(f.prompter.dialogs.size(), 3);
}

// Checks the statement tab's lists and totals for 260301, after a PhilHealth share is added and
// after all charges are removed.
TEST(InPatientTabs, StatementTabListsChargesPaymentsAndTotals)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260301"));
    auto *charges = s->findChild<QTreeWidget *>(QStringLiteral("lvwCharges"));
    auto *payments = s->findChild<QTreeWidget *>(QStringLiteral("lvwPayments"));
    // Loaded at opening; the laboratory, whole covered by PhilHealth, is neither listed nor counted.
    ASSERT_TRUE(charges->isEnabled());
    QStringList departments;
    for (int i = 0; i < charges->topLevelItemCount(); ++i)
        departments << charges->topLevelItem(i)->text(0);
    // LABORATORY is absent because its charge is wholly covered by PhilHealth.
    EXPECT_EQ(departments, QStringList({"CENTRAL SUPPLY", "MISCELLANEOUS", "PHARMACY", "ROOM AND BOARD", "ULTRASOUND", "X-RAY"}));
    EXPECT_EQ(charges->topLevelItem(2)->text(1), QStringLiteral("1,200.00"));
    EXPECT_EQ(boxText(s, "txtAmountCharges"), QStringLiteral("5,625.00"));
    EXPECT_EQ(boxText(s, "txtPHICCharges"), QStringLiteral("0.00"));
    EXPECT_EQ(boxText(s, "txtExcessCharges"), QStringLiteral("5,625.00"));
    EXPECT_EQ(payments->topLevelItemCount(), 2);
    EXPECT_EQ(payments->topLevelItem(0)->text(0), QStringLiteral("0045121"));
    EXPECT_EQ(payments->topLevelItem(0)->text(2), QStringLiteral("3/16/2026 9:00:00 AM"));
    EXPECT_EQ(boxText(s, "txtAmountPayments"), QStringLiteral("7,000.00"));
    // Payments past the excess: a negative hospital bill.
    EXPECT_EQ(boxText(s, "txtTotalCharges"), QStringLiteral("5,625.00"));
    EXPECT_EQ(boxText(s, "txtTotalMedicare"), QStringLiteral("0.00"));
    EXPECT_EQ(boxText(s, "txtTotalPayment"), QStringLiteral("7,000.00"));
    // 5,625.00 charges - 0.00 PhilHealth - 7,000.00 payments = -1,375.00.
    EXPECT_EQ(boxText(s, "txtTotalHospBill"), QStringLiteral("-1,375.00"));
    // The fee less the doctor's PhilHealth share; the primary account owes the ledger's balance.
    EXPECT_EQ(boxText(s, "txtProfFee"), QStringLiteral("4,035.71"));
    // -1,375.00 + 4,035.71 = 2,660.71, the primary account's share, which must equal the ledger
    // balance.
    EXPECT_EQ(boxText(s, "txtTransferAmount(3)"), QStringLiteral("2,660.71"));
    EXPECT_EQ(core::ToCurrency(boxText(s, "txtTransferAmount(3)")), balance(f, QStringLiteral("260301")));

    // Another department covered in part: its PhilHealth share and excess.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, Lgrp, TransDate)"
                         " values ('I', '260301', '100201', 'PH1', 'PC', 'US', 'PHILHEALTH', 1, 1000.5, 'C', 'D', '2026-03-16 12:00:00')"));
    s->cmdRefresh_Click();
    // 5,625.00 - 1,000.50 = 4,624.50.
    EXPECT_EQ(boxText(s, "txtPHICCharges"), QStringLiteral("1,000.50"));
    EXPECT_EQ(boxText(s, "txtExcessCharges"), QStringLiteral("4,624.50"));
    EXPECT_EQ(boxText(s, "txtTotalMedicare"), QStringLiteral("1,000.50"));
    // Row 4 is ULTRASOUND: 2,200.00 - 1,000.50 = 1,199.50 excess.
    EXPECT_EQ(charges->topLevelItem(4)->text(3), QStringLiteral("1,199.50"));

    // No charges: an empty disabled list, zero totals, the hospital bill minus the payments.
    f.run(QStringLiteral("delete from Billing..tbBillDailyBill where IDNum = '260301' and Lgrp <> 'S'"));
    s->cmdRefresh_Click();
    EXPECT_EQ(charges->topLevelItemCount(), 0);
    EXPECT_FALSE(charges->isEnabled());
    EXPECT_EQ(boxText(s, "txtAmountCharges"), QStringLiteral("0.00"));
    EXPECT_EQ(boxText(s, "txtExcessCharges"), QStringLiteral("0.00"));
    // No charges: 0.00 - 7,000.00 payments = -7,000.00, and the fee box drops to 0.00 as well.
    EXPECT_EQ(boxText(s, "txtTotalHospBill"), QStringLiteral("-7,000.00"));
    EXPECT_EQ(boxText(s, "txtProfFee"), QStringLiteral("0.00"));
    // The screen's own HospitalBill agrees with the box for the same stay.
    EXPECT_EQ(s->HospitalBill(QStringLiteral("260301")), db::Money::fromInt(-7000));
}

// A department's lines whose code is written in other letters or with trailing blanks are one row
// of the charges summary, and a PhilHealth share posted under the code so written is that
// department's share: the row's amounts are the ledger's sums of those lines.
TEST(InPatientTabs, StatementTabGroupsADepartmentUnderEverySpellingOfItsCode)
{
    ScreenFixture f;
    // Two ultrasound lines, one written 'us' and one 'US ', plus a PhilHealth credit whose ItemID
    // is 'us'.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, Lgrp, TransDate)"
                         " values ('I', '260301', '100201', 'C9BI', 'us', '', 'ULTRASOUND', 1, 300.25, 'D', 'H', '2026-03-16 12:00:00'),"
                         "        ('I', '260301', '100201', 'C9BI', 'US ', '', 'ULTRASOUND', 1, 99.5, 'D', 'H', '2026-03-16 12:00:00'),"
                         "        ('I', '260301', '100201', 'PH2', 'PC', 'us', 'PHILHEALTH', 1, 250.25, 'C', 'D', '2026-03-16 12:05:00')"));
    frmInPatient *s = f.open(QStringLiteral("260301"));
    auto *charges = s->findChild<QTreeWidget *>(QStringLiteral("lvwCharges"));
    // Sums the stay's Amount over the given condition; the expected row figures are taken from
    // these sums rather than typed in.
    auto ledger = [&f](const char *where) {
        db::Recordset rs = f.db().execute(
            db::Statement(QStringLiteral("select sum(Amount) as Total from Billing..tbBillDailyBill where IDNum = '260301' and %1").arg(QLatin1String(where))));
        return rs.money(QStringLiteral("Total"));
    };
    // The ledger's 2,200.00 plus 300.25 and 99.50 makes 2,599.75, so in this database the 'US'
    // comparison also matches 'us' and 'US '.
    const db::Money amount = ledger("RevenueID = 'US' and DrCr <> 'C' and Lgrp not in ('F', 'S')");
    // Only the 250.25 credit, posted under 'us'.
    const db::Money share = ledger("RevenueID = 'PC' and ItemID = 'US' and DrCr = 'C'");
    auto shown = [](db::Money m) { return core::formatNumber(m, QStringLiteral("#,##0.00")); };
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < charges->topLevelItemCount(); ++i)
        if (charges->topLevelItem(i)->text(0) == QLatin1String("ULTRASOUND"))
            rows << charges->topLevelItem(i);
    // Both spellings must land in a single ULTRASOUND row.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(amount, *db::Money::parse(QStringLiteral("2599.75")));
    EXPECT_EQ(rows[0]->text(1), shown(amount));
    EXPECT_EQ(rows[0]->text(2), shown(share));
    // 2,599.75 - 250.25 = 2,349.50.
    EXPECT_EQ(rows[0]->text(3), shown(amount - share));
    EXPECT_EQ(boxText(s, "txtPHICCharges"), shown(share));
}

// A split admission with charges, every kind of credit, payments and a doctor's fee with its own
// PhilHealth share and payment: each figure of the tab is the one worked from its ledger by hand, and
// one load of the tab reads the stay's lines once.
TEST(InPatientTabs, StatementTabFiguresOfASplitStayWithEveryKindOfLine)
{
    ScreenFixture f;
    // 260315: rooms 7,200, miscellaneous 350, laboratory 400, x-ray 350, pharmacy 4,740, central
    // supply 755, the doctor's fee 5,000 and its VAT 535.71, a PhilHealth benefit of 7,800 for no
    // department; company C0002 owes 5,000 and an adjustment of 1,500. Recalled, it takes more lines.
    f.run(QStringLiteral("update Patient_Data..tbPatient set BillingDate = NULL where IDNum = '260315'"));
    // A pharmacy PhilHealth share, social service and HMO credits, the doctor's PhilHealth share,
    // two hospital payments inserted newest first, and a doctor's payment with DrCr 'P'.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, Lgrp, TransDate)"
                         " values ('I', '260315', '100299', 'PH2', 'PC', 'PH', 'PHILHEALTH - PHARMACY', 1, 1000.25, 'C', 'D', '2026-03-15 07:30:00'),"
                         "        ('I', '260315', '100299', 'SS1', 'CX', '', 'SOCIAL SERVICE', 1, 300, 'C', 'H', '2026-03-15 07:40:00'),"
                         "        ('I', '260315', '100299', 'HM1', 'HM', '', 'HMO SHARE', 1, 450.5, 'C', 'D', '2026-03-15 07:50:00'),"
                         "        ('I', '260315', '100299', 'PH3', 'PC', '1015', 'PHILHEALTH - PROFESSIONAL FEE', 1, 500, 'C', 'D', '2026-03-15 08:00:00'),"
                         "        ('I', '260315', '100299', '0046002', 'PY', '', 'PAYMENT', 1, 1500, 'C', 'S', '2026-03-15 20:00:00'),"
                         "        ('I', '260315', '100299', '0046001', 'PY', '', 'PAYMENT', 1, 2000, 'C', 'S', '2026-03-15 18:00:00'),"
                         "        ('I', '260315', '100299', '0046003', 'PY', '1015', 'PAYMENT - DOCTOR', 1, 1000, 'P', 'S', '2026-03-15 19:00:00')"));
    frmInPatient *s = f.open(QStringLiteral("260315"));
    auto *charges = s->findChild<QTreeWidget *>(QStringLiteral("lvwCharges"));
    auto *payments = s->findChild<QTreeWidget *>(QStringLiteral("lvwPayments"));
    QStringList rows;
    for (int i = 0; i < charges->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = charges->topLevelItem(i);
        rows << QStringList({row->text(0), row->text(1), row->text(2), row->text(3)}).join(QLatin1Char('|'));
    }
    // Charges 13,795.00 less the HMO 450.50 and social service 300.00 credits = 13,044.50;
    // PhilHealth 1,000.25 + 7,800.00 = 8,800.25; excess 4,244.25.
    EXPECT_EQ(rows, QStringList({"CENTRAL SUPPLY|755.00|0.00|755.00", "HMO / COMPANY SHARE|-450.50|0.00|-450.50",
                                 "LABORATORY|400.00|0.00|400.00", "MISCELLANEOUS|350.00|0.00|350.00",
                                 "PHARMACY|4,740.00|1,000.25|3,739.75", "PHILHEALTH BENEFIT|0.00|7,800.00|-7,800.00",
                                 "ROOM AND BOARD|7,200.00|0.00|7,200.00", "SOCIAL SERVICE|-300.00|0.00|-300.00",
                                 "X-RAY|350.00|0.00|350.00"}));
    EXPECT_EQ(boxText(s, "txtAmountCharges"), QStringLiteral("13,044.50"));
    EXPECT_EQ(boxText(s, "txtPHICCharges"), QStringLiteral("8,800.25"));
    EXPECT_EQ(boxText(s, "txtExcessCharges"), QStringLiteral("4,244.25"));
    // The hospital part's payments, oldest first; the doctor's is the fee's.
    ASSERT_EQ(payments->topLevelItemCount(), 2);
    // 0046001, paid at 18:00, comes first although it was inserted after 0046002, because the list
    // runs by time.
    EXPECT_EQ(payments->topLevelItem(0)->text(0), QStringLiteral("0046001"));
    EXPECT_EQ(payments->topLevelItem(0)->text(1), QStringLiteral("2,000.00"));
    EXPECT_EQ(payments->topLevelItem(0)->text(2), QStringLiteral("3/15/2026 6:00:00 PM"));
    EXPECT_EQ(payments->topLevelItem(1)->text(0), QStringLiteral("0046002"));
    EXPECT_EQ(boxText(s, "txtAmountPayments"), QStringLiteral("3,500.00"));
    EXPECT_EQ(boxText(s, "txtTotalCharges"), QStringLiteral("13,044.50"));
    EXPECT_EQ(boxText(s, "txtTotalMedicare"), QStringLiteral("8,800.25"));
    EXPECT_EQ(boxText(s, "txtTotalPayment"), QStringLiteral("3,500.00"));
    // 4,244.25 excess - 3,500.00 payments = 744.25.
    EXPECT_EQ(boxText(s, "txtTotalHospBill"), QStringLiteral("744.25"));
    // 5,535.71 less the doctor's PhilHealth share and payment.
    EXPECT_EQ(boxText(s, "txtProfFee"), QStringLiteral("4,035.71"));
    EXPECT_EQ(boxText(s, "txtAccountTransfer(0)"), QStringLiteral("C0002"));
    EXPECT_EQ(boxText(s, "txtTransferAmount(0)"), QStringLiteral("6,500.00"));
    // The balance of 4,779.96 less the company's 6,500.00.
    EXPECT_EQ(boxText(s, "txtTransferAmount(3)"), QStringLiteral("-1,720.04"));
    EXPECT_EQ(balance(f, QStringLiteral("260315")), *db::Money::parse(QStringLiteral("4779.96")));

    // Logging starts only now, so the count below covers just the refresh.
    f.db().setStatementLog(true);
    f.db().clearStatementLog();
    s->cmdRefresh_Click();
    const QStringList log = statementLog(f);
    // A reload must read the stay's lines with a single call of the combined procedure.
    EXPECT_EQ(log.filter(QStringLiteral("sp_BILLING_LoadChargesAndPayments"), Qt::CaseInsensitive).size(), 1) << log.join(u'\n').toStdString();
    EXPECT_EQ(boxText(s, "txtTransferAmount(3)"), QStringLiteral("-1,720.04"));
}

// Admission 270910: special procedures 1,000.00, outside laboratory 900.00, laboratory 300.00, paid
// 2,500.00 (its balance -300.00). Refund vouchers of 100.00 each: A gives the patient 100.00 back; H
// and E pay an outside provider for him, each a take-back under its department's code and a refund
// that cancel out. By hand the departments keep their charges, each voucher's lines stand in the
// payments list under its own number, and the hospital bill is 2,200.00 - 2,400.00 = -200.00, the
// ledger's.
TEST(InPatientTabs, AVouchersTakeBackIsAPaymentGivenBackNeverADepartmentsCharge)
{
    ScreenFixture f;
    const QString id = QStringLiteral("270910");
    // A fresh stay with no charges, so the figures below are only the lines inserted here.
    f.run(QStringLiteral("insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum) "
                         "values ('270910', '100201', '2026-03-14 10:00:00', '206', '')"));
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, "
                         "Amount, DrCr, Lgrp, TransDate) values "
                         "('I', '270910', '100201', 'C9910', 'SP', '', 'SPECIAL PROCEDURE', 1, 1000, 'D', 'H', '2026-03-14 11:00:00'), "
                         "('I', '270910', '100201', 'C9910', 'CA', '', 'OUTSIDE LABORATORY', 1, 900, 'D', 'H', '2026-03-14 11:00:00'), "
                         "('I', '270910', '100201', 'C9910', 'LB', '', 'LABORATORY', 1, 300, 'D', 'H', '2026-03-14 11:00:00'), "
                         "('I', '270910', '100201', '0045910', 'PY', '', 'PAYMENT', 1, 2500, 'C', 'S', '2026-03-14 12:00:00')"));
    QStringList numbers;
    // One voucher per refund letter; the returned voucher numbers key the payment rows later.
    for (const char *letter : {"A", "H", "E"}) {
        accounts::RefundVoucher v;
        v.IDNum = id;
        v.HospNum = QStringLiteral("100201");
        v.RefundType = QLatin1String(letter);
        v.RefundAmount = db::Money::fromInt(100);
        v.Recipient = QStringLiteral("OUTSIDE CLINIC");
        // The guard lives for one loop body, so each voucher is issued under it.
        const core::UngatedWrite setUp(f.db(), core::Ungated::SetUp);
        numbers << accounts::IssueRefundVoucher(f.db(), v, QStringLiteral("MRI"), QStringLiteral("E1002"));
        // An empty number means issuing failed; the letter names the failing voucher.
        ASSERT_FALSE(numbers.last().isEmpty()) << letter;
    }
    frmInPatient *s = f.open(id);
    ASSERT_TRUE(s);
    auto *charges = s->findChild<QTreeWidget *>(QStringLiteral("lvwCharges"));
    auto *payments = s->findChild<QTreeWidget *>(QStringLiteral("lvwPayments"));
    QMap<QString, QString> departments;
    for (int i = 0; i < charges->topLevelItemCount(); ++i)
        departments[charges->topLevelItem(i)->text(0)] = charges->topLevelItem(i)->text(1);
    // Department names are read from the revenue code table so the expected map uses the names the
    // screen shows.
    db::Recordset names = f.db().execute(db::Statement("select RevenueID, Revenue from Build_File..tbCoRevenueCode where RevenueID in ('SP', 'CA', 'LB')"));
    QMap<QString, QString> expected;
    for (; !names.eof(); names.moveNext()) {
        const QString code = names.text(QStringLiteral("RevenueID"));
        expected[names.text(QStringLiteral("Revenue"))] = code == u"SP" ? QStringLiteral("1,000.00") : code == u"CA" ? QStringLiteral("900.00")
                                                                                                                   : QStringLiteral("300.00");
    }
    // The take-back lines add no row and change no department's charge.
    EXPECT_EQ(departments, expected);
    EXPECT_EQ(boxText(s, "txtAmountCharges"), QStringLiteral("2,200.00"));
    EXPECT_EQ(boxText(s, "txtTotalHospBill"), QStringLiteral("-200.00"));
    // The box matches the stay amounts worked from the ledger.
    EXPECT_EQ(core::ToCurrency(boxText(s, "txtTotalHospBill")), core::stayAmounts(f.db(), id).hospital.due);
    // Each voucher under its own number: A's 100.00 given back, H's and E's lines netting out.
    QMap<QString, db::Money> byNumber;
    for (int i = 0; i < payments->topLevelItemCount(); ++i)
        byNumber[payments->topLevelItem(i)->text(0)] += core::ToCurrency(payments->topLevelItem(i)->text(1));
    EXPECT_EQ(byNumber.value(QStringLiteral("0045910")), db::Money::fromInt(2500));
    EXPECT_EQ(byNumber.value(numbers[0]), -db::Money::fromInt(100));
    // H's and E's vouchers must be listed, and their lines sum to zero under each number.
    for (const QString &number : numbers.mid(1)) {
        EXPECT_TRUE(byNumber.contains(number)) << number.toStdString();
        EXPECT_EQ(byNumber.value(number), db::Money()) << number.toStdString();
    }
    EXPECT_EQ(boxText(s, "txtAmountPayments"), QStringLiteral("2,400.00"));
}

// While 260304's senior citizen discount is stale (a charge reversed after it was saved) no due of the
// statement tab is shown as due: each says "stale", the reason in its tip.
TEST(InPatientTabs, AStaleDiscountLeavesNoDueShownAsDue)
{
    ScreenFixture f;
    // A 100.00 credit under CF, then the discount basis is saved against it, so the discount is
    // current.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, Lgrp, "
                         "TransDate) values ('I', '260304', '100222', 'D9904', 'CF', 1, 100, 'C', 'D', '2026-03-16 08:00:00')"));
    f.run(QStringLiteral("Billing..sp_Billing_SaveDiscountBasis '260304', 'CF', 'D9904'"));
    frmInPatient *s = f.open(QStringLiteral("260304"));
    const core::StayAmounts fresh = core::stayAmounts(f.db(), QStringLiteral("260304"));
    // The due is rounded half away from zero to two places before comparison with the box.
    EXPECT_EQ(core::ToCurrency(boxText(s, "txtTotalHospBill")), fresh.hospital.due.rounded(2, db::Rounding::HalfAwayFromZero));
    EXPECT_TRUE(s->box(QStringLiteral("txtTotalHospBill"))->toolTip().isEmpty());

    // Reverses the latest positive hospital debit with a negative copy, so the charges differ from
    // the saved discount basis.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, "
                         "Amount, DrCr, Lgrp, UserID, TransDate, RoomID) select PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, "
                         "Description, 1, -Amount, DrCr, Lgrp, 'E1002', GetDate(), RoomID from Billing..tbBillDailyBill "
                         "where IDNum = '260304' and DrCr = 'D' and Lgrp = 'H' and Amount > 0 order by TransID desc limit 1"));
    s->cmdRefresh_Click();
    // Each of the three due boxes reads "stale" and carries the same tooltip.
    for (const char *due : {"txtTotalHospBill", "txtProfFee", "txtTransferAmount(3)"}) {
        EXPECT_EQ(boxText(s, due), QStringLiteral("stale")) << due;
        EXPECT_EQ(s->box(QLatin1String(due))->toolTip(),
                  QStringLiteral("The senior citizen discount was computed on other charges than the bill now holds. "
                                 "Compute the discount again (Compute Discount) before stating the amount due."))
            << due;
    }
}

// Every demo admission: the statement tab's hospital bill, professional fee and receivable split are
// the stay's amounts from its ledger, and the six accounts owe the balance between them.
TEST(InPatientTabs, StatementTabShowsEachAdmissionsLedgerAmounts)
{
    ScreenFixture f;
    // A third account on the split of 260315 besides its adjustment (written while recalled: a closed
    // bill's split is kept).
    f.run(QStringLiteral("update Patient_Data..tbPatient set BillingDate = NULL where IDNum = '260315'"));
    f.run(QStringLiteral("update Billing..tbParsMultipleCompanyMaster set Account2 = 'H0001', Account2Amount = 1234.56 where IDNum = '260315'"));
    f.run(QStringLiteral("update Patient_Data..tbPatient set BillingDate = '2026-03-15 08:00:00' where IDNum = '260315'"));
    auto shown = [](db::Money m) { return core::formatNumber(m, QStringLiteral("#,##0.00")); };
    // Every admission in the patient table is checked.
    db::Recordset rs = f.db().execute(db::Statement("select IDNum from Patient_Data..tbPatient"));
    int split = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString id = rs.text(QStringLiteral("IDNum"));
        SCOPED_TRACE(id.toStdString());
        frmInPatient *s = f.open(id);
        ASSERT_TRUE(s);
        const core::StayAmounts a = core::stayAmounts(f.db(), id);
        EXPECT_EQ(boxText(s, "txtTotalHospBill"), shown(a.hospital.due));
        EXPECT_EQ(boxText(s, "txtProfFee"), shown(a.professional.due));
        EXPECT_EQ(boxText(s, "txtTransferAmount(3)"), shown(a.accounts[3].amount));
        // The six account slots together must equal the ledger balance.
        db::Money six;
        for (int slot = 0; slot < 6; ++slot)
            six += core::ToCurrency(boxText(s, QStringLiteral("txtTransferAmount(%1)").arg(slot).toLatin1().constData()));
        EXPECT_EQ(six, balance(f, id));
        // A stay counts as split when slot 0 names an account; only then are the other slots
        // compared.
        if (!boxText(s, "txtAccountTransfer(0)").isEmpty()) {
            ++split;
            for (int slot : {0, 1, 2, 4, 5})
                EXPECT_EQ(boxText(s, QStringLiteral("txtTransferAmount(%1)").arg(slot).toLatin1().constData()),
                          shown(a.accounts[size_t(slot)].amount)) << slot;
        }
    }
    // At least one split stay must have been met, or the slot checks above never ran.
    EXPECT_GT(split, 0);
    // 260315's company 1 owes its 5,000.00 and the adjustment's 1,500.00.
    frmInPatient *s = f.open(QStringLiteral("260315"));
    // 5,000.00 + 1,500.00 = 6,500.00; slot 1 is the 1,234.56 written above.
    EXPECT_EQ(boxText(s, "txtTransferAmount(0)"), QStringLiteral("6,500.00"));
    EXPECT_EQ(boxText(s, "txtTransferAmount(1)"), QStringLiteral("1,234.56"));
}

TEST(InPatientTabs, BillTotalsAreWhatIsOwedOnTheLedger)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260301"));
    // Every demo admission: the screen's and the component's totals equal the ledger balance.
    db::Recordset rs = f.db().execute(db::Statement("select IDNum from Patient_Data..tbPatient"));
    int checked = 0;
    for (; !rs.eof(); rs.moveNext(), ++checked) {
        const QString id = rs.text(QStringLiteral("IDNum"));
        // Screen and component both give the ledger balance for each stay.
        EXPECT_EQ(s->TotalBill(id), balance(f, id)) << id.toStdString();
        EXPECT_EQ(f.billing.TotalBill(id), balance(f, id)) << id.toStdString();
    }
    // Guards against an empty or short table making the loop pass trivially.
    EXPECT_GT(checked, 30);
    EXPECT_EQ(s->HospitalBill(QStringLiteral("260301")), db::Money::fromInt(-1375));
    EXPECT_EQ(s->MedicalFee(QStringLiteral("260301")), *db::Money::parse(QStringLiteral("4035.71")));
    // The component's parts before payments, and the payments.
    EXPECT_EQ(f.billing.HospitalBill(QStringLiteral("260301")), db::Money::fromInt(6025));
    // 5,535.71 before the doctor's 1,500.00 PhilHealth share; the screen's MedicalFee above gives
    // the 4,035.71 after it.
    EXPECT_EQ(f.billing.MedicalFee(QStringLiteral("260301")), *db::Money::parse(QStringLiteral("5535.71")));
    EXPECT_EQ(f.billing.TotalPayment(QStringLiteral("260301")), db::Money::fromInt(7000));
    // A number without lines.
    EXPECT_EQ(s->HospitalBill(QStringLiteral("999999")), db::Money());
    EXPECT_EQ(f.billing.TotalPayment(QStringLiteral("999999")), db::Money());
    EXPECT_TRUE(f.prompter.messages.isEmpty());
}

// This client's fee grid: six columns, with the doctor code in a hidden column.
TEST(InPatientTabs, ElevenFeeLinesOfOneClientsFeeGrid)
{
    ScreenFixture f;
    core::g().ClientName = QStringLiteral("XAMP");
    // Ten more fee lines of 1,000.00, doctors 1002 to 1011, beside the existing 1001.
    for (int i = 2; i <= 11; ++i)
        f.db().execute(db::Statement("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, Lgrp, TransDate)"
                                     " values ('I', '260301', '100201', 'MD', ?, 'PROFESSIONAL FEE', 1, 1000, 'P', 'F', '2026-03-16 12:00:00')")
                           .arg(QStringLiteral("%1").arg(1000 + i)));
    frmInPatient *s = f.open(QStringLiteral("260301"));
    ui::BillGrid *pf = s->professionalFeeGrid();
    EXPECT_EQ(pf->Cols(), 6);
    EXPECT_EQ(pf->TextMatrix(0, 1), QStringLiteral("Desciption"));
    // Column 5 has zero width; it holds the doctor code used to count lines below.
    EXPECT_EQ(pf->ColWidth(5), 0);
    EXPECT_TRUE(pf->ColEditable(2));
    EXPECT_FALSE(pf->ColEditable(3));
    int lines = 0;
    for (int r = 1; r < pf->Rows(); ++r)
        lines += !pf->TextMatrix(r, 5).isEmpty();
    EXPECT_EQ(lines, 11);
    // Row 10 is numbered "10" while row 11, though it holds a line, has no number.
    EXPECT_EQ(pf->TextMatrix(10, 0), QStringLiteral("10"));
    EXPECT_EQ(pf->TextMatrix(11, 0), QString());
    EXPECT_FALSE(pf->TextMatrix(11, 5).isEmpty());
    // 10 × 1,000.00 + 5,535.71 = 15,535.71; less 1,500.00 PhilHealth = 14,035.71.
    EXPECT_EQ(boxText(s, "txtAmountPF"), QStringLiteral("15,535.71"));
    EXPECT_EQ(boxText(s, "txtPHICPF"), QStringLiteral("1,500.00"));
    EXPECT_EQ(boxText(s, "txtExcessPF"), QStringLiteral("14,035.71"));
    // The doctor with the PhilHealth share.
    for (int r = 1; r <= 11; ++r)
        if (pf->TextMatrix(r, 5) == QLatin1String("1001")) {
            EXPECT_EQ(pf->TextMatrix(r, 2), QStringLiteral("5,535.71"));
            EXPECT_EQ(pf->TextMatrix(r, 3), QStringLiteral("1,500.00"));
            EXPECT_EQ(pf->TextMatrix(r, 4), QStringLiteral("4,035.71"));
        }
    // The panel shows with its box.
    auto *panel = s->findChild<QWidget *>(QStringLiteral("fraProf"));
    // The fee panel stays hidden until its check box is clicked.
    EXPECT_TRUE(panel->isHidden());
    s->findChild<QCheckBox *>(QStringLiteral("chkPF"))->click();
    EXPECT_FALSE(panel->isHidden());
}

TEST(BillingComponent, CloseAndRecallEachRefusedWhenAnotherStationWasFirst)
{
    ScreenFixture f;
    // Returns the stored billing date and clerk of one stay.
    auto billingDate = [&](const char *id) {
        db::Recordset rs = f.db().execute(db::Statement("select BillingDate, BillingClerk from Patient_Data..tbPatient where IDNum = ?").arg(QString::fromLatin1(id)));
        return std::make_pair(rs.value(QStringLiteral("BillingDate")), rs.text(QStringLiteral("BillingClerk")));
    };
    // Closing stamps the billing date and the closing clerk.
    ASSERT_TRUE(f.billing.CloseBill(QStringLiteral("260301"), QString(), QString(), QStringLiteral("100201"), QStringLiteral("E1001")));
    auto [date, clerk] = billingDate("260301");
    EXPECT_TRUE(date.toDateTime().isValid());
    EXPECT_EQ(clerk, QStringLiteral("E1001"));
    EXPECT_TRUE(f.prompter.messages.isEmpty());
    // The other station closed it first: refused, said, nothing changed.
    EXPECT_FALSE(f.billing.CloseBill(QStringLiteral("260301"), QString(), QString(), QStringLiteral("100201"), QStringLiteral("E1002")));
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_TRUE(f.prompter.lastText().contains(QStringLiteral("already closed")));
    EXPECT_EQ(billingDate("260301").second, QStringLiteral("E1001"));

    // Recall clears both the date and the clerk; a second recall is then refused as "already
    // open".
    ASSERT_TRUE(f.billing.RecallBill(QStringLiteral("260301"), QString(), QString(), core::g().ServerDate, QStringLiteral("E1001")));
    EXPECT_FALSE(billingDate("260301").first.isValid());
    EXPECT_EQ(billingDate("260301").second, QString());
    EXPECT_FALSE(f.billing.RecallBill(QStringLiteral("260301"), QString(), QString(), core::g().ServerDate, QStringLiteral("E1002")));
    EXPECT_TRUE(f.prompter.lastText().contains(QStringLiteral("already open")));
    // A visit closes in its own table; an unknown number closes nothing.
    EXPECT_TRUE(f.billing.CloseBill(QStringLiteral("260401B"), QString(), QString(), QString(), QStringLiteral("E1001")));
    db::Recordset visit = f.db().execute(db::Statement("select BillingClerk from Patient_Data..tbOutPatient where IDNum = '260401B'"));
    EXPECT_EQ(visit.text(QStringLiteral("BillingClerk")), QStringLiteral("E1001"));
    // An unknown number returns false.
    EXPECT_FALSE(f.billing.CloseBill(QStringLiteral("999999"), QString(), QString(), QString(), QStringLiteral("E1001")));
}
