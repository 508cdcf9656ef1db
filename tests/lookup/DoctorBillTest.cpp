/*
 * Drives the doctor-bill look-up. clsDoctorBill opens frmLookupDocBill through the scripted
 * prompter, and each handler types and picks in the dialog. The test then checks the loaded bill,
 * the shared selected-bill id and the statements logged on the signed-in connection. The fixture
 * writes its bills straight into the suite's code table file, so their identifiers are the ones
 * given here. It turns the statement log on last, so each test sees only the statements of the
 * calls it makes.
 */
#include "core/Globals.h"
#include "grid/FlexGrid.h"
#include "lookup/clsDoctorBill.h"
#include "lookup/frmLookupDocBill.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/ScriptedPrompter.h"
#include "support/SignedIn.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

using lookup::clsDoctorBill;
using lookup::frmLookupDocBill;
using testing_support::ScriptedPrompter;
using testing_support::SignedIn;
using testing_support::TestDatabase;

namespace {

// Doctor 007's bills, with identifiers past 32,767, and one bill of doctor 12.
struct DoctorBills : ::testing::Test {
    TestDatabase db;
    SignedIn user{db};
    ScriptedPrompter prompter;
    // The object under test; the constructor points it at the signed-in user's connection before
    // any look-up.
    clsDoctorBill bill;

    DoctorBills()
    {
        // Numbered by the suite's code tables, as they come to the station (this program's statements
        // leave a row's number to the engine).
        sqlite3 *suite = nullptr;
        // The bills go in through a separate SQLite handle on the suite's file, and the server
        // collation is registered on that handle before the insert touches the table.
        EXPECT_EQ(sqlite3_open(QDir(db.folder()).filePath(QStringLiteral("Build_File.sqlite")).toUtf8().constData(), &suite), SQLITE_OK);
        db::registerServerCollation(suite);
        EXPECT_EQ(sqlite3_exec(suite,
                               "INSERT INTO tbCoDoctorBill (DoctorBillID, DoctorID, Description, Amount) VALUES"
                               " (40001, '007', 'ADMISSION FEE', 5000), (40002, '007', 'ANESTHESIA O''BRIEN METHOD', 12000),"
                               " (40003, '007', 'CONSULTATION', 800.25), (40004, '12', 'ADMISSION FEE', 4500), (40005, '007', NULL, 300);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(suite);
        bill.setActiveConnection(&user.connection());
        // Logging starts after the set-up, so the log holds only the statements of the test's own
        // calls.
        user.connection().setStatementLog(true);
    }
    QStringList log() { return user.connection().statementLog(); }
};

frmLookupDocBill &shownDoctorBill(QDialog &d)
{
    // The prompter hands over a plain QDialog; casting the reference throws std::bad_cast, failing
    // the test, if the look-up opened any other kind.
    auto &dialog = dynamic_cast<frmLookupDocBill &>(d);
    dialog.show();
    return dialog;
}

QStringList descriptions(const ui::FlexGrid *grid)
{
    QStringList values;
    // Data rows start after the grid's fixed header rows, and column 0 holds the description.
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
        values << grid->TextMatrix(r, 0);
    return values;
}

} // namespace

TEST_F(DoctorBills, ABillPickedFromTheDoctorsListIsLoadedWithItsAmount)
{
    QStringList first;
    QStringList second;
    QString caption;
    prompter.onDialog([&](QDialog &d) {
        frmLookupDocBill &dialog = shownDoctorBill(d);
        caption = dialog.windowTitle();
        EXPECT_EQ(dialog.searchBox()->text(), "ad");
        first = descriptions(dialog.list());
        dialog.searchBox()->clear();
        // Keys typed into the box come out in capitals, while the plain clear before them leaves
        // the list untouched.
        QTest::keyClicks(dialog.searchBox(), "c");
        EXPECT_EQ(dialog.searchBox()->text(), "C");
        EXPECT_EQ(descriptions(dialog.list()), first);  // editing alone does not search
        QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
        second = descriptions(dialog.list());
        // Return on the list picks its highlighted row, the single CONSULTATION row that the
        // second search left.
        QTest::keyClick(dialog.list(), Qt::Key_Return);
        return dialog.result();
    });
    ASSERT_TRUE(bill.SearchDocBill("007", "ad"));
    EXPECT_EQ(caption, "Professional Fee");
    // The doctor code passes through a number; the first key goes as given, typed text in capitals.
    EXPECT_EQ(log(), QStringList({"Build_File..sp_Bui_SearchDoctorBill '7', 'ad'", "Build_File..sp_Bui_SearchDoctorBill '7', 'C'",
                                  "Select * From Build_File..tbCoDoctorBill Where DoctorBillID = 40003"}));
    EXPECT_EQ(first, QStringList{"ADMISSION FEE"});
    EXPECT_EQ(second, QStringList{"CONSULTATION"});
    EXPECT_EQ(core::g().SelectedDoctorBillID.toString(), "40003");
    // DocCode holds the bill's identifier, 40003, a value past the 32,767 limit the fixture's
    // numbering is chosen to cross.
    EXPECT_EQ(bill.DocCode(), 40003);
    EXPECT_EQ(bill.Description(), "CONSULTATION");
    // Money counts ten-thousandths: 800.25 is 8002500 units.
    EXPECT_EQ(bill.Amount(), db::Money::fromUnits(8002500));
    // A bill picked from the list leaves DocBillID at zero.
    EXPECT_EQ(bill.DocBillID(), 0);
}

TEST_F(DoctorBills, TheLoadedBillIsKeptAndBillZeroOrAMissingBillResetsIt)
{
    ASSERT_TRUE(bill.LoadDoctorBill(40001));
    bill.setDocBillID(9);
    user.connection().clearStatementLog();
    // Loading the id already held returns true without a read, so the amount is still the one from
    // the first load.
    EXPECT_TRUE(bill.LoadDoctorBill(40001));
    EXPECT_TRUE(log().isEmpty());  // already loaded: no read
    EXPECT_EQ(bill.Amount(), db::Money::fromInt(5000));

    ASSERT_TRUE(bill.LoadDoctorBill(40005));
    EXPECT_EQ(bill.Description(), "");  // a null description
    // DocBillID is not taken from the row: the 9 set by hand survives loading a different bill.
    EXPECT_EQ(bill.DocBillID(), 9);

    // Bill zero clears every field and still counts as success.
    EXPECT_TRUE(bill.LoadDoctorBill(0));
    EXPECT_EQ(bill.DocCode(), 0);
    EXPECT_EQ(bill.DocBillID(), 0);
    EXPECT_EQ(bill.Description(), "");
    EXPECT_EQ(bill.Amount(), db::Money());

    ASSERT_TRUE(bill.LoadDoctorBill(40002));
    // An id with no row gives false and also clears the bill that was loaded before it.
    EXPECT_FALSE(bill.LoadDoctorBill(123456));
    EXPECT_EQ(bill.DocCode(), 0);
    EXPECT_EQ(bill.Amount(), db::Money());
}

TEST_F(DoctorBills, CancelOrANonNumericDoctorCodeGivesFalseAndLeavesTheBill)
{
    ASSERT_TRUE(bill.LoadDoctorBill(40001));
    prompter.onDialog([](QDialog &d) {
        frmLookupDocBill &dialog = shownDoctorBill(d);
        // The first options button cancels the dialog.
        QTest::mouseClick(dialog.findChild<QPushButton *>("cmdOptions(0)"), Qt::LeftButton);
        return dialog.result();
    });
    EXPECT_FALSE(bill.SearchDocBill("7", ""));
    EXPECT_EQ(core::g().SelectedDoctorBillID.toString(), "");
    EXPECT_EQ(bill.DocCode(), 40001);

    user.connection().clearStatementLog();
    // Each code is refused before any dialog or statement: one with letters, an empty one, and one
    // with too many digits for the number the code passes through.
    for (const char *code : {"D001", "", "99999999999"})
        EXPECT_FALSE(bill.SearchDocBill(QString::fromLatin1(code), "A")) << code;
    // The one dialog counted is the cancelled one above.
    EXPECT_EQ(prompter.dialogs.size(), 1);
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(bill.DocCode(), 40001);
}

TEST_F(DoctorBills, AChosenValueThatIsNotANumberGivesTheEmptyBill)
{
    ASSERT_TRUE(bill.LoadDoctorBill(40001));
    prompter.onDialog([](QDialog &d) {
        frmLookupDocBill &dialog = shownDoctorBill(d);
        // The value in column 2 of the first data row becomes text, so the select button hands
        // back a value that is not a number.
        dialog.list()->setTextMatrix(1, 2, "ABC");
        QTest::mouseClick(dialog.selectButton(), Qt::LeftButton);
        return dialog.result();
    });
    // The pick itself succeeds, but the non-numeric value loads as bill zero, the empty bill.
    EXPECT_TRUE(bill.SearchDocBill("7", "CONS"));
    EXPECT_EQ(bill.DocCode(), 0);
    EXPECT_EQ(bill.Description(), "");
}

TEST_F(DoctorBills, ListKeysAndAnEmptyResult)
{
    frmLookupDocBill dialog;
    dialog.setLookupType(7);
    dialog.setSearchString("NOTHING");
    // The dialog is opened directly, without SearchDocBill; NOTHING matches no description, so the
    // list starts empty.
    dialog.Form_Load();
    dialog.show();
    EXPECT_FALSE(dialog.list()->isEnabled());
    EXPECT_FALSE(dialog.selectButton()->isEnabled());

    // An apostrophe is searched as text.
    dialog.searchBox()->clear();
    // The apostrophe reaches the search as text and matches O'BRIEN; the select button is enabled
    // again once rows exist.
    QTest::keyClicks(dialog.searchBox(), "anesthesia o'");
    QTest::mouseClick(dialog.searchButton(), Qt::LeftButton);
    EXPECT_EQ(descriptions(dialog.list()), QStringList{"ANESTHESIA O'BRIEN METHOD"});
    EXPECT_TRUE(dialog.selectButton()->isEnabled());

    // Backspace trims the search text by one; a letter starts it again; neither searches.
    dialog.searchBox()->setText("CONS ");
    // The trailing space goes along with one character: "CONS " becomes "CON".
    QTest::keyClick(dialog.list(), Qt::Key_Backspace);
    EXPECT_EQ(dialog.searchBox()->text(), "CON");
    QTest::keyClicks(dialog.list(), "x");
    EXPECT_EQ(dialog.searchBox()->text(), "X");
    // A digit typed on the list is ignored; the letter before it had replaced the whole search
    // text with "X".
    QTest::keyClicks(dialog.list(), "5");
    EXPECT_EQ(dialog.searchBox()->text(), "X");
    EXPECT_EQ(descriptions(dialog.list()), QStringList{"ANESTHESIA O'BRIEN METHOD"});
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
}
