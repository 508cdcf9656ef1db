/*
 * Checks the out-patient billing screen's tabs, option buttons and function keys. Each test opens
 * a demo visit through OutPatientFixture, acts as a clerk would, then compares the entry mode, the
 * current tab, the option buttons' enabled state and the messages caught by the fixture's
 * prompter. Several tests first change the demo database through the fixture (user rights, a
 * billing date, ledger lines) and later read rows back to check what the screen showed or stored.
 * Tests that set core::g().ClientName clear it again at their end.
 */
#include "OutPatientFixture.h"

#include "accounts/Registration.h"
#include "core/ApprovalPrompts.h"
#include "core/Numbers.h"
#include "core/StayAmounts.h"
#include "core/TextRoutines.h"
#include "grid/FlexGrid.h"
#include "platform/db/Connection.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using outpatient::frmOutPatient;
using testing_support::OutPatientFixture;

namespace {

// Compared word for word with what the screen shows when F3 or F4 is pressed on a visit whose
// BillingDate is set.
const QString kClosed = QStringLiteral("The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions.");
// Shown when the logged-in user lacks the right for the option that was clicked.
const QString kNotAllowed = QStringLiteral("Sorry you are not allowed to process this option");

// Looks up one of the screen's controls by its object name; the name must match exactly or the
// lookup fails.
QPushButton *button(frmOutPatient *s, const char *name) { return s->control<QPushButton>(QString::fromLatin1(name)); }
QLineEdit *entryBox(frmOutPatient *s) { return s->box(QStringLiteral("txtRevenueEntry")); }

// Gives the Update Bill and Adjust Bill rights of one user as the rights row says.
void setEntryRights(OutPatientFixture &f, const char *employee, bool update, bool adjust)
{
    // Only the row for this user on form type '2' is changed, so other users keep their rights;
    // the bools print as 0 or 1, e.g. (f, "E1002", true, false) sets UpdateBill = 1, AdjustBill =
    // 0.
    f.run(QStringLiteral("update Billing..tbFinancialUserSettings set UpdateBill = %1, AdjustBill = %2 where UserID = '%3' and FormType = '2'")
              .arg(int(update))
              .arg(int(adjust))
              .arg(QLatin1String(employee)));
}

} // namespace

// Without a mode the entry tab is refused with exactly one Information message and the screen is
// pulled back to tab 0; the same refusal holds for a billed visit whether it was billed before or
// after the screen opened.
TEST(OutPatientTabs, EntryTabWithoutAModeAndOnABilledVisit)
{
    OutPatientFixture f;
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    ASSERT_EQ(s->tabs()->currentIndex(), 0);
    s->tabs()->setCurrentIndex(2);  // the clerk clicks the tab
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Please click <Update Bill> or <Adjust Bill> button to activate the menu!"));
    EXPECT_EQ(f.prompter.messages[0].icon, ui::Icon::Information);
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    // While no mode is set the entry tab has no caption.
    EXPECT_EQ(s->tabs()->tabText(2), QString());

    // Billed: refused, and the screen stays on the statement tab with its modes free; so again
    // after the bill was closed at another station while the screen was open.
    for (const bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "closed at another station" : "closed before the screen opened");
        // BillingDate is cleared first so each pass starts from an open visit; in the second pass
        // it is set only after the screen has loaded, so the test passes only if the billed check
        // is made when the key is pressed.
        f.run(QStringLiteral("update Patient_Data..tbOutPatient set BillingDate = NULL where IDNum = '260450B'"));
        if (!elsewhere)
            f.run(QStringLiteral("update Patient_Data..tbOutPatient set BillingDate = '2026-03-16 10:00:00' where IDNum = '260450B'"));
        s = f.open(QStringLiteral("260450B"));
        if (elsewhere)
            f.run(QStringLiteral("update Patient_Data..tbOutPatient set BillingDate = '2026-03-16 10:00:00' where IDNum = '260450B'"));
        f.prompter.messages.clear();
        // The focus goes to the account box, and the caption is taken afterwards so each key is
        // judged against the caption the tab had before it.
        testing_support::clickOn(s->box(QStringLiteral("txtAccount")));
        const QString caption = s->tabs()->tabText(2);
        // F3 asks for Update Bill and F4 for Adjust Bill; the messages are cleared after each key
        // so the count of one applies to that key alone.
        for (Qt::Key key : {Qt::Key_F3, Qt::Key_F4}) {
            testing_support::press(key);
            ASSERT_EQ(f.prompter.messages.size(), 1);
            EXPECT_EQ(f.prompter.lastText(), kClosed);
            EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("Notification"));
            EXPECT_EQ(s->tabs()->currentIndex(), 0);
            EXPECT_EQ(s->EntryMode, QString());
            EXPECT_EQ(s->tabs()->tabText(2), caption) << "no \"UPDATE BILL\" tab left behind";
            EXPECT_TRUE(s->optionButton(0)->isEnabled());
            EXPECT_TRUE(s->optionButton(1)->isEnabled());
            f.prompter.messages.clear();
        }
    }
}

// One screen is driven through the steps in order, each starting from the state the step before
// left, as a clerk with the Update Bill right but not the Adjust Bill right.
TEST(OutPatientTabs, EntryModeFollowsTheOptionsTheTabsAndTheRights)
{
    // The clerk may update but not adjust.
    OutPatientFixture f(QStringLiteral("clerk"));
    setEntryRights(f, "E1002", true, false);
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    ASSERT_TRUE(s->optionButton(0)->isEnabled());
    ASSERT_FALSE(s->optionButton(1)->isEnabled());
    // The state expected after a step: the entry mode, the current tab, and whether option 0
    // (Update Bill) and option 1 (Adjust Bill) are enabled. While a mode is set both options are
    // off; leaving it turns back on only the option the rights allow.
    struct Step {
        const char *what;
        std::function<void()> act;
        const char *mode;
        int tab;
        bool update, adjust;
    } steps[] = {
        {"Update Bill", [&] { s->optionButton(0)->click(); }, "UPDATE BILL", 2, false, false},
        {"F3 with a mode set", [&] { QTest::keyClick(entryBox(s), Qt::Key_F3); }, "UPDATE BILL", 2, false, false},
        {"another tab", [&] { s->tabs()->setCurrentIndex(0); }, "", 0, true, false},
        {"Adjust Bill without the right by its key", [&] { QTest::keyClick(s->box(QStringLiteral("txtAccount")), Qt::Key_F4); }, "", 0, true,
         false},
        {"F3", [&] { QTest::keyClick(s->box(QStringLiteral("txtAccount")), Qt::Key_F3); }, "UPDATE BILL", 2, false, false},
        {"Cancel", [&] { button(s, "cmdCancel")->click(); }, "", 0, true, false},
    };
    // The step's name is added to every failure so the step that went wrong is named.
    for (const Step &step : steps) {
        step.act();
        EXPECT_EQ(s->EntryMode, QString::fromLatin1(step.mode)) << step.what;
        EXPECT_EQ(s->tabs()->currentIndex(), step.tab) << step.what;
        EXPECT_EQ(s->optionButton(0)->isEnabled(), step.update) << step.what;
        EXPECT_EQ(s->optionButton(1)->isEnabled(), step.adjust) << step.what;
    }
    // No step shows a message; F4 pressed without the Adjust Bill right is ignored quietly.
    EXPECT_TRUE(f.prompter.messages.isEmpty()) << f.prompter.lastText().toStdString();
    // Right after the tab opens the entry box stands empty over row 1, column 1 and has the focus:
    // what the clerk types at once lands in it. Save is off.
    testing_support::clickOn(s->optionButton(0));
    // The grid's cursor starts at row 1, column 1, under the entry box.
    auto *grid = s->control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_TRUE(entryBox(s)->isVisible());
    EXPECT_EQ(entryBox(s)->text(), QString());
    EXPECT_EQ(testing_support::focused(), entryBox(s)) << testing_support::focusName();
    // The box turns typed letters to upper case, "lb" into "LB"; Save stays off because nothing
    // has reached the grid yet.
    testing_support::typeKeys(QStringLiteral("lb"));
    EXPECT_EQ(entryBox(s)->text(), QStringLiteral("LB"));
    EXPECT_FALSE(button(s, "cmdUpdateBill")->isEnabled());
    // The label shows the name of the mode that is in force.
    EXPECT_EQ(s->control<QLabel>(QStringLiteral("Label1(1)"))->text(), QStringLiteral("UPDATE BILL"));
}

// A click on an option's caption does what a click on its picture does.
TEST(OutPatientTabs, AnOptionsCaptionClicksAsItsPicture)
{
    OutPatientFixture f;
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    ASSERT_TRUE(s);
    // The label is the caption of option 0; clicking it must start Update Bill, open tab 2 and
    // focus the entry box, as a click on the button does.
    testing_support::clickOn(s->control<QLabel>(QStringLiteral("lblDischarge(0)")));
    EXPECT_EQ(s->EntryMode, QStringLiteral("UPDATE BILL"));
    EXPECT_EQ(s->tabs()->currentIndex(), 2);
    EXPECT_EQ(testing_support::focused(), entryBox(s)) << testing_support::focusName();
}

// A cashier's Update Bill is refused with kNotAllowed. For the client "GOSPA" the cmdRUVCompute
// button reads Vat-Exempt and is shown even then; option 1 hides it and the Discount button.
TEST(OutPatientTabs, UpdateBillIsRefusedWithoutAnEntryLetterAndOneClientsButtonTurnsVatExempt)
{
    OutPatientFixture f(QStringLiteral("cashier"));
    core::g().ClientName = QStringLiteral("GOSPA");
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    s->cmdOption_Click(0);
    EXPECT_EQ(f.prompter.lastText(), kNotAllowed);
    EXPECT_EQ(f.prompter.messages.last().icon, ui::Icon::Information);
    EXPECT_EQ(s->EntryMode, QString());
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    QPushButton *vat = button(s, "cmdRUVCompute");
    EXPECT_FALSE(vat->isHidden()) << "shown even when the mode is refused";
    // isEnabledTo checks only the chain of parents up to the FraOptions(2) frame, so a disabled
    // ancestor above that frame does not fail this check.
    EXPECT_TRUE(vat->isEnabledTo(s->findChild<QWidget *>(QStringLiteral("FraOptions(2)"))));
    EXPECT_EQ(vat->text(), QStringLiteral("Vat-Exempt"));
    EXPECT_FALSE(button(s, "cmdDiscount")->isHidden());
    s->cmdOption_Click(1);
    EXPECT_TRUE(vat->isHidden());
    EXPECT_TRUE(button(s, "cmdDiscount")->isHidden());
    EXPECT_EQ(s->EntryMode, QString());
    // Cleared so later tests in the same process see no client name.
    core::g().ClientName.clear();
}

TEST(OutPatientTabs, KeyTable)
{
    // One row per key and user; each case gets its own fixture and screen, so no state carries
    // from one case to the next.
    struct Case {
        const char *user;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *mode;      // the entry mode after
        int tab;               // the current tab after
        int statementButton;   // the statement button pressed, 0 for none
        // -1 and 0 both end in the check that the flag is false; -1 marks the cases where no
        // statement button is expected.
        int directPrint;       // DirectPrintSOA after (-1: left as it was, false)
        bool refund;           // the refund voucher ran
        const char *message;   // the message shown, if any
    } cases[] = {
        {"admin", Qt::Key_F2, {}, "", 0, 0, -1, false, "Patient has a PENDING REQUEST!.\nPlease follow up the ER Department to clear the patient."},
        {"cashier", Qt::Key_F2, {}, "", 0, 0, -1, false, ""},  // no Discharge right
        {"admin", Qt::Key_F3, {}, "UPDATE BILL", 2, 0, -1, false, ""},
        {"viewer", Qt::Key_F3, {}, "", 0, 0, -1, false, ""},  // no Update Bill right
        {"admin", Qt::Key_F4, {}, "ADJUST BILL", 2, 0, -1, false, ""},
        {"admin", Qt::Key_F6, {}, "", 1, 0, -1, false, ""},
        {"cashier", Qt::Key_F6, {}, "", 0, 0, -1, false, ""},  // no HBPS right: the tab stays shut
        {"admin", Qt::Key_F5, {}, "", 0, 4, 0, false, ""},
        {"admin", Qt::Key_F5, Qt::ShiftModifier, "", 0, 4, 0, false, ""},
        {"admin", Qt::Key_F7, {}, "", 0, 1, 0, false, ""},
        {"admin", Qt::Key_F9, {}, "", 0, 1, 1, false, ""},
        {"admin", Qt::Key_F10, {}, "", 0, 4, 1, false, ""},
        {"viewer", Qt::Key_F10, {}, "", 0, 0, -1, false, ""},  // no SOA right
        {"admin", Qt::Key_F11, {}, "", 0, 0, -1, true, ""},
        {"viewer", Qt::Key_F11, {}, "", 0, 0, -1, false, ""},  // no Reports right
        {"admin", Qt::Key_F8, {}, "", 0, 0, -1, false, ""},
    };
    for (const Case &c : cases) {
        // For example "admin key Shift+F5"; added to every failure of the case.
        const QString what = QStringLiteral("%1 key %2").arg(QLatin1String(c.user)).arg(QKeySequence(c.key | c.modifiers).toString());
        OutPatientFixture f(QString::fromLatin1(c.user));
        // Visit 260451B is the one the admin F2 case expects to hold a pending request.
        frmOutPatient *s = f.open(QStringLiteral("260451B"));
        ASSERT_NE(s, nullptr) << what.toStdString();
        // Statement buttons and the refund voucher are watched, not replaced: their own handlers run.
        int pressed = 0;
        // Each statement button, 1 to 6, records its number when clicked; pressed stays 0 if none
        // is.
        for (int i = 1; i <= 6; ++i)
            QObject::connect(s->statementButton(i), &ui::FlatButton::clicked, s, [&pressed, i] { pressed = i; });
        QSignalSpy refund(s->menuItem(QStringLiteral("mnuRefundVoucher")), &QAction::triggered);
        f.prompter.messages.clear();
        QTest::keyClick(s->box(QStringLiteral("txtAccount")), c.key, c.modifiers);
        // The screen is fetched again from the fixture after the key and must still be open for
        // every case in the table.
        s = f.screen();
        ASSERT_NE(s, nullptr) << what.toStdString();
        EXPECT_EQ(s->EntryMode, QString::fromLatin1(c.mode)) << what.toStdString();
        EXPECT_EQ(s->tabs()->currentIndex(), c.tab) << what.toStdString();
        EXPECT_EQ(pressed, c.statementButton) << what.toStdString();
        if (c.directPrint >= 0)
            EXPECT_EQ(s->DirectPrintSOA, bool(c.directPrint)) << what.toStdString();
        else
            EXPECT_FALSE(s->DirectPrintSOA) << what.toStdString();
        EXPECT_EQ(refund.count(), c.refund ? 1 : 0) << what.toStdString();
        const QString message = QString::fromLatin1(c.message);
        // With no message expected, messages are still allowed when a statement button or the
        // refund voucher ran, as their own handlers run and may prompt.
        if (message.isEmpty())
            EXPECT_TRUE(f.prompter.messages.isEmpty() || pressed || c.refund) << what.toStdString() << f.prompter.lastText().toStdString();
        else
            EXPECT_TRUE(f.prompter.messages.size() >= 1 && f.prompter.messages[0].text == message)
                << what.toStdString() << f.prompter.lastText().toStdString();
    }
}

TEST(OutPatientTabs, EscapeClosesFromAnyControlAndF1ShowsTheMasterFile)
{
    OutPatientFixture f;
    // The accounts windows are registered before F1, which must leave a visible registration
    // window open for this patient and visit.
    accounts::registerWindows();
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    QTest::keyClick(s->box(QStringLiteral("txtAccount")), Qt::Key_F1);
    QWidget *master = nullptr;
    // Searched by class name among all widgets; the last visible match is kept.
    for (QWidget *w : QApplication::allWidgets())
        if (w->inherits("accounts::frmMasterFileRegistration") && !w->isHidden())
            master = w;
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->property("HospNum").toString(), s->hospNum());
    EXPECT_EQ(master->property("AdmissionNumber").toString(), QStringLiteral("260450B"));
    EXPECT_NE(f.screen(), nullptr) << "the screen stays open";

    // Escape while a charge is being typed in the entry box: the screen closes, nothing is posted.
    s->optionButton(0)->click();
    QTest::keyClicks(entryBox(s), QStringLiteral("LB"));
    QTest::keyClick(entryBox(s), Qt::Key_Escape);
    EXPECT_EQ(f.screen(), nullptr);
    EXPECT_FALSE(core::g().OutPatientOpen);
}

TEST(OutPatientTabs, ConfirmationTabAsksTheAuditorFirst)
{
    OutPatientFixture f;
    core::g().ClientName = QStringLiteral("VELK");
    frmOutPatient *s = f.open(QStringLiteral("260403B"));
    // Queues a handler for the next dialog the prompter opens: it types the password into the
    // auditor prompt, presses OK and returns the dialog's result. It is set again before each
    // ShowTab.
    auto auditor = [&f](const char *password) {
        f.prompter.onDialog([password](QDialog &d) {
            auto &prompt = static_cast<core::frmAcctConfirmationPassword &>(d);
            prompt.txtPassword()->setText(QString::fromLatin1(password));
            prompt.cmdOK()->click();
            return d.result();
        });
    };
    // A wrong password leaves the screen on tab 0; the right one opens tab 4.
    auditor("WRONG");
    s->ShowTab(4);
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    auditor("AUDIT2026");
    s->ShowTab(4);
    ASSERT_EQ(s->tabs()->currentIndex(), 4);
    auto *list = s->findChild<QTreeWidget *>(QStringLiteral("lvwPxCharges"));
    ASSERT_GT(list->topLevelItemCount(), 0);
    // A tick stores the confirmation of that line of the visit at once.
    QTreeWidgetItem *row = list->topLevelItem(0);
    row->setCheckState(0, Qt::Checked);
    // The stored confirmation is read back and matched to the ticked row by Refnum (column 2) and
    // ItemID (column 7); the last matching record decides.
    db::Recordset rs = f.db().execute(db::Statement("Billing..sp_Billing_LoadAccountConfirmation ?").arg(QStringLiteral("260403B")));
    bool stored = false;
    for (; !rs.eof(); rs.moveNext())
        if (rs.text("Refnum") == row->text(2) && rs.text("ItemID") == row->text(7))
            stored = rs.value("Confirmed").toInt() == 1;
    EXPECT_TRUE(stored);
    core::g().ClientName.clear();
}

// Every demo visit: the statement tab's hospital bill and amount due, and the primary account's share
// the statements print, are the stay's amounts from its ledger.
TEST(OutPatientTabs, StatementTabShowsEachVisitsLedgerAmounts)
{
    OutPatientFixture f;
    // Formats as the screen does, e.g. 1234.5 becomes "1,234.50".
    auto shown = [](db::Money m) { return core::formatNumber(m, QStringLiteral("#,##0.00")); };
    db::Recordset rs = f.db().execute(db::Statement("select IDNum from Patient_Data..tbOutPatient"));
    int visits = 0;
    // Every visit in the table is opened and counted; the final check that there were more than 25
    // stops an empty table from passing.
    for (; !rs.eof(); rs.moveNext(), ++visits) {
        const QString id = rs.text(QStringLiteral("IDNum"));
        SCOPED_TRACE(id.toStdString());
        frmOutPatient *s = f.open(id);
        ASSERT_TRUE(s);
        const core::StayAmounts a = core::stayAmounts(f.db(), id);
        EXPECT_EQ(s->box(QStringLiteral("txtTotalHospBill"))->text(), shown(a.hospital.due));
        EXPECT_EQ(s->box(QStringLiteral("txtTotalDue"))->text(), shown(a.due()));
        // The box is parsed back to money and compared with the ledger amount rounded to two
        // places, halves away from zero, e.g. 10.005 to 10.01.
        EXPECT_EQ(core::ToCurrency(s->box(QStringLiteral("txtExcessPF"))->text()), a.professional.due.rounded(2, db::Rounding::HalfAwayFromZero));
        // Checks the primary account's share, kept at index 3 in both arrays.
        EXPECT_EQ(s->CompanyAmounts[3], a.accounts[3].amount);
    }
    EXPECT_GT(visits, 25);
}

// While visit 260402B's senior citizen discount is stale (a charge reversed after it was saved) its
// amount due and hospital bill say "stale", the reason in their tip.
TEST(OutPatientTabs, AStaleDiscountLeavesNoDueShownAsDue)
{
    OutPatientFixture f;
    // A 100 credit, reference D9905, with revenue CF is posted, and the discount basis is saved
    // while the charges are as they are now.
    f.db().execute(db::Statement("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, "
                                 "Lgrp, TransDate) values ('O', '260402B', '100362', 'D9905', 'CF', 1, 100, 'C', 'D', '2026-03-16 08:00:00')"));
    f.db().execute(db::Statement("Billing..sp_Billing_SaveDiscountBasis '260402B', 'CF', 'D9905'"));
    frmOutPatient *s = f.open(QStringLiteral("260402B"));
    ASSERT_TRUE(s);
    EXPECT_EQ(core::ToCurrency(s->box(QStringLiteral("txtTotalDue"))->text()),
              core::stayAmounts(f.db(), QStringLiteral("260402B")).due().rounded(2, db::Rounding::HalfAwayFromZero));

    // Each XR debit of the visit is copied with its amount negated, reversing the charges after
    // the basis was saved, so the saved discount no longer matches them.
    f.db().execute(db::Statement("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, "
                                 "Quantity, Amount, DrCr, Lgrp, UserID, TransDate, RoomID) select PatientType, IDNum, HospNum, RefNum, RevenueID, "
                                 "ItemID, Description, 1, -Amount, DrCr, Lgrp, 'E1002', GetDate(), RoomID from Billing..tbBillDailyBill "
                                 "where IDNum = '260402B' and RevenueID = 'XR' and DrCr = 'D'"));
    // The amounts are read again only on Refresh, so the stale state appears only after this call.
    s->cmdRefresh_Click();
    for (const char *due : {"txtTotalHospBill", "txtTotalDue"}) {
        EXPECT_EQ(s->box(QLatin1String(due))->text(), QStringLiteral("stale")) << due;
        EXPECT_TRUE(s->box(QLatin1String(due))->toolTip().startsWith(QStringLiteral("The senior citizen discount was computed on other charges")))
            << due;
    }
}

TEST(OutPatientTabs, UpdateAccountOpensItsDialogWithTheVisitsNumbersAndLogsTheClick)
{
    OutPatientFixture f;
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    s->tabs()->setCurrentIndex(1);
    QList<QPair<QString, core::DialogProperties>> opened;
    // Records every dialog the screen opens and requires it to be modal; the observer is removed
    // right after the click so later tests are not watched.
    core::setDialogObserver([&](const QString &name, const core::DialogProperties &p, core::OpenMode mode) {
        EXPECT_EQ(mode, core::OpenMode::Modal);
        opened.append({name, p});
    });
    // Option 6 is clicked with the mouse at its centre, as a clerk would.
    ui::FlatButton *option = s->optionButton(6);
    QTest::mouseClick(option, Qt::LeftButton, {}, option->rect().center());
    core::setDialogObserver(nullptr);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].first, QStringLiteral("frmUpDateAccountNum"));
    const core::DialogProperties expected = {{QStringLiteral("HospNum"), QStringLiteral("100201")},
                                             {QStringLiteral("AdmissionNumber"), QStringLiteral("260450B")}};
    EXPECT_EQ(opened[0].second, expected);
    // The click is logged in the remarks with the visit number.
    EXPECT_TRUE(f.remarks().endsWith(QStringLiteral("Click Update Acct.# 260450B;")));
    // After the dialog the screen is back on the statement tab.
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
}

// A discount on the visit stands in the statement tab's list under its kind's name.
TEST(OutPatientTabs, StatementListNamesADiscountByItsKind)
{
    OutPatientFixture f;
    // A 50 credit with revenue 'CH' and no reference number is posted to the visit; the list must
    // show it under CHARITY and not under its code.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
                         "select 'O', IDNum, HospNum, 'CH', 50, 'C', 'D', '2026-03-15 08:00:00' from Patient_Data..tbOutPatient where IDNum = '260450B'"));
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    ASSERT_TRUE(s);
    auto *list = s->findChild<QTreeWidget *>(QStringLiteral("lvwCharges"));
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(0);
    EXPECT_TRUE(names.contains(QStringLiteral("CHARITY"))) << names.join(u'|').toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("CH")));
}
