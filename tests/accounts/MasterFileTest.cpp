/*
 * Tests the master-file registration window and the LOA window against a demo database set up by
 * the accounts fixture. Each test opens a window with a patient's numbers, changes its boxes and
 * clicks save. It then checks the update statement the save sent, taken from the connection's
 * statement log, and what the tables hold afterwards. The fixture's prompter records every message
 * box and gives scripted answers, so questions and errors are read from prompter.messages. The
 * constructor registers the windows and the destructor deletes any window left open and
 * unregisters both dialog names, so each test starts from a fresh registration.
 */
#include "AccountsFixture.h"

#include "accounts/Registration.h"
#include "accounts/frmLOAInfo.h"
#include "accounts/frmMasterFileRegistration.h"
#include "core/Dialogs.h"
#include "platform/ui/DatePicker.h"
#include "support/Clerk.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

using accounts::frmLOAInfo;
using accounts::frmMasterFileRegistration;

namespace accounts_tests {
namespace {

class MasterFile : public AccountsTest {
protected:
    MasterFile()
    {
        // Registers the accounts windows so core::openDialog can create them by name; the
        // destructor unregisters them again.
        accounts::registerWindows();
        // Points the global code search at this fixture's own instance, which lives as long as the
        // test object.
        core::g().CodeSearch = &codes;
    }
    ~MasterFile() override
    {
        // A modeless window opened through openDialog outlives the test body, so it is deleted
        // here; deleting a null pointer does nothing, so tests that opened none are unaffected.
        delete core::openWindow("frmMasterFileRegistration");
        core::unregisterDialog("frmMasterFileRegistration");
        core::unregisterDialog("frmLOAInfo");
    }

    // Builds and shows the window the way a caller does, hospital number and admission number set
    // before show(); the defaults name the patient most tests use.
    std::unique_ptr<frmMasterFileRegistration> open(const QString &admission = "260305", const QString &hospNum = "100229")
    {
        auto w = std::make_unique<frmMasterFileRegistration>();
        w->setHospNum(hospNum);
        w->setAdmissionNumber(admission);
        w->show();
        return w;
    }
    // The update statement the save ran, or "" when none.
    QString saved(frmMasterFileRegistration &w)
    {
        // Logging is switched on and cleared only around the click, so only the statements this
        // save ran are searched; afterwards it is switched off again.
        c().setStatementLog(true);
        c().clearStatementLog();
        w.cmdSave->click();
        c().setStatementLog(false);
        // Returns the first logged statement that calls the update procedure; other statements the
        // save runs are skipped, and none found gives an empty string.
        for (const QString &t : c().statementLog())
            if (t.startsWith("Patient_Data..sp_Pars_Update_Master_File_Info"))
                return t;
        return QString();
    }
    // Rebuilds the expected call text by quoting each value and joining them with "','", so
    // {"a","b"} gives the procedure name followed by 'a','b'; apostrophes inside values are not
    // doubled here.
    static QString statement(const QStringList &values)
    {
        return "Patient_Data..sp_Pars_Update_Master_File_Info '" + values.join("','") + "'";
    }
    // Reads one column of the patient's master row, with SQL NULL shown as '<null>' so it can be
    // told apart from an empty value.
    QString master(const char *column, const QString &hospNum = "100229")
    {
        return value(QStringLiteral("SELECT ifnull(%1, '<null>') FROM Patient_Data..tbMaster WHERE HospNum = '%2'")
                         .arg(QLatin1String(column), hospNum));
    }

    // Code search that the constructor installs in core::g().CodeSearch for the zip-code look-up.
    companions::clsCodeSearch codes;
};

// The 27 values the save should send for the default patient, in argument order: index 1 is the
// street, 3 the zip code, 5 the birth date. Tests copy the list and change single entries.
const QStringList kMendoza = {"100229", "MCARTHUR HIGHWAY", "SAN SEBASTIAN", "2304", "", "09/01/1984", "33-1234567-8",
                              "MACHINIST", "HON. PEDRO SANTOS", "",
                              "MENDOZA, LIZA GARCIA", "MCARTHUR HIGHWAY, SAN SEBASTIAN, LA PAZ", "09175550229",
                              "MENDOZA, ERNESTO", "SAN SEBASTIAN, LA PAZ", "", "GARCIA, ROSARIO", "SAN SEBASTIAN, LA PAZ", "",
                              "SAN MIGUEL CORPORATION", "TARLAC CITY", "(045) 982-2000",
                              "MENDOZA, LIZA GARCIA", "MCARTHUR HIGHWAY, SAN SEBASTIAN, LA PAZ", "09175550229", "WIFE",
                              "(045) 982-2000"};

// Opening shows the stored patient. Changing boxes that are shown only for reference (sex,
// nationality, senior tick, town from a zip look-up) changes nothing that is sent, while the
// street goes out exactly as typed, spaces kept. After the save the window hides and the stored
// zip code and sex are unchanged.
TEST_F(MasterFile, ShowsThePatientAndSendsTheTwentySevenValues)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Patient Master File Information");
    EXPECT_EQ(w->txtTown->text(), "LA PAZ, TARLAC");
    EXPECT_EQ(w->txtBirthDate->text(), "09/01/1984");
    EXPECT_TRUE(w->optMale->isChecked());
    EXPECT_EQ(w->txtCivilStatus->text(), "MARRIED");
    EXPECT_FALSE(w->chkBlockListed->isChecked());
    // Cancel holds the focus while the window is active; a window that never became the active one
    // is accepted as well.
    EXPECT_TRUE(w->cmdCancel->hasFocus() || !w->isActiveWindow());

    // Changing what is shown for reference only, and a look-up of another town, send nothing new;
    // the boxes go untrimmed.
    w->optFemale->setChecked(true);
    w->txtNationality->setText("KOREAN");
    w->chkSenior->setChecked(true);
    // Scripts the next pick to type "CAMI", so the zip-code help picks a different town.
    pickTyping("CAMI");
    w->cmdZipcodeHelp->click();
    EXPECT_EQ(w->txtTown->text(), "CAMILING, TARLAC");
    w->txtStreet->setText("  MCARTHUR HIGHWAY ");
    // Only index 1, the untrimmed street, differs from the stored values; index 3 keeps the stored
    // zip code although the town box changed.
    QStringList expected = kMendoza;
    expected[1] = "  MCARTHUR HIGHWAY ";
    EXPECT_EQ(saved(*w), statement(expected));
    EXPECT_EQ(prompter.lastText(), "Record was updated.");
    EXPECT_EQ(prompter.messages.last().title, "Notification");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(master("ZipCode"), "2304");
    EXPECT_EQ(master("Sex"), "M");
}

TEST_F(MasterFile, TheBirthDateIsCheckedAndSentAsTyped)
{
    // Blank or impossible birth dates are refused with a validation message, nothing is sent and
    // the window stays. A well-formed date is sent exactly as typed and reopens with leading zeros
    // on a one-digit day and month. An empty box is sent empty and reopens empty.
    const struct {
        const char *typed;
        bool refused;
        const char *stored;
    } cases[] = {{"  ", true, ""}, {"13/45/2020", true, ""}, {"1/2/2020", false, "01/02/2020"}, {"", false, ""}};
    for (const auto &c : cases) {
        // Clears the previous case's messages so lastText belongs to this case.
        prompter.messages.clear();
        auto w = open();
        w->txtBirthDate->setText(QLatin1String(c.typed));
        const QString sent = saved(*w);
        if (c.refused) {
            EXPECT_EQ(sent, "") << c.typed;
            EXPECT_EQ(prompter.lastText(), "Birth date is invalid.");
            EXPECT_EQ(prompter.messages.last().title, "Input validation");
            EXPECT_TRUE(w->isVisible());
        } else {
            // The typed text must sit between the previous value and kMendoza's next value, so it
            // is sent unchanged at index 5.
            EXPECT_TRUE(sent.contains("','" + QLatin1String(c.typed) + "','33-1234567-8'")) << sent.toStdString();
            // A fresh window reads back what the save stored.
            EXPECT_EQ(open()->txtBirthDate->text(), QLatin1String(c.stored)) << c.typed;
        }
    }
}

// A ticked blocklist asks for confirmation on every save. Patient 100243's status is stored as
// lower-case "b" yet still ticks the box. Answering No sends nothing, keeps the window and leaves
// the "b" stored; answering Yes sends "B" and stores it. Unticking saves an empty status with no
// question.
TEST_F(MasterFile, TheBlocklistIsConfirmedOnEverySave)
{
    // Stored in lower case: ticked all the same.
    auto w = open("260307", "100243");
    ASSERT_TRUE(w->chkBlockListed->isChecked());
    // Scripted answer for the next question box the window asks.
    prompter.answer(ui::Answer::No);
    EXPECT_EQ(saved(*w), "");
    const ui::Message &asked = prompter.messages.last();
    EXPECT_EQ(asked.text, "This patient was marked as BLOCKLISTED.\nIs this correct?");
    EXPECT_EQ(asked.title, "Verification");
    EXPECT_EQ(asked.icon, ui::Icon::Critical);
    EXPECT_EQ(asked.defaultButton, 2);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(master("PatientStatus", "100243"), "b");

    prompter.answer(ui::Answer::Yes);
    EXPECT_TRUE(saved(*w).contains("','B','"));
    EXPECT_EQ(master("PatientStatus", "100243"), "B");

    auto again = open("260307", "100243");
    EXPECT_TRUE(again->chkBlockListed->isChecked());
    again->chkBlockListed->setChecked(false);
    prompter.messages.clear();
    saved(*again);
    // The only message left is the save's own notification; the blocklist question would have made
    // two.
    EXPECT_EQ(prompter.messages.size(), 1) << "no question while unticked";
    EXPECT_EQ(master("PatientStatus", "100243"), "");
}

// Values with embedded apostrophes are written by the save and read back unchanged by the
// patient-master companion, by the load procedure and by a reopened window. So the quoting on the
// way in has to keep them intact.
TEST_F(MasterFile, WhatTheSaveWritesIsWhatTheSearchesReadBack)
{
    auto w = open();
    w->txtStreet->setText("O'BRIEN ST.");
    w->txtEmployerName->setText("DELA CRUZ'S FARM");
    w->txtEmployerTelNum->setText("555-0101");
    w->txtContactRelation->setText("BROTHER");
    w->chkBlockListed->setChecked(true);
    prompter.answer(ui::Answer::Yes);
    saved(*w);
    companions::clsPatientMaster &m = patients.Patientmaster();
    ASSERT_TRUE(m.LoadPatient("100229"));
    EXPECT_EQ(m.Address.HouseStreet, "O'BRIEN ST.");
    EXPECT_EQ(m.Employer.EmployerName, "DELA CRUZ'S FARM");
    EXPECT_EQ(m.Employer.EmployerTelNumber, "555-0101");
    EXPECT_EQ(m.Contact.ContactRelationship, "BROTHER");
    // The town still comes from the stored zip code, which the save did not change.
    EXPECT_EQ(m.Address.Town, "LA PAZ");
    // The load procedure reports the status and zip code the save wrote.
    db::Recordset status = query("Billing..sp_Pars_Load_Master_File_Info '100229'");
    EXPECT_EQ(status.text("PatientStatus"), "B");
    EXPECT_EQ(status.text("ZipCode"), "2304");
    EXPECT_EQ(open()->txtStreet->text(), "O'BRIEN ST.");
}

// A visit with an IDNum ending in B, for a patient without a zip code, shows an empty town box,
// not a lone comma, and still saves under the right hospital number.
TEST_F(MasterFile, APatientWithoutAZipCodeOrAStatusRecord)
{
    // A visit of the patient without a zip code: the town box is empty, no lone comma.
    query("INSERT INTO Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate) VALUES ('260499B', '100481', '2026-03-16 08:00:00')");
    auto w = open("260499B", "100481");
    EXPECT_EQ(w->txtTown->text(), "");
    EXPECT_TRUE(saved(*w).startsWith("Patient_Data..sp_Pars_Update_Master_File_Info '100481','"));

    // An admission whose patient has no master record: no status row, the zip code goes empty even after a look-up.
    query("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate) VALUES ('260498', '199999', '2026-03-16 08:00:00')");
    // An admission whose hospital number has no master row: there is no status row to load, and
    // the zip code stays empty even after a town is picked.
    auto none = open("260498", "199999");
    pickTyping("CAMI");
    none->cmdZipcodeHelp->click();
    const QStringList values = none->updateValues();
    EXPECT_EQ(values.value(2), "");
    // updateValues holds the 26 values that follow the hospital number, so its index 2 is the zip
    // code (index 3 of the statement). Its last value, index 25, repeats index 20, just as
    // kMendoza's last value repeats its index 21.
    EXPECT_EQ(values.size(), 26);
    EXPECT_EQ(values.value(25), values.value(20));
}

// An admission number with no match gives an information message, empty boxes and a disabled save,
// and the stored row is left as it was.
TEST_F(MasterFile, NotFoundDisablesTheSave)
{
    auto w = open("999999", "100229");
    EXPECT_EQ(prompter.lastText(), "Patient Record is not found in the Master File.");
    EXPECT_EQ(prompter.messages.last().title, "Information");
    EXPECT_EQ(w->txtStreet->text(), "");
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_EQ(master("HouseStreet"), "MCARTHUR HIGHWAY");
}

// The dialog registry reuses an open modeless window. A second openDialog with another patient
// returns the same object and reloads it, the save sends the second patient's values, and the
// first patient's row stays untouched.
TEST_F(MasterFile, GivenAnotherPatientWhileOpenItShowsTheNewOne)
{
    core::openDialog("frmMasterFileRegistration", {{"HospNum", "100229"}, {"AdmissionNumber", "260305"}}, core::OpenMode::Modeless);
    // openWindow finds the window by its registered name; null would mean openDialog created
    // nothing.
    auto *w = dynamic_cast<frmMasterFileRegistration *>(core::openWindow("frmMasterFileRegistration"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtStreet->text(), "MCARTHUR HIGHWAY");
    core::openDialog("frmMasterFileRegistration", {{"HospNum", "100243"}, {"AdmissionNumber", "260307"}}, core::OpenMode::Modeless);
    EXPECT_EQ(core::openWindow("frmMasterFileRegistration"), w);
    EXPECT_EQ(w->txtStreet->text(), "F. TANEDO ST.");
    EXPECT_TRUE(w->chkBlockListed->isChecked());
    prompter.answer(ui::Answer::Yes);
    EXPECT_TRUE(saved(*w).startsWith("Patient_Data..sp_Pars_Update_Master_File_Info '100243','F. TANEDO ST.','STO. CRISTO','2306'"));
    EXPECT_EQ(master("HouseStreet"), "MCARTHUR HIGHWAY");
}

// A trigger that aborts every update of tbMaster makes the save fail. The error box carries the
// database's own text, and the window stays open with the user's edit.
TEST_F(MasterFile, AFailedSaveKeepsTheWindowAndTheEntries)
{
    runRaw("CREATE TRIGGER Patient_Data.refuseMaster BEFORE UPDATE ON tbMaster BEGIN SELECT RAISE(ABORT, 'master locked'); END");
    auto w = open();
    w->txtStreet->setText("NEW STREET");
    w->cmdSave->click();
    EXPECT_EQ(prompter.messages.last().title, "Error");
    EXPECT_TRUE(prompter.lastText().contains("master locked"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtStreet->text(), "NEW STREET");
}

// Fixture for the LOA window; it reuses MasterFile's registration and cleanup.
class LOAInfo : public MasterFile {
protected:
    // Sets the stay, patient and account before show(). Patient and account are fixed to one demo
    // patient, and the default IDNum has a stored letter.
    std::unique_ptr<frmLOAInfo> openLOA(const QString &idNum = "260302")
    {
        auto w = std::make_unique<frmLOAInfo>();
        w->setIDNum(idNum);
        w->setHospNum("100208");
        w->setPatientName("GARCIA, CRISTINA REYES");
        w->setAccountNum("H0002");
        w->setAccountName("INTELLICARE (ASALUS CORPORATION)");
        w->show();
        return w;
    }
    QString loa(const char *column)
    {
        // Reads a column of the stored letter for stay 260302, with NULL shown as '<null>'.
        return value(QStringLiteral("SELECT ifnull(%1, '<null>') FROM Billing..tbBillLOA WHERE IDNum = '260302'").arg(QLatin1String(column)));
    }
};

// A stay with a stored letter loads its fields, even when the number carries a trailing space. A
// stay without one shows cleared values: empty approval, "0.00", today's date and Covered ticked.
TEST_F(LOAInfo, LoadsTheStoredLetterOrShowsTheClearedValues)
{
    auto w = openLOA("260302 ");
    EXPECT_EQ(w->txtAccountName->text(), "INTELLICARE (ASALUS CORPORATION)");
    EXPECT_EQ(w->txtApprovalNum->text(), "IC-2026-004417");
    EXPECT_EQ(w->txtLOAAmount->text(), "50000");
    EXPECT_EQ(w->dtpDateReceived->date(), QDate(2026, 3, 14));
    EXPECT_EQ(w->dtpTimeReceived->time(), QTime(14, 5, 7));
    EXPECT_TRUE(w->optCovered->isChecked());

    auto cleared = openLOA("260301");
    EXPECT_EQ(cleared->txtApprovalNum->text(), "");
    EXPECT_EQ(cleared->txtLOAAmount->text(), "0.00");
    EXPECT_EQ(cleared->dtpDateInformed->date(), QDate::currentDate());
    EXPECT_TRUE(cleared->optCovered->isChecked());

    // Not "Covered" exactly; no amount and no dates on record.
    query("UPDATE Billing..tbBillLOA SET LOAStatus = 'covered', LOAAmount = NULL, LOADateInformed = NULL");
    auto other = openLOA();
    EXPECT_TRUE(other->optUncovered->isChecked());
    EXPECT_EQ(other->txtLOAAmount->text(), "0.00");
    EXPECT_EQ(other->dtpDateInformed->date(), QDate::currentDate());
}

TEST_F(LOAInfo, TheSaveTextAndItsAmounts)
{
    auto w = openLOA("260302 ");
    w->dtpDateInformed->setDate(QDate(2024, 3, 7));
    w->dtpTimeInformed->setTime(QTime(14, 5, 7));
    w->dtpDateReceived->setDate(QDate(2024, 3, 8));
    w->dtpTimeReceived->setTime(QTime(9, 0, 0));
    w->optUncovered->setChecked(true);
    w->txtLOAAmount->setText("2.50");
    // SaveStatement builds the call text without running it. The amount loses trailing zeros
    // ("2.50" becomes '2.5'), dates go out month first with a 12-hour time, and the user id is the
    // last argument.
    EXPECT_EQ(w->SaveStatement("E1001").text(),
              "Billing..Billing_SaveLOAInfo '260302 ', 'IC-2026-004417','2.5', '03/07/2024 2:05:07 PM', 'M. SANTOS', "
              "'03/08/2024 9:00:00 AM', 'Uncovered', 'ROOM AND BOARD UP TO WARD RATE', 'E1001'");
    // Text that is not a number is sent as '0', and "1,234.50" has its grouping comma dropped to
    // give '1234.5'.
    const struct {
        const char *typed;
        const char *sent;
    } amounts[] = {{"2.50", "'2.5'"}, {"0.00", "'0'"}, {"abc", "'0'"}, {"1,234.50", "'1234.5'"}};
    for (const auto &a : amounts) {
        w->txtLOAAmount->setText(QLatin1String(a.typed));
        // Each amount is checked in its place, just before the informed date; mid(1) drops the
        // case's leading quote because the "','" prefix already supplies one.
        EXPECT_TRUE(w->SaveStatement("E1001").text().contains("','" + QString::fromLatin1(a.sent).mid(1) + ", '03/07"))
            << a.typed;
    }
}

// Saving shows a confirmation and keeps the window open, now showing the saved letter: the amount
// reloaded as "1234.5" and the apostrophe in the approval number kept. The stored row carries the
// user id.
TEST_F(LOAInfo, AfterASaveTheSavedLetterShows)
{
    auto w = openLOA();
    w->txtApprovalNum->setText("O'NEIL-77");
    w->txtLOAAmount->setText("1,234.50");
    w->dtpDateInformed->setDate(QDate(2024, 3, 7));
    w->dtpTimeInformed->setTime(QTime(14, 5, 7));
    w->optUncovered->setChecked(true);
    w->cmdSave->click();
    EXPECT_EQ(prompter.lastText(), "LOA Details successfully saved.");
    EXPECT_EQ(prompter.messages.last().title, "MESSAGE");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtApprovalNum->text(), "O'NEIL-77");
    EXPECT_EQ(w->txtLOAAmount->text(), "1234.5");
    EXPECT_TRUE(w->optUncovered->isChecked());
    EXPECT_EQ(w->dtpTimeInformed->time(), QTime(14, 5, 7));
    EXPECT_EQ(loa("ApprovalNo"), "O'NEIL-77");
    EXPECT_EQ(loa("LOAStatus"), "Uncovered");
    // The stored informed date has no leading zeros on month, day or hour.
    EXPECT_EQ(loa("LOADateInformed"), "3/7/2024 2:05:07 PM");
    EXPECT_EQ(loa("UserID"), "E1001");
}

// A typed amount is an amount or the save is refused with the window's message: nothing is
// saved on a guess ("1,2,3" is not 123, "12..5" not 12).
TEST_F(LOAInfo, AnAmountThatIsNoAmountIsRefusedAndNothingIsSaved)
{
    // Keys go through the real keyboard path, so the window must be the active one.
    auto w = openLOA();
    ASSERT_TRUE(testing_support::activate(w.get()));
    // Each bad entry is typed over the selection. After the refusal the focus is back on the
    // amount box, the text is still as typed, and the stored amount keeps its earlier value.
    for (const char *typed : {"1,2,3", "1e5", "12..5", "(500)"}) {
        w->txtLOAAmount->setFocus();
        w->txtLOAAmount->selectAll();
        testing_support::typeKeys(QLatin1String(typed));
        testing_support::clickOn(w->cmdSave);
        EXPECT_EQ(prompter.lastText(), "Please check entered data. Saving is unsuccessful.") << typed;
        EXPECT_EQ(testing_support::focused(), w->txtLOAAmount) << typed;
        EXPECT_EQ(w->txtLOAAmount->text(), QLatin1String(typed));
        EXPECT_EQ(loa("LOAAmount"), "50000") << typed;
    }
    // A valid amount with a grouping comma then saves as 1234.5.
    w->txtLOAAmount->selectAll();
    testing_support::typeKeys("1,234.50");
    testing_support::clickOn(w->cmdSave);
    EXPECT_EQ(prompter.lastText(), "LOA Details successfully saved.");
    EXPECT_EQ(loa("LOAAmount"), "1234.5");
}

// A trigger refusing inserts into tbBillLOA makes the save fail, even for a stay that already has
// a letter. The refusal message is followed by the database's error, the entries stay, and the
// stored letter is unchanged.
TEST_F(LOAInfo, AFailedSaveKeepsTheEntries)
{
    runRaw("CREATE TRIGGER Billing.refuseLOA BEFORE INSERT ON tbBillLOA BEGIN SELECT RAISE(ABORT, 'letter locked'); END");
    auto w = openLOA();
    w->txtApprovalNum->setText("NEW-1");
    w->cmdSave->click();
    EXPECT_TRUE(prompter.lastText().startsWith("Please check entered data. Saving is unsuccessful."));
    EXPECT_TRUE(prompter.lastText().contains("letter locked"));
    EXPECT_EQ(w->txtApprovalNum->text(), "NEW-1");
    EXPECT_EQ(loa("ApprovalNo"), "IC-2026-004417");
}

TEST_F(LOAInfo, OpensThroughTheSeamAsTheScreensOpenIt)
{
    QString shown;
    // The dialog hook shows the window, reads the approval number it loaded and returns Rejected,
    // so openDialog comes back without waiting for a user.
    prompter.onDialog([&](QDialog &d) {
        d.show();
        shown = dynamic_cast<frmLOAInfo &>(d).txtApprovalNum->text();
        return int(QDialog::Rejected);
    });
    const core::DialogResult r = core::openDialog("frmLOAInfo", {{"IDNum", "260302"}, {"HospNum", "100208"},
                                                                 {"PatientName", "GARCIA, CRISTINA REYES"}, {"AccountNum", "H0002"},
                                                                 {"AccountName", "INTELLICARE"}});
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(shown, "IC-2026-004417");
}

} // namespace
} // namespace accounts_tests
