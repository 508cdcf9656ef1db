/*
 * Tests the help look-up: MatchesLike, a pattern match with wildcard and bracket rules, and
 * clsHELP. clsHELP runs its exact statement first and, when that finds no row, shows frmHelpSearch
 * filled by its search statement. The fixture adds a five-row item table with mixed-case, padded
 * text beside the demo exams. Each test sets the exact statement, scripts the dialog through the
 * prompter, and checks the item code, description and amount along with the logged statements. The
 * shared frmHelpSearch instance keeps its select flag from one look-up to the next.
 */
#include "grid/FlexGrid.h"
#include "lookup/clsHELP.h"
#include "lookup/frmHelpSearch.h"
#include "support/ScriptedPrompter.h"
#include "support/SignedIn.h"
#include "support/TestDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using lookup::clsHELP;
using lookup::frmHelpSearch;
using testing_support::ScriptedPrompter;
using testing_support::SignedIn;
using testing_support::TestDatabase;

TEST(MatchesLike, PatternCharactersKeepTheirMeaning)
{
    struct Case {
        const char *text;
        const char *pattern;
        bool matches;
    };
    // * matches any run, ? one character, # one digit, [A-C] a range and [!A-C] its complement; an
    // unclosed [ is plain text, and case counts, so xray does not match XRAY. An empty text
    // matches * but not ?.
    const Case cases[] = {
        {"CHEST PA", "CHEST*", true},   {"CHEST PA", "C*PA", true},     {"CHEST PA", "*PA*", true},
        {"SKULL", "SK?LL*", true},      {"SKLL", "SK?LL*", false},      {"ROOM 12", "ROOM ##*", true},
        {"ROOM AB", "ROOM #*", false},  {"BLOOD", "[A-C]LOOD", true},   {"FLOOD", "[!A-C]LOOD", true},
        {"BLOOD", "[!A-C]LOOD", false}, {"A[B", "A[B*", true},          {"O'BRIEN", "O'*", true},
        {"", "*", true},                {"", "?", false},               {"XRAY", "xray", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lookup::MatchesLike(QString::fromLatin1(c.text), QString::fromLatin1(c.pattern)), c.matches)
            << c.text << " like " << c.pattern;
}

namespace {

// The demo exams, and a list in mixed case whose codes are demo exams.
struct HelpLookup : ::testing::Test {
    TestDatabase db{TestDatabase::Content::Demo};
    SignedIn user{db, QStringLiteral("admin"), QStringLiteral("admin2026")};  // the fees are saved by a clerk signed in
    ScriptedPrompter prompter;
    clsHELP help;

    HelpLookup()
    {
        // Seq fixes the list order; ' xr002 ' and 'Chest PA/Lateral ' keep their padding and case,
        // so the tests can tell a row taken as stored from one trimmed and capitalised by the
        // pick.
        db.run("CREATE TABLE Build_File.tbTestItems (Code VARCHAR(10), Description VARCHAR(40), RateF MONEY, Seq INTEGER);"
               "INSERT INTO Build_File.tbTestItems VALUES (' xr002 ', 'Chest PA/Lateral ', 990, 1), ('XR001', 'chest pa', 630, 2),"
               " ('XR003', 'Skull APL', 1080, 3), ('XR006', 'O''Brien view', 720, 4), ('XR004', 'Lumbosacral APL', 1350, 5);");
        help.setHelpCaption("X-Ray Exams");
        // The statement behind the pick list: every item, in Seq order.
        help.setSQLQuerySearch(db::Statement("SELECT Code, Description FROM Build_File..tbTestItems ORDER BY Seq"));
        user.connection().setStatementLog(true);
    }
    void exactStatementFinds(const QString &code)
    {
        // The exact statement, which Help_FindItem runs first; the code is bound as a parameter,
        // so a quote in it appears doubled in the logged text.
        help.setSqlQuery(db::Statement("SELECT Code, Description, RateF FROM Build_File..tbTestItems WHERE Code = ? ORDER BY Seq").arg(code));
    }
};

frmHelpSearch &shownHelp(QDialog &d)
{
    auto &dialog = dynamic_cast<frmHelpSearch &>(d);
    dialog.show();
    return dialog;
}

} // namespace

TEST_F(HelpLookup, AnExactMatchTakesTheFirstRowWithItsRateAndShowsNoList)
{
    // Set beforehand, so the test shows that an exact match leaves the flag as it was.
    frmHelpSearch::instance().setSelectOk(true);  // the outcome of an earlier pick
    help.setSqlQuery(db::Statement("SELECT Code, Description, RateF FROM Build_File..tbTestItems WHERE Description LIKE ? ORDER BY Seq")
                         .arg("chest%"));
    // With a revenue code and a found row, the first row is taken untrimmed, and its RateF becomes
    // the amount with two decimals.
    ASSERT_TRUE(help.Help_FindItem("chest", "XR"));
    EXPECT_EQ(help.ItemCode(), " xr002 ");
    EXPECT_EQ(help.ItemDescription(), "Chest PA/Lateral ");
    EXPECT_EQ(help.ItemAmount(), "990.00");
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    EXPECT_TRUE(frmHelpSearch::instance().isSelectOk());

    // Without a revenue code no amount is taken, and the amount of the last look-up is gone.
    exactStatementFinds("XR003");
    // With no revenue code the amount is cleared rather than kept from the look-up above.
    ASSERT_TRUE(help.Help_FindItem("XR003"));
    EXPECT_EQ(help.ItemCode(), "XR003");
    EXPECT_EQ(help.ItemAmount(), "");
}

TEST_F(HelpLookup, ThePickListJumpsToTheFirstDescriptionBeginningWithTheTextAndReturnsItInCapitals)
{
    // No item has the code CHEST, so the exact statement finds nothing and the pick list opens.
    exactStatementFinds("CHEST");
    int jumpedTo = 0;
    QString caption;
    prompter.onDialog([&](QDialog &d) {
        frmHelpSearch &dialog = shownHelp(d);
        caption = dialog.findChild<QLabel *>("lblCaption")->text();
        EXPECT_EQ(dialog.searchBox()->text(), "CHEST PA");
        // Row 1, Chest PA/Lateral, is the first in Seq order whose description begins with CHEST
        // PA.
        jumpedTo = dialog.list()->Row();
        QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
        return dialog.result();
    });
    ASSERT_TRUE(help.Help_FindItem("chest pa", "XR"));
    EXPECT_EQ(caption, "X-Ray Exams");
    EXPECT_EQ(jumpedTo, 1);  // not row 2, whose description is exactly the text
    // The picked code and description come back trimmed and in capitals.
    EXPECT_EQ(help.ItemCode(), "XR002");
    EXPECT_EQ(help.ItemDescription(), "CHEST PA/LATERAL");
    // The amount of a picked item is the exam's RateE, not the list's RateF.
    EXPECT_EQ(help.ItemAmount(), "880.00");
    EXPECT_TRUE(frmHelpSearch::instance().isSelectOk());
    // The rate is read through Help_SearchExams with the revenue code and the picked code.
    EXPECT_TRUE(user.connection().statementLog().contains("Build_file.dbo.Help_SearchExams '1', 'XR', 'XR002'"));
}

TEST_F(HelpLookup, TypedTextKeepsItsPatternMeaningAndAnApostropheIsPlainText)
{
    exactStatementFinds("O'BRIEN");
    struct Case {
        const char *typed;
        int row;
    };
    // "+" types on after the text before; a text that matches nothing keeps the current row.
    const Case cases[] = {{"sk", 3}, {"*apl", 3}, {"L?MBO", 5}, {"o'", 4}, {"+zzz", 4}, {"", 1}};
    QList<int> rows;
    prompter.onDialog([&](QDialog &d) {
        frmHelpSearch &dialog = shownHelp(d);
        // Worked through: *apl stops at Skull APL, row 3, ahead of Lumbosacral APL; L?MBO reaches
        // row 5; an empty box returns to row 1.
        for (const Case &c : cases) {
            QString typed = QString::fromLatin1(c.typed);
            if (typed.startsWith(u'+'))
                typed.remove(0, 1);
            else
                dialog.searchBox()->clear();
            QTest::keyClicks(dialog.searchBox(), typed);
            rows << dialog.list()->Row();
        }
        // Return on the list takes the row it ended on, row 1, whose code is XR002; no revenue
        // code was given, so no amount.
        QTest::keyClick(dialog.list(), Qt::Key_Return);
        return dialog.result();
    });
    ASSERT_TRUE(help.Help_FindItem("O'BRIEN"));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(rows.value(i), cases[i].row) << cases[i].typed;
    EXPECT_EQ(help.ItemCode(), "XR002");
    EXPECT_EQ(help.ItemAmount(), "");
    EXPECT_TRUE(user.connection().statementLog().contains(
        "SELECT Code, Description, RateF FROM Build_File..tbTestItems WHERE Code = 'O''BRIEN' ORDER BY Seq"));
}

TEST_F(HelpLookup, ACancelledListGivesFalseAndEmptyResults)
{
    exactStatementFinds("XR003");
    ASSERT_TRUE(help.Help_FindItem("XR003", "XR"));
    exactStatementFinds("NONE");
    prompter.onDialog([](QDialog &d) {
        frmHelpSearch &dialog = shownHelp(d);
        // Escape cancels: Help_FindItem gives false and clears the code, description and amount
        // left by the previous find.
        QTest::keyClick(dialog.searchBox(), Qt::Key_Escape);
        return dialog.result();
    });
    EXPECT_FALSE(help.Help_FindItem("NONE", "XR"));
    EXPECT_EQ(help.ItemCode(), "");
    EXPECT_EQ(help.ItemDescription(), "");
    EXPECT_EQ(help.ItemAmount(), "");
    EXPECT_FALSE(frmHelpSearch::instance().isSelectOk());

    // An empty list has nothing to select: the dialog stays open until cancelled.
    help.setSQLQuerySearch(db::Statement("SELECT Code, Description FROM Build_File..tbTestItems WHERE Code = ?").arg("NONE"));
    bool stayedOpen = false;
    prompter.onDialog([&](QDialog &d) {
        frmHelpSearch &dialog = shownHelp(d);
        // A single row is the header alone, so Return has nothing to select and the dialog stays
        // visible.
        EXPECT_EQ(dialog.list()->Rows(), 1);
        QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
        stayedOpen = dialog.isVisible();
        dialog.reject();
        return dialog.result();
    });
    EXPECT_FALSE(help.Help_FindItem("NONE"));
    EXPECT_TRUE(stayedOpen);
}

TEST_F(HelpLookup, AmountsHaveTwoDecimalsAndNoSeparators)
{
    db.run("INSERT INTO Build_File.tbCoExam (RevenueID, ExamID, Description, RateE) VALUES"
           " ('CT', 'CTBIG', 'WHOLE BODY', 1234567.5), ('CT', 'CTLOW', 'SCOUT', 0.505);");
    // Amounts are rounded to two decimals with no thousands separators: 0.505 gives 0.51, and an
    // exam with no row gives 0.00.
    EXPECT_EQ(help.GetAmount("CT", "CTBIG"), "1234567.50");
    EXPECT_EQ(help.GetAmount("CT", "CTLOW"), "0.51");
    EXPECT_EQ(help.GetAmount("CT", "NOSUCH"), "0.00");
    // The exam id with quotes is looked up as plain text and finds no row.
    EXPECT_EQ(help.GetAmount("CT", "X' OR '1'='1"), "0.00");
}

TEST_F(HelpLookup, SectionsAndProfessionalFees)
{
    db.run("INSERT INTO Build_File.tbCoSection (RevenueID, SectionID, Description) VALUES ('LB', 'HEMA', 'HEMATOLOGY');");
    EXPECT_TRUE(help.SectionExists("LB", "HEMA"));
    EXPECT_FALSE(help.SectionExists("XR", "HEMA"));
    // The logged call passes the section id before the revenue code.
    EXPECT_TRUE(user.connection().statementLog().contains("Build_file.dbo.Help_SearchSection '1', 'HEMA', 'LB' "));

    using db::Money;
    // Fees are Money in ten-thousandths: 1255000 units is 125.5 and 5 units is 0.0005, each
    // written as a quoted decimal in the logged call.
    ASSERT_TRUE(help.Update_ProfFee("XR", "XR001", Money::fromInt(150), Money::fromUnits(1255000), Money(), Money::fromInt(80),
                                    Money::fromUnits(5)));
    EXPECT_EQ(user.connection().statementLog().last(),
              "Build_file..sp_Update_ProfFee 'XR',  'XR001',  '150',  '125.5',  '0',  '80',  '0.0005' ");
    // The fees are read back from the table to show the call stored them.
    const db::Recordset fees = db->execute(db::Statement(
        "SELECT ProfFeeA, ProfFeeB, ProfFeeC, ProfFeeE FROM Build_File..tbCoExam WHERE RevenueID = ? AND ExamID = ?").arg("XR").arg("XR001"));
    EXPECT_EQ(fees.money("ProfFeeA"), Money::fromInt(150));
    EXPECT_EQ(fees.money("ProfFeeB"), Money::fromUnits(1255000));
    EXPECT_EQ(fees.money("ProfFeeE"), Money::fromUnits(5));
    EXPECT_TRUE(prompter.messages.isEmpty());

    // A failure is shown and reported.
    db.run("DROP TABLE Build_File.tbCoExam;");
    EXPECT_FALSE(help.Update_ProfFee("XR", "XR001", Money(), Money(), Money(), Money(), Money()));
    ASSERT_EQ(prompter.messages.size(), 1);
    // The message begins with ERROR and carries more text after it.
    EXPECT_TRUE(prompter.messages[0].text.startsWith("ERROR")) << prompter.messages[0].text.toStdString();
    EXPECT_GT(prompter.messages[0].text.size(), 5);
}
