/*
 * Drives the update-account dialog against the accounts test data. Each test opens the dialog on a
 * stay through open, types into the first account box and runs that box's validation as leaving it
 * would, then clicks the first option to save or the second to cancel. Results are read from the
 * scripted prompter's messages and dialogs, from the remarks trail, and from the account stored on
 * the stay. Several tests change the database between steps, through another station, a trigger or
 * a closed bill, to show that a refused save writes nothing and leaves the dialog open.
 */
#include "AccountsFixture.h"

#include "accounts/frmUpDateAccountNum.h"
#include "support/Clerk.h"

#include <QPushButton>

using accounts::frmUpDateAccountNum;

namespace accounts_tests {
namespace {

// Every helper works on the same session's data, so a test can open several dialogs in turn and
// each one reads what earlier steps saved.
class UpdateAccount : public AccountsTest {
protected:
    // By default it opens admission 260305 of patient 100229. It sets the hospital number, then
    // the admission number, and shows the dialog so tests can check that a save or cancel hides
    // it.
    std::unique_ptr<frmUpDateAccountNum> open(const QString &idNum = "260305", const QString &hospNum = "100229")
    {
        auto w = std::make_unique<frmUpDateAccountNum>();
        w->setHospNum(hospNum);
        w->setAdmissionNumber(idNum);
        w->show();
        return w;
    }
    // Sets the text directly and calls the validation slot itself, standing in for the focus
    // leaving the box. The slot may rewrite the text, to capitals or to empty when refused, and
    // fills the name box txtAccount[1].
    static void typeAccount(frmUpDateAccountNum &w, const QString &text)
    {
        w.txtAccount[0]->setText(text);
        w.txtAccount_Validate();
    }
    // Reads the account from both the admissions and the visits table with UNION ALL, so one
    // helper serves admission 260305 and visit 260411B alike.
    QString stayAccount(const QString &idNum)
    {
        return value(QStringLiteral("SELECT AccountNum FROM Patient_Data..tbPatient WHERE IDNum = '%1' "
                                    "UNION ALL SELECT AccountNum FROM Patient_Data..tbOutPatient WHERE IDNum = '%1'")
                         .arg(idNum));
    }
};

TEST(UpdateAccountStatement, ReadsWithItsSeparators)
{
    // The exact text matters, two spaces after the first comma and one after the second, because
    // the tests below send the same statement straight to the database.
    EXPECT_EQ(frmUpDateAccountNum::UpdateAccountStatement("123", "C07", "E01").text(),
              "Billing..sp_Billing_UpdateAccountNum '123',  'C07', 'E01'");
}

TEST_F(UpdateAccount, AnAdmissionShowsItsGuarantorRoomAddressAndAccount)
{
    auto w = open();
    EXPECT_EQ(w->txtHospNum->text(), "100229");
    EXPECT_EQ(w->txtIDNum->text(), "260305");
    EXPECT_EQ(w->txtRoom->text(), "203");
    EXPECT_EQ(w->txtAdmDate->text(), "03/11/2026");
    // An empty discharge date shows only the date mask's separators, and a guarantor line with no
    // data shows empty.
    EXPECT_EQ(w->txtDcrDate->text(), "  /  /    ");
    EXPECT_EQ(w->txtPatientName[0]->text(), "MENDOZA");
    EXPECT_EQ(w->txtAddress[1]->text(), "SAN SEBASTIAN");
    EXPECT_EQ(w->txtAddress[3]->text(), "LA PAZ, TARLAC");
    EXPECT_EQ(w->txtZipCode->text(), "2304");
    EXPECT_EQ(w->txtGuarantor[0]->text(), "MENDOZA, LIZA GARCIA");
    EXPECT_EQ(w->txtGuarantor[3]->text(), "SAN MIGUEL CORPORATION");
    EXPECT_EQ(w->txtGuarantor[4]->text(), "");
    EXPECT_EQ(w->txtAccountNum->text(), "C0001");
    EXPECT_EQ(w->txtCompany->text(), "SAN MIGUEL CORPORATION");
    EXPECT_EQ(w->txtAccountType->text(), "");
}

TEST_F(UpdateAccount, AMissingTownOrProvinceLeavesNoLoneComma)
{
    struct Case {
        const char *town, *province, *shown;
    };
    // The patient's zip code names a town without its province, a province without its town, neither.
    for (const Case &c : {Case{"", "", ""}, Case{"", "TARLAC", "TARLAC"}, Case{"LA PAZ ", "", "LA PAZ"}}) {
        SCOPED_TRACE(c.shown);
        // Each case rewrites the address row for zip 2304 before a fresh dialog opens. The fourth
        // address line is built from the changed town and province, and the town's trailing space
        // is trimmed, as the LA PAZ case shows.
        query(QStringLiteral("UPDATE Build_File..tbCoAddress SET Town = '%1', Province = '%2' WHERE ZipCode = '2304'")
                   .arg(QLatin1String(c.town), QLatin1String(c.province)));
        auto w = open();
        EXPECT_EQ(w->txtAddress[3]->text(), QLatin1String(c.shown));
    }
}

TEST_F(UpdateAccount, AVisitShowsItsGuarantorAndAccountAndNewLoadsNothing)
{
    {
        // The inner block destroys the visit's dialog before the second one opens. The id NEW then
        // shows only the two numbers passed in, with nothing loaded.
        auto w = open("260411B", "100201");
        EXPECT_EQ(w->txtAdmDate->text(), "03/16/2026");
        EXPECT_EQ(w->txtDcrDate->text(), "  /  /    ");
        EXPECT_EQ(w->txtRoom->text(), "");
        EXPECT_EQ(w->txtGuarantor[0]->text(), "DELA CRUZ, MARIA SANTOS");
        EXPECT_EQ(w->txtGuarantor[4]->text(), "TARLAC CITY");
        EXPECT_EQ(w->txtAccountNum->text(), "H0003");
        EXPECT_EQ(w->txtCompany->text(), "MEDICARD PHILIPPINES, INC.");
        EXPECT_EQ(w->txtPatientName[1]->text(), "JOSE");
        EXPECT_EQ(w->txtAddress[3]->text(), "TARLAC CITY, TARLAC");
    }
    auto w = open("NEW", "100201");
    EXPECT_EQ(w->txtIDNum->text(), "NEW");
    EXPECT_EQ(w->txtHospNum->text(), "100201");
    EXPECT_EQ(w->txtAccountNum->text(), "");
    EXPECT_EQ(w->txtPatientName[0]->text(), "");
}

TEST_F(UpdateAccount, TheNewAccountIsCheckedWhenItsBoxIsLeft)
{
    auto w = open();
    const struct {
        const char *typed;
        const char *account;
        const char *name;
        const char *message;
        bool listShown;
    } cases[] = {
        {"100229", "100229", "PERSONAL", "", false},
        {"c0003", "C0003", "DEPED DIVISION OF TARLAC", "", false},
        {"H0005", "", "", "Transfer to an INACTIVE ACCOUNT is not allowed.", false},
        {"ZZZ9", "", "", "Account Code does not exist...", true},
    };
    // Each row clears the prompter first, so lastText and dialogs reflect only that entry. A
    // lower-case code comes back in capitals with its company name, an inactive account is emptied
    // with a message, and an unknown code also opens the pick list.
    for (const auto &c : cases) {
        prompter.messages.clear();
        prompter.dialogs.clear();
        typeAccount(*w, c.typed);
        EXPECT_EQ(w->txtAccount[0]->text(), c.account) << c.typed;
        EXPECT_EQ(w->txtAccount[1]->text(), c.name) << c.typed;
        EXPECT_EQ(prompter.lastText(), c.message) << c.typed;
        EXPECT_EQ(!prompter.dialogs.isEmpty(), c.listShown) << c.typed;
    }
    // The search button takes what the list offers.
    w->txtAccount[0]->clear();
    // With the scripted search given TARLAC E, clicking the build button fills the code and the
    // name from the company it picks.
    pickTyping("TARLAC E");
    w->cmdBuild->click();
    EXPECT_EQ(w->txtAccount[0]->text(), "C0002");
    EXPECT_EQ(w->txtAccount[1]->text(), "TARLAC ELECTRIC COOPERATIVE");
}

TEST_F(UpdateAccount, SavingMovesTheStayAndItsSplitToTheNewAccount)
{
    // Splits admission 260305 over C0001 and C0002 first, so the save must also rewrite the
    // primary account in the split's master row.
    query("Billing..sp_PARS_MultipleCompany '260305', 'C0001', 'C0002', '', '', '', '', 1, 2, 0, 0, 0, 0, 'E1001', "
          "1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
    auto w = open();
    typeAccount(*w, "C0003");
    w->optOptions[0]->click();
    EXPECT_EQ(prompter.lastText(), "Data successfully saved!");
    EXPECT_EQ(prompter.messages.last().title, "Notification");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stayAccount("260305"), "C0003");
    EXPECT_EQ(value("SELECT PrimaryAccount FROM Billing..tbParsMultipleCompanyMaster WHERE IDNum = '260305'"), "C0003");
    // The save and the closing of the dialog each add one remark, in that order: the first carries
    // the new account, the second the patient's hospital number.
    EXPECT_TRUE(remarks().endsWith("Click Save (Update Account Number Form) C0003;Close Update Account Number 100229;"));

    // A visit takes the patient's own account.
    auto v = open("260411B", "100201");
    // A visit may take the patient's own hospital number as its account, just as 100229 shows as
    // PERSONAL during validation.
    typeAccount(*v, "100201");
    v->optOptions[0]->click();
    EXPECT_EQ(stayAccount("260411B"), "100201");
}

TEST_F(UpdateAccount, AnAccountAlreadyInAPartitionOfTheStayIsRefused)
{
    auto w = open();
    typeAccount(*w, "C0003");
    // Another station puts C0003 in the 2nd partition of the admission while the dialog is open.
    QString out;
    // The other station must return 0, meaning its split naming C0003 was saved, before this
    // dialog saves. The check at save time therefore has to see data that changed after C0003 was
    // typed.
    ASSERT_EQ(otherStation("Billing..sp_PARS_MultipleCompany '260305', 'C0001', 'C0002', 'C0003', '', '', '', 1, 2, 3, 0, 0, 0, "
                           "'E1002', 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0",
                           &out),
              0)
        << out.toStdString();
    w->optOptions[0]->click();
    // The refusal names the partition, and the typed account stays in the box so the clerk can
    // change it.
    EXPECT_EQ(prompter.lastText(), "The account C0003 is already in the 2nd Partition.");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtAccount[0]->text(), "C0003");
    EXPECT_EQ(stayAccount("260305"), "C0001");
    // The database refuses it from any station.
    EXPECT_THROW(query("Billing..sp_Billing_UpdateAccountNum '260305',  'c0003 ', 'E1001'"), db::DbError);
    EXPECT_EQ(stayAccount("260305"), "C0001");
    // Any other account is taken.
    typeAccount(*w, "C0005");
    w->optOptions[0]->click();
    EXPECT_EQ(prompter.lastText(), "Data successfully saved!");
    EXPECT_EQ(stayAccount("260305"), "C0005");
}

// A closed bill keeps its account whether or not it is split over company accounts: the window says
// so, and the database refuses it whoever writes it, until the bill is recalled.
TEST_F(UpdateAccount, AClosedBillKeepsItsAccountSplitOrNot)
{
    // Runs once without a split and once with one. Setting BillingDate marks the bill closed, and
    // clearing it at the end of each pass lets the next pass and the final save start from an open
    // bill.
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split ? "split" : "no split");
        if (split)
            query("INSERT INTO Billing..tbParsMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, Account1Amount) "
                  "VALUES ('260305', 'C0001', 'C0002', 1)");
        query("UPDATE Patient_Data..tbPatient SET BillingDate = '2026-03-16 08:00:00' WHERE IDNum = '260305'");
        auto w = open();
        typeAccount(*w, "C0003");
        w->optOptions[0]->click();
        EXPECT_EQ(prompter.lastText(), "The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions.");
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(stayAccount("260305"), "C0001");
        EXPECT_THROW(query("Billing..sp_Billing_UpdateAccountNum '260305',  'C0003', 'E1001'"), db::DbError);
        EXPECT_EQ(stayAccount("260305"), "C0001");
        query("UPDATE Patient_Data..tbPatient SET BillingDate = NULL WHERE IDNum = '260305'");
    }
    // After both passes the bill is open again and the split row is still present, yet the
    // procedure saves; only the closing date blocked it.
    query("Billing..sp_Billing_UpdateAccountNum '260305',  'C0003', 'E1001'");
    EXPECT_EQ(stayAccount("260305"), "C0003");
}

TEST_F(UpdateAccount, RefusedSavesWriteNothing)
{
    auto w = open();
    // Empty.
    w->optOptions[0]->click();
    EXPECT_EQ(prompter.lastText(), "Account Code does not exist...");
    // Changed after its check to an inactive account: checked again.
    typeAccount(*w, "C0003");
    // Setting the text without validating leaves the earlier C0003 check in place. The save
    // validates again, finds H0005 inactive and empties the box.
    w->txtAccount[0]->setText("H0005");
    w->optOptions[0]->click();
    EXPECT_EQ(prompter.lastText(), "Transfer to an INACTIVE ACCOUNT is not allowed.");
    EXPECT_EQ(w->txtAccount[0]->text(), "");
    EXPECT_EQ(stayAccount("260305"), "C0001");
    // The database refuses: rolled back, the entries kept.
    runRaw("CREATE TRIGGER Patient_Data.refuse BEFORE UPDATE ON tbPatient BEGIN SELECT RAISE(ABORT, 'locked'); END;");
    // The trigger aborts any update of tbPatient, so the save's transaction fails. The box keeps
    // C0003, and a transactionDepth of 0 shows the transaction was rolled back rather than left
    // open.
    typeAccount(*w, "C0003");
    w->optOptions[0]->click();
    EXPECT_EQ(prompter.lastText(), "There was an error in saving the data!");
    EXPECT_EQ(prompter.messages.last().title, "Error");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtAccount[0]->text(), "C0003");
    EXPECT_EQ(stayAccount("260305"), "C0001");
    EXPECT_EQ(c().transactionDepth(), 0);
    runRaw("DROP TRIGGER Patient_Data.refuse;");
    // Without the right.
    withoutRight("UpdateAccount");
    // withoutRight removes the clerk's UpdateAccount right. The box still holds C0003 from the
    // failed save, but the save stops at the rights check.
    w->optOptions[0]->click();
    EXPECT_EQ(prompter.lastText(), "Sorry you are not allowed to process this option");
    EXPECT_EQ(stayAccount("260305"), "C0001");
}

TEST_F(UpdateAccount, RemarksOfCancelAndEscape)
{
    const QString start = remarks();
    // Compares only what this test adds, by cutting off the remarks present at its start.
    auto remarked = [&] { return remarks().mid(start.size()); };
    {
        auto w = open();
        // A No to the confirmation still records the click but keeps the dialog open. A Yes
        // records the click again and then the close.
        prompter.answer(ui::Answer::No);
        w->optOptions[1]->click();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(prompter.messages.last().title, "Vreification");
        EXPECT_EQ(remarked(), "Click Cancel (Update Account Number Form);");
        prompter.answer(ui::Answer::Yes);
        w->optOptions[1]->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(remarked(), "Click Cancel (Update Account Number Form);Click Cancel (Update Account Number Form);"
                              "Close Update Account Number 100229;");
    }
    const QString before = remarks();
    auto w = open();
    // Escape in the account box closes the dialog with only the closing remark and no click
    // remark.
    QTest::keyClick(w->txtAccount[0], Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(remarks().mid(before.size()), "Close Update Account Number 100229;");
}

TEST_F(UpdateAccount, TypedLettersAreCapitalsAndApostrophesAreDropped)
{
    auto w = open();
    // The window must be active for typed keys to reach the box's input handling. The c becomes C
    // and the apostrophe is dropped, so c0'3 ends as C03.
    ASSERT_TRUE(testing_support::activate(w.get()));
    w->txtAccount[0]->setFocus();
    QTest::keyClicks(w->txtAccount[0], "c0'3");
    EXPECT_EQ(w->txtAccount[0]->text(), "C03");
}

} // namespace
} // namespace accounts_tests
