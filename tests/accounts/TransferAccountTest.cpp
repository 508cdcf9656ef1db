/*
 * Tests of the window that splits an admission's bill among a primary account and up to five
 * partition accounts, run against an embedded demo database. The fixture opens the session,
 * connects the billing and patient-search companions, places them in the globals and opens a
 * login-log row for E1001. Each test then opens the window, drives it through its boxes, LostFocus
 * handlers, doctor grids and buttons, and answers its prompts through the scripted prompter.
 * Results are read back from the widgets, the prompter's recorded messages, the stored split
 * tables and the login remarks. An account must be accepted in a partition before that partition's
 * Add button is enabled.
 */
#include "AccountsFixture.h"

#include "accounts/PartitionStore.h"
#include "accounts/Registration.h"
#include "accounts/frmTransferAccount.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "grid/FlexGrid.h"
#include "lookup/frmSearch.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/Recordset.h"
#include "support/Clerk.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using accounts::frmTransferAccount;

namespace {

// The constructor body runs after all four members are built, so c() already returns the session's
// connection when the companions connect.
class TransferAccount : public ::testing::Test {
protected:
    TransferAccount()
    {
        // Both companions use the session's connection string; the patient search gets an empty
        // second argument.
        billing.InitConnection(c().connectionString());
        patients.InitConnection(c().connectionString(), QString());
        // Stored in core::g() so that code reading the globals reaches these fixture instances for
        // the whole test.
        core::g().BillingClass = &billing;
        core::g().PatientSearch = &patients;
        // Opens the open login row whose Remarks column remarks() reads; window actions append
        // entries such as "Click Add;" to it.
        core::OpenLoginLog(c(), "E1001", "LogIn (BILLING):", "03/20/2026 08:00");
    }

    // Defaults to admission 260305 with hospital number 100229, the stay most tests use; the
    // window is shown so focus, tab and visibility checks behave as for a clerk.
    std::unique_ptr<frmTransferAccount> open(const QString &idNum = "260305", const QString &hospNum = "100229")
    {
        auto w = std::make_unique<frmTransferAccount>();
        w->setAdmissionNumber(idNum);
        w->setHospNum(hospNum);
        w->show();
        return w;
    }

    // Types an account into a partition and leaves the box.
    static void account(frmTransferAccount &w, int p, const QString &text)
    {
        // Calls the LostFocus handler directly instead of moving focus, so the account check runs
        // at once; index 0 is the primary and 1 to 5 are the partitions.
        w.txtAccount[p]->setText(text);
        w.txtAccount_LostFocus(p);
    }
    static void hospital(frmTransferAccount &w, int p, const QString &text)
    {
        // Runs the hospital-part check the same way, straight after setting the text.
        w.txtHospital[p]->setText(text);
        w.txtHospital_LostFocus(p);
    }
    // Selects a grid row and presses "Add >>" answering the amount prompt.
    void add(frmTransferAccount &w, int p, int row, const QString &answer)
    {
        // Always selects the row in grid 0, the primary's doctors, since Add moves a line from
        // there into partition p.
        w.grdDoctor[0]->setRow(row);
        // Queued before the click because the click raises the amount prompt, and the prompter
        // answers it from this queue.
        prompter.type(answer);
        w.cmdAdd[p]->click();
    }

    QString remarks()
    {
        db::Recordset rs = c().execute(db::Statement(
            "SELECT Remarks FROM Billing..tbBilling_UserLogin WHERE EmployeeID = 'E1001' AND LogOutDate IS NULL"));
        // Empty when no login row is open for E1001.
        return rs.eof() ? QString() : rs.text("Remarks");
    }
    db::Recordset master()
    {
        // The stored split row for 260305; eof means no split has been saved.
        return c().execute(db::Statement("SELECT * FROM Billing..tbParsMultipleCompanyMaster WHERE IDNum = '260305'"));
    }
    // Lists the stored fee placements as ItemID/AccountNum/Amount, ordered by account and joined
    // with spaces, e.g. "1005/C0002/1000.00 1005/C0003/1000.00"; empty when there are none.
    QString placements()
    {
        QStringList rows;
        for (db::Recordset rs = c().execute(db::Statement(
                 "SELECT ItemID, AccountNum, Amount FROM Billing..tbParsMultipleCompanyProfFee WHERE IDNum = '260305' ORDER BY AccountNum"));
             !rs.eof(); rs.moveNext())
            rows << rs.text("ItemID") + "/" + rs.text("AccountNum") + "/" + rs.money("Amount").toString();
        return rows.join(' ');
    }
    db::Connection &c() { return session.connection(); }
    db::Recordset query(const char *sql) { return c().execute(db::Statement(sql)); }
    // The whole amount owed, hospital bill plus medical fee, which the primary's total shows when
    // nothing is split.
    db::Money owed() { return billing.clsAR.HospitalBill("260305") + billing.clsAR.MedicalFee("260305"); }

    // A split of 2000 of the hospital bill and 1000 of the fee to DEPED, saved through the window.
    void saveDepedSplit()
    {
        auto w = open();
        account(*w, 1, "C0003");
        hospital(*w, 1, "2000");
        add(*w, 1, 1, "1000");
        w->cmdAccountOK->click();
        ASSERT_EQ(prompter.lastText(), "Account successfully transferred... ");
    }

    // Declared first, so it is built before and destroyed after the companions that use its
    // connection string.
    testing_support::DemoSession session;
    companions::clsBilling billing;
    companions::clsPatientSearch patients;
    // Records messages, input prompts and opened dialogs, and answers them from what type() and
    // onDialog() queue.
    testing_support::ScriptedPrompter prompter;
};

TEST_F(TransferAccount, WithoutAStoredSplitTheWholeBillIsOnThePrimary)
{
    // Only the primary partition is filled: it holds the stay's account, is locked, and its total
    // is the whole amount owed.
    auto w = open();
    EXPECT_EQ(w->txtIDNum->text(), "260305");
    EXPECT_EQ(w->txtHospNum->text(), "100229");
    EXPECT_EQ(w->txtAccountNum->text(), "C0001 - SAN MIGUEL CORPORATION");
    EXPECT_EQ(w->txtAdmDate->text(), "03/11/2026");
    EXPECT_EQ(w->txtDcrDate->text(), "");
    EXPECT_EQ(w->txtHospBill->text(), billing.clsAR.HospitalBill("260305").toPlainString());
    EXPECT_EQ(w->txtProfFee->text(), "5535.71");
    EXPECT_EQ(w->txtAccount[0]->text(), "C0001");
    EXPECT_FALSE(w->txtAccount[0]->isEnabled());
    EXPECT_FALSE(w->cmdBuild[0]->isEnabled());
    EXPECT_EQ(w->txtTotal[0]->text(), owed().toPlainString());
    // Partitions 1 to 5 start empty, with Add and Remove disabled until an account is accepted.
    for (int p = 1; p < 6; ++p) {
        EXPECT_EQ(w->txtAccount[p]->text(), "");
        EXPECT_FALSE(w->cmdAdd[p]->isEnabled());
        EXPECT_FALSE(w->cmdRemove[p]->isEnabled());
    }
    EXPECT_EQ(w->grdDoctor[0]->TextMatrix(0, 1), "Code");
    EXPECT_EQ(w->grdDoctor[0]->TextMatrix(1, 1), "1005");
    EXPECT_EQ(w->grdDoctor[0]->TextMatrix(1, 2), "GONZALES, RAMON AQUINO");
    EXPECT_EQ(w->grdDoctor[0]->TextMatrix(1, 3), "5535.71");
    // Opening the window is logged in the remarks.
    EXPECT_TRUE(remarks().endsWith("Open Partition Account;"));
}

TEST_F(TransferAccount, PartOfALineMovesThenTheRestMergesAndComesBackWhole)
{
    auto w = open();
    // The hospital part of a partition can only be typed once its account is accepted.
    EXPECT_TRUE(w->txtHospital[1]->isReadOnly());
    account(*w, 1, "C0003");
    ASSERT_TRUE(w->cmdAdd[1]->isEnabled());
    EXPECT_FALSE(w->txtHospital[1]->isReadOnly());
    add(*w, 1, 1, "1000");
    // Moving 1000 of the line's 5535.71 leaves 5535.71 - 1000 = 4535.71 on the primary.
    EXPECT_EQ(w->grdDoctor[0]->TextMatrix(1, 3), "4535.71");
    EXPECT_EQ(w->grdDoctor[1]->TextMatrix(1, 1), "1005");
    EXPECT_EQ(w->grdDoctor[1]->TextMatrix(1, 3), "1000");
    EXPECT_EQ(w->txtTotalPF[1]->text(), "1000");
    EXPECT_EQ(w->txtTotal[1]->text(), "1000");
    EXPECT_EQ(w->txtTotalPF[0]->text(), "4535.71");
    EXPECT_EQ(prompter.inputs.last().prompt, "Amount To Transfer");
    EXPECT_EQ(prompter.inputs.last().title, "Professional Fee");
    // The prompt offers the line's full remaining amount as its default.
    EXPECT_EQ(prompter.inputs.last().defaultText, "5535.71");

    // Moving the rest of the same doctor's line merges it with the existing one: 1000 + 4535.71 =
    // 5535.71 on a single row.
    add(*w, 1, 1, "4535.71");
    // Row 0 is the header, so two rows mean one line.
    EXPECT_EQ(w->grdDoctor[1]->Rows(), 2);  // one merged line
    EXPECT_EQ(w->grdDoctor[1]->TextMatrix(1, 3), "5535.71");
    EXPECT_EQ(w->grdDoctor[0]->Rows(), 2);
    // Grid 0 is left with its header and one empty row; the header texts are checked with their
    // exact padding, which differs between grids.
    EXPECT_EQ(w->grdDoctor[0]->TextMatrix(1, 1), "");
    EXPECT_EQ(w->grdDoctor[0]->TextMatrix(0, 1), "Code        ");
    EXPECT_EQ(w->grdDoctor[0]->TextMatrix(0, 2), "Description                                 ");
    EXPECT_EQ(w->txtTotalPF[0]->text(), "0");

    // Remove sends the selected line whole back to the primary, restoring 5535.71 there and
    // emptying partition 1.
    w->grdDoctor[1]->setRow(1);
    w->cmdRemove[1]->click();
    EXPECT_EQ(w->grdDoctor[0]->TextMatrix(1, 3), "5535.71");
    EXPECT_EQ(w->grdDoctor[1]->TextMatrix(1, 1), "");
    EXPECT_EQ(w->grdDoctor[1]->TextMatrix(0, 1), "Code          ");
    EXPECT_EQ(w->txtTotalPF[1]->text(), "0");
    EXPECT_EQ(w->txtTotal[0]->text(), owed().toPlainString());
    // Each Add and Remove adds its own entry to the remarks, in order.
    EXPECT_TRUE(remarks().contains("Click Add;Click Add;Click Remove;"));
}

TEST_F(TransferAccount, AmountsOutOfRangeOrNotNumbersMoveNothing)
{
    auto w = open();
    account(*w, 1, "C0003");
    const struct {
        const char *answer;
        bool warned;
    } cases[] = {{"0", true}, {"-5", true}, {"5535.72", true}, {"", false}, {"ABC", false}};
    for (const auto &c : cases) {
        prompter.messages.clear();
        add(*w, 1, 1, c.answer);
        if (c.warned) {
            ASSERT_EQ(prompter.messages.size(), 1) << c.answer;
            EXPECT_EQ(prompter.lastText(), "Amount entered is either Zero (0) or greater than Total Amount");
            EXPECT_EQ(prompter.messages.last().title, "Warning!");
        } else {
            EXPECT_TRUE(prompter.messages.isEmpty()) << c.answer;
        }
        // In every case the line stays whole on the primary and partition 1 stays empty.
        EXPECT_EQ(w->grdDoctor[0]->TextMatrix(1, 3), "5535.71") << c.answer;
        EXPECT_EQ(w->grdDoctor[1]->TextMatrix(1, 1), "") << c.answer;
        EXPECT_EQ(w->txtTotalPF[1]->text(), "0") << c.answer;
    }
}

TEST_F(TransferAccount, AddOfTheFifthPartitionBringsItsTab)
{
    auto w = open();
    account(*w, 5, "C0002");
    // Accepting an account does not change the tab; only Add does.
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    add(*w, 5, 1, "200");
    // Partition 5 sits on tab index 4, so partition p is shown on tab p - 1 while its grid keeps
    // index p.
    EXPECT_EQ(w->SSTab1->currentIndex(), 4);
    EXPECT_EQ(w->SSTab1->tabText(4), "5th Partition");
    EXPECT_EQ(w->grdDoctor[5]->TextMatrix(1, 3), "200");
}

TEST_F(TransferAccount, AccountCheckOfAPartition)
{
    auto w = open();
    const struct {
        const char *typed;
        const char *account;
        const char *company;
        bool accepted;
        const char *message;
    } cases[] = {
        {"100229", "100229", "", true, ""},  // the patient's own account, no look-up
        {"12345", "", "", false, ""},        // any other number: emptied silently
        {"C0003", "C0003", "DEPED DIVISION OF TARLAC", true, ""},
        {"H0005", "", "", false, "Transfer to an INACTIVE ACCOUNT is not allowed."},
        {"ZZZ9", "", "", false, "Account Code does not exist..."},  // not found, the list cancelled
    };
    for (const auto &c : cases) {
        prompter.messages.clear();
        // Cleared so each case's company check sees only that case's result.
        w->txtCompany[2]->clear();
        account(*w, 2, c.typed);
        EXPECT_EQ(w->txtAccount[2]->text(), c.account) << c.typed;
        EXPECT_EQ(w->txtCompany[2]->text(), c.company) << c.typed;
        EXPECT_EQ(w->cmdAdd[2]->isEnabled(), c.accepted) << c.typed;
        EXPECT_EQ(prompter.lastText(), c.message) << c.typed;
        // The browse-all flag is never left set by a typed account.
        EXPECT_FALSE(core::g().BrowseAllCompanies);
    }
    // Every message the account check raises carries the program's title.
    EXPECT_EQ(prompter.messages.isEmpty() ? "" : prompter.messages.last().title, ui::programTitle());

    // The browse button searches the whole list and clears its request.
    QString criteria = "unset";
    // Handles the search list the browse button opens: it records the criteria passed, types a
    // search and presses Return, and returns the dialog's result as the pick.
    prompter.onDialog([&](QDialog &d) {
        auto &dialog = dynamic_cast<lookup::frmSearch &>(d);
        criteria = dialog.Criteria();
        dialog.show();
        QTest::keyClicks(dialog.searchBox(), "DEPED");
        QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
        return dialog.result();
    });
    w->cmdBuild[3]->click();
    // An empty criteria means the whole company list is searched.
    EXPECT_EQ(criteria, "");
    EXPECT_EQ(w->txtAccount[3]->text(), "C0003");
    EXPECT_EQ(w->txtCompany[3]->text(), "DEPED DIVISION OF TARLAC");
    EXPECT_TRUE(w->cmdAdd[3]->isEnabled());
    // The browse request is cleared again after the pick.
    EXPECT_FALSE(core::g().BrowseAllCompanies);
}

TEST_F(TransferAccount, ChecksBeforeSavingInTheirOrder)
{
    {
        // Admission 999999 does not exist, so no primary account is loaded and that check fails
        // first.
        auto w = open("999999", "100229");  // no such admission: no primary account
        w->cmdAccountOK->click();
        EXPECT_EQ(prompter.lastText(), "Please enter the primary account of the patient!");
        EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
    }
    auto w = open();
    account(*w, 4, "C0003");
    add(*w, 4, 1, "100");
    // Emptying the account after Add leaves the doctor line in partition 4, which the second check
    // refuses.
    account(*w, 4, "");
    w->cmdAccountOK->click();
    EXPECT_EQ(prompter.lastText(), "Please remove doctor(s) on 4th partition.");
    EXPECT_EQ(prompter.messages.last().title, "Important");
    // Neither refusal stores anything.
    EXPECT_TRUE(master().eof());
}

TEST_F(TransferAccount, SavingWritesTheSplitItsPlacementsAndTheRecompute)
{
    saveDepedSplit();
    db::Recordset m = master();
    ASSERT_FALSE(m.eof());
    EXPECT_EQ(m.text("PrimaryAccount"), "C0001");
    EXPECT_EQ(m.text("Account1"), "C0003");
    // Account1Amount is the partition's hospital part plus its fee: 2000 + 1000 = 3000.
    EXPECT_EQ(m.money("HospBill1").toDouble(), 2000);
    EXPECT_EQ(m.money("ProfFee1").toDouble(), 1000);
    EXPECT_EQ(m.money("Account1Amount").toDouble(), 3000);
    // The primary keeps the rest of the fee: 5535.71 - 1000 = 4535.71.
    EXPECT_EQ(m.money("ProfFeePrimary").toDouble(), 4535.71);
    // The primary and the partition together still equal the whole amount owed.
    EXPECT_EQ(m.money("PrimaryAccountAmount") + m.money("Account1Amount"), owed());
    EXPECT_EQ(m.text("UserID"), "E1001");
    EXPECT_EQ(placements(), "1005/C0003/1000.00");
    // A save adds its own remark with the admission number, then the close remark.
    EXPECT_TRUE(remarks().endsWith("Click Add;Click Save 260305;Close Partition Account;"));

    // The next opening shows the stored split.
    auto w = open();
    // Reopening loads the stored split back into partition 1 and the fee line's remaining share
    // into the primary grid.
    EXPECT_EQ(w->txtAccount[1]->text(), "C0003");
    EXPECT_EQ(w->txtCompany[1]->text(), "DEPED DIVISION OF TARLAC");
    EXPECT_EQ(w->txtHospital[1]->text(), "2000");
    EXPECT_EQ(w->grdDoctor[1]->TextMatrix(1, 3), "1000");
    EXPECT_EQ(w->grdDoctor[0]->TextMatrix(1, 3), "4535.71");
    EXPECT_TRUE(w->cmdAdd[1]->isEnabled());
    // Only partitions with a stored account have Add enabled.
    EXPECT_FALSE(w->cmdAdd[2]->isEnabled());
}

TEST_F(TransferAccount, AnAccountIsInOnePartitionAtMost)
{
    // C0003 in the 1st and the 2nd partition, each with 1,000.00 of doctor 1005's fee.
    auto w = open();
    account(*w, 1, "C0003");
    add(*w, 1, 1, "1000");
    account(*w, 2, "C0003");
    add(*w, 2, 1, "1000");
    w->cmdAccountOK->click();
    // A duplicate is refused at save, naming the partition that holds it first; the window and its
    // entries stay.
    EXPECT_EQ(prompter.lastText(), "The account C0003 is already in the 1st Partition.");
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtAccount[2]->text(), "C0003");
    EXPECT_EQ(w->grdDoctor[2]->TextMatrix(1, 3), "1000");
    EXPECT_TRUE(master().eof());
    // Nor is the primary account a partition.
    account(*w, 2, "C0001");
    w->cmdAccountOK->click();
    EXPECT_EQ(prompter.lastText(), "The account C0001 is the primary account of the patient.");
    EXPECT_TRUE(master().eof());

    // Another account in the 2nd: what is placed under each account is what the split gives it.
    account(*w, 2, "C0002");
    w->cmdAccountOK->click();
    ASSERT_EQ(prompter.lastText(), "Account successfully transferred... ");
    db::Recordset m = master();
    EXPECT_EQ(m.money("ProfFee1"), db::Money::fromInt(1000));
    EXPECT_EQ(m.money("ProfFee2"), db::Money::fromInt(1000));
    // Each partition's fee line is stored under its own account, listed here in account order.
    EXPECT_EQ(placements(), "1005/C0002/1000.00 1005/C0003/1000.00");
    db::Money primaryFees;
    // The fees left to the primary, loaded through PartitionStore, add up to the stored
    // ProfFeePrimary.
    for (db::Recordset rs = c().execute(accounts::PartitionStore::LoadProfessionalFees("260305", "C0001")); !rs.eof(); rs.moveNext())
        primaryFees += rs.money("Amount");
    EXPECT_EQ(primaryFees, m.money("ProfFeePrimary"));

    // The database refuses the same from any station.
    EXPECT_THROW(query("Billing..sp_PARS_MultipleCompany '260305', 'C0001', 'C0003', 'c0003 ', '', '', '', 1, 2, 0, 0, 0, 0, 'E1001', "
                       "1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0"),
                 db::DbError);
    EXPECT_EQ(placements(), "1005/C0002/1000.00 1005/C0003/1000.00");
}

TEST_F(TransferAccount, AStaleWindowCannotMakeTheStaysNewAccountAPartition)
{
    auto w = open();
    account(*w, 1, "C0003");
    hospital(*w, 1, "2000");
    add(*w, 1, 1, "1000");
    // Another station puts the admission under C0003 while the window is open.
    QString out;
    // otherStation runs the statement in a separate process against the session's folder and
    // returns 0 on success; its output is printed when it fails.
    ASSERT_EQ(accounts_tests::otherStation(session.folder(), "Billing..sp_Billing_UpdateAccountNum '260305',  'C0003', 'E1002'", &out), 0)
        << out.toStdString();
    // The stay's account is now C0003, the one partition 1 names, so the save fails with the
    // generic message.
    w->cmdAccountOK->click();
    EXPECT_EQ(prompter.lastText(), "There was a problem while saving the data... ");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtAccount[1]->text(), "C0003");
    EXPECT_TRUE(master().eof());
    // Nothing is stored, neither the split nor any placement.
    EXPECT_EQ(placements(), "");
}

// Another station puts the admission under another company while the window is open: the split is
// saved with the stay's account of the moment as its primary, never the one the window opened with.
TEST_F(TransferAccount, AStaleWindowSavesTheSplitUnderTheStaysAccountOfTheMoment)
{
    auto w = open();
    account(*w, 1, "C0003");
    // No fee line is moved here, only a hospital part.
    hospital(*w, 1, "2000");
    QString out;
    ASSERT_EQ(accounts_tests::otherStation(session.folder(), "Billing..sp_Billing_UpdateAccountNum '260305',  'C0002', 'E1002'", &out), 0)
        << out.toStdString();
    w->cmdAccountOK->click();
    EXPECT_EQ(prompter.lastText(), "Account successfully transferred... ");
    ASSERT_FALSE(master().eof());
    // The primary stored is C0002, the account the other station set, not the C0001 the window
    // showed.
    EXPECT_EQ(master().text("PrimaryAccount"), "C0002");
    EXPECT_EQ(master().text("Account1"), "C0003");
}

// A partition's hospital-bill part is typed: text that is no amount, and a part above what is owed
// on the hospital bill, are refused with the window's messages where the clerk leaves the box;
// the primary keeps its part and nothing is saved.
TEST_F(TransferAccount, AHospitalBillPartIsAnAmountWithinTheBill)
{
    auto w = open();
    // The window is made active so the key presses of typeLine reach the focused box.
    ASSERT_TRUE(testing_support::activate(w.get()));
    w->txtAccount[1]->setFocus();
    // typeLine ends with Return, which moves focus from the account box to its hospital box once
    // the account is accepted.
    testing_support::typeLine("C0003");
    ASSERT_EQ(testing_support::focused(), w->txtHospital[1]) << testing_support::focusName();
    const db::Money hospital = billing.clsAR.HospitalBill("260305");
    const QString primary = w->txtHospital[0]->text();
    ASSERT_EQ(primary, hospital.toPlainString());
    const struct {
        QString typed;
        const char *message;
        ui::Icon icon;
    } refused[] = {
        {"12..5", "Please check the amount entered!", ui::Icon::Critical},
        {"1.2.3", "Please check the amount entered!", ui::Icon::Critical},
        {"100.00004", "Please check the amount entered!", ui::Icon::Critical},
        {(hospital + *db::Money::parse("0.01")).toPlainString(), "You are not allowed to allocate amount greater than the total bill",
         ui::Icon::Information},
    };
    // Each refused entry keeps focus in the box and the primary's part unchanged, and clicking OK
    // raises the same message again without saving.
    for (const auto &r : refused) {
        w->txtHospital[1]->selectAll();
        testing_support::typeLine(r.typed);
        EXPECT_EQ(prompter.lastText(), QLatin1String(r.message)) << r.typed.toStdString();
        EXPECT_EQ(prompter.messages.last().icon, r.icon);
        EXPECT_EQ(testing_support::focused(), w->txtHospital[1]) << r.typed.toStdString();
        EXPECT_EQ(w->txtHospital[0]->text(), primary) << r.typed.toStdString();
        testing_support::clickOn(w->cmdAccountOK);
        EXPECT_EQ(prompter.lastText(), QLatin1String(r.message)) << r.typed.toStdString();
        EXPECT_TRUE(master().eof()) << r.typed.toStdString();
    }
    // The whole hospital bill is within it.
    w->txtHospital[1]->selectAll();
    testing_support::typeLine(hospital.toPlainString());
    // Moving the whole hospital bill leaves 0 on the primary.
    EXPECT_EQ(w->txtHospital[0]->text(), "0");
    testing_support::clickOn(w->cmdAccountOK);
    EXPECT_EQ(prompter.lastText(), "Account successfully transferred... ");
    EXPECT_EQ(master().money("HospBill1"), hospital);
}

// The companies are given the bill as the law has it: while the stay's senior citizen's discount
// was computed on other charges than it holds, no split gives them any of it, from the window or from
// another station; a split that gives them nothing passes.
TEST_F(TransferAccount, NoSplitGivesTheCompaniesAStaleBill)
{
    // Inserts one daily-bill row for the stay with the given item, amount and sign fields, all
    // dated the same day.
    auto line = [this](const QString &values) {
        c().execute(db::Statement(QStringLiteral("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, "
                                                 "Amount, DrCr, Lgrp, TransDate) VALUES ('I', '260305', '100229', %1, '2026-03-16 09:00:00')")
                                      .arg(values)));
    };
    line(QStringLiteral("'D900', 'CF', '', 1, 100, 'C', 'D'"));
    // Records the discount basis from the charges present now.
    query("Billing..sp_Billing_SaveDiscountBasis '260305', 'CF', 'D900'");
    line(QStringLiteral("'C990', 'LB', 'LB001', 1, 280, 'D', 'H'"));
    // This charge is added after the basis was recorded, so the basis no longer matches the bill.
    const QString stale = QStringLiteral("The senior citizen discount was computed on other charges than the bill now holds. "
                                         "Compute the discount again (Compute Discount) before dividing the bill among its accounts.");
    auto w = open();
    account(*w, 1, "C0003");
    hospital(*w, 1, "2000");
    w->cmdAccountOK->click();
    EXPECT_EQ(prompter.lastText(), stale);
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(master().eof());

    // A save straight through PartitionStore from another user is refused by the database with the
    // same text.
    try {
        c().execute(accounts::PartitionStore::SavePartition(
            "260305", {{{"C0001", owed() - *db::Money::parse("2000"), billing.clsAR.HospitalBill("260305") - *db::Money::parse("2000"),
                         billing.clsAR.MedicalFee("260305")},
                        {"C0003", *db::Money::parse("2000"), *db::Money::parse("2000"), {}}}},
            "E1002"));
        // Reached only when the save went through.
        ADD_FAILURE() << "saved";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.description(), stale);
    }
    EXPECT_TRUE(master().eof());

    // Nothing to the companies: the whole bill stays on the primary account.
    hospital(*w, 1, "0");
    w->cmdAccountOK->click();
    EXPECT_EQ(prompter.lastText(), "Account successfully transferred... ");
    EXPECT_EQ(master().money("HospBill1"), db::Money());
}

TEST_F(TransferAccount, AFailedPlacementLeavesTheStoredSplitAsItWas)
{
    saveDepedSplit();
    const QString before = placements();
    // Makes the database abort any placement row of amount 500.
    static_cast<db::EmbeddedBackend &>(c().backend())
        .run("CREATE TRIGGER Billing.refuse BEFORE INSERT ON tbParsMultipleCompanyProfFee WHEN NEW.Amount = 500 "
             "BEGIN SELECT RAISE(ABORT, 'line refused'); END;",
             {});
    auto w = open();
    account(*w, 2, "100229");
    // Partition 1's stored line is written before this one, so the save fails partway through.
    add(*w, 2, 1, "500");  // partition 1's line goes first, this one fails
    hospital(*w, 1, "1500");
    w->cmdAccountOK->click();
    EXPECT_EQ(prompter.lastText(), "There was a problem while saving the data... ");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtAccount[2]->text(), "100229");
    EXPECT_EQ(w->txtHospital[1]->text(), "1500");
    // The failed save leaves the stored placements and the split row exactly as saveDepedSplit
    // stored them, while the window keeps its edits.
    EXPECT_EQ(placements(), before);
    db::Recordset m = master();
    EXPECT_EQ(m.money("HospBill1").toDouble(), 2000);
    EXPECT_EQ(m.text("Account2"), "");
}

TEST_F(TransferAccount, SaveIsRefusedWithoutThePartitionRight)
{
    // Removes the partition right of E1001 so the save is refused.
    c().execute(db::Statement("UPDATE Billing..tbFinancialUserSettings SET PartitionAccount = 0 WHERE UserID = 'E1001'"));
    auto w = open();
    account(*w, 1, "C0003");
    hospital(*w, 1, "10");
    w->cmdAccountOK->click();
    EXPECT_EQ(prompter.lastText(), "Sorry you are not allowed to process this option");
    EXPECT_TRUE(master().eof());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(TransferAccount, EscapeClosesWithoutTheCancelRemark)
{
    {
        auto w = open();
        // Escape closes the window without logging a cancel click.
        QTest::keyClick(w->txtHospital[1], Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    }
    // Checked after the block ends and the window object is destroyed, once its close remark is
    // logged.
    EXPECT_TRUE(remarks().endsWith("Open Partition Account;Close Partition Account;"));
    {
        auto w = open();
        // The Cancel button logs "Click Cancel;" before the close remark.
        w->cmdAccountCancel->click();
    }
    EXPECT_TRUE(remarks().endsWith("Open Partition Account;Click Cancel;Close Partition Account;"));
    EXPECT_TRUE(master().eof());
}

TEST_F(TransferAccount, NekliTakesGrossTotalsAndPlacesFeesWithTheirRevenueCode)
{
    // With this client name the window loads gross totals and places fee lines with their revenue
    // code.
    core::g().ClientName = "NEKLI";
    auto w = open();
    EXPECT_EQ(w->txtProfFee->text(), "5535.71");
    db::Recordset gross = c().execute(db::Statement("Billing..[sp_PARS_ComputeCompleteHospitalBill_NoDeductions] '260305'"));
    // The hospital bill shown is the summarized total from the procedure that computes the bill
    // without deductions.
    EXPECT_EQ(w->txtHospBill->text(), gross.money("HospitalBillSummarized").toPlainString());
    account(*w, 1, "C0003");
    add(*w, 1, 1, "1000");
    w->cmdAccountOK->click();
    EXPECT_EQ(prompter.lastText(), "Account successfully transferred... ");
    db::Recordset rs = c().execute(db::Statement(
        "SELECT RevenueID, Amount FROM Billing..tbParsMultipleCompanyProfFee WHERE IDNum = '260305' AND AccountNum = 'C0003'"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("RevenueID"), "MD");
    EXPECT_EQ(rs.money("Amount").toDouble(), 1000);
}

TEST_F(TransferAccount, AVisitLoadsFromItsRecordAndSavesWithTheOutPatientRecompute)
{
    // Admission 260411B loads from its own record, with H0003 as the primary account.
    auto w = open("260411B", "100201");
    EXPECT_EQ(w->txtAccountNum->text(), "H0003 - MEDICARD PHILIPPINES, INC.");
    EXPECT_EQ(w->txtAdmDate->text(), "03/16/2026");
    EXPECT_EQ(w->txtPatientName[0]->text(), "DELA CRUZ");
    EXPECT_EQ(w->txtAccount[0]->text(), "H0003");
    EXPECT_EQ(w->grdDoctor[0]->TextMatrix(1, 1), "1014");
    EXPECT_EQ(w->grdDoctor[0]->TextMatrix(1, 3), "885.71");
    // The patient's own hospital number is used as the partition's account.
    account(*w, 1, "100201");  // the patient's own account
    hospital(*w, 1, "100");
    add(*w, 1, 1, "85.71");
    w->cmdAccountOK->click();
    EXPECT_EQ(prompter.lastText(), "Account successfully transferred... ");
    db::Recordset m = c().execute(db::Statement("SELECT * FROM Billing..tbParsMultipleCompanyMaster WHERE IDNum = '260411B'"));
    ASSERT_FALSE(m.eof());
    EXPECT_EQ(m.text("Account1"), "100201");
    // The partition holds its hospital part plus the moved fee: 100 + 85.71 = 185.71.
    EXPECT_EQ(m.money("Account1Amount").toDouble(), 185.71);
    // The primary keeps the rest of the fee: 885.71 - 85.71 = 800.
    EXPECT_EQ(m.money("ProfFeePrimary").toDouble(), 800);
    EXPECT_EQ(m.money("PrimaryAccountAmount") + m.money("Account1Amount"),
              billing.clsAR.HospitalBill("260411B") + billing.clsAR.MedicalFee("260411B"));
}

TEST_F(TransferAccount, RegisteredForTheToolbar)
{
    // Registers the window under its class name so core::openDialog can open it with named
    // properties.
    accounts::registerWindows();
    // The handler checks that the passed properties reached the window, then rejects it without
    // saving.
    prompter.onDialog([](QDialog &d) {
        auto &w = dynamic_cast<frmTransferAccount &>(d);
        w.show();
        EXPECT_EQ(w.txtIDNum->text(), "260305");
        EXPECT_EQ(w.txtHospNum->text(), "100229");
        return int(QDialog::Rejected);
    });
    const core::DialogResult r = core::openDialog("frmTransferAccount", {{"AdmissionNumber", "260305"}, {"HospNum", "100229"}});
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(prompter.dialogs.last(), "frmTransferAccount");
    // Unregistered so later tests start without this registration.
    core::unregisterDialog("frmTransferAccount");
}

// A closed bill's partition opens for reading: the clerk is told it is closed before typing, and a
// save the clerk tries anyway changes neither the split nor what each account owes.
TEST_F(TransferAccount, AClosedBillIsToldOnOpeningAndItsSplitStays)
{
    // Lists each account's nonzero amount from the stay-accounts procedure, then the stored
    // Account1Amount and HospBill1; the patient's own share has an empty account name, giving
    // "=5030.71".
    auto split = [this] {
        QStringList out;
        for (db::Recordset rs = c().execute(db::Statement("Billing..sp_BILLING_LoadStayAccounts '260315'")); !rs.eof(); rs.moveNext())
            if (!rs.money("Amount").isZero())
                out << rs.text("Account") + "=" + rs.money("Amount").toPlainString();
        db::Recordset m = c().execute(db::Statement("SELECT Account1Amount, HospBill1 FROM Billing..tbParsMultipleCompanyMaster WHERE IDNum = '260315'"));
        return out.join(' ') + " / " + m.money("Account1Amount").toPlainString() + " " + m.money("HospBill1").toPlainString();
    };
    // The patient owes 5,030.71 and C0002 6,500.00 (5,000.00 stored, 1,500.00 adjusted).
    ASSERT_EQ(split(), "C0002=6500 =5030.71 / 5000 3000");

    auto w = open("260315", "100299");
    w->activateWindow();
    // The closed-bill notice is raised once the window is active, so the test waits for that
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Waits up to 30 seconds for the notice to be recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompter.messages.isEmpty(); }, 30000));
    EXPECT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].text, "The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions.");
    EXPECT_EQ(prompter.messages[0].title, "Notification");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtAccount[1]->text(), "C0002");

    // The clerk types a smaller share for C0002 anyway and saves.
    w->txtHospital[1]->setFocus();
    w->txtHospital[1]->selectAll();
    // Keys are sent to the focused widget, as a clerk's typing would be.
    QTest::keyClicks(QApplication::focusWidget(), "2500");
    ASSERT_EQ(w->txtHospital[1]->text(), "2500");
    w->cmdAccountOK->setFocus();
    // Return on the focused OK button saves as a click would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(prompter.lastText(), "There was a problem while saving the data... ");
    // The refused save leaves both what each account owes and the stored split unchanged.
    EXPECT_EQ(split(), "C0002=6500 =5030.71 / 5000 3000");
}

} // namespace
