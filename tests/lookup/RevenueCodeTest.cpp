/*
 * Tests clsRevenueCode's validating members, the frmSearch pick dialog, searchStatement and the
 * posted-charge picker. The fixture logs every statement, so tests compare the exact
 * stored-procedure calls. For the search procedures the tests expect a first argument of '1' for
 * the exact lookup, '0' for each list search the dialog runs, and '2' for the call that follows a
 * failed exact lookup. A handler given to the scripted prompter drives each modal dialog. Its
 * return value is the dialog result the code under test sees.
 */
#include "grid/FlexGrid.h"
#include "lookup/clsRevenueCode.h"
#include "lookup/frmChargeSearcher.h"
#include "lookup/frmSearch.h"
#include "platform/companions/Companions.h"
#include "support/ScriptedPrompter.h"
#include "support/SignedIn.h"
#include "support/TestDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using lookup::clsRevenueCode;
using lookup::frmChargeSearcher;
using lookup::frmSearch;
using testing_support::ScriptedPrompter;
using testing_support::SignedIn;
using testing_support::TestDatabase;

namespace {

// The demo hospital's revenue codes, signed in, every statement logged.
struct RevenueCodes : ::testing::Test {
    TestDatabase db{TestDatabase::Content::Demo};
    SignedIn user{db};
    ScriptedPrompter prompter;

    // Logging starts once the user's connection exists. Tests call clearLog just before the step
    // under test so that only its statements remain.
    RevenueCodes() { user.connection().setStatementLog(true); }
    QStringList log() { return user.connection().statementLog(); }
    void clearLog() { user.connection().clearStatementLog(); }
};

frmSearch &shown(QDialog &d)
{
    // A reference dynamic_cast throws std::bad_cast if the prompter receives some other dialog.
    // The dialog is shown so that simulated keys reach its widgets.
    auto &dialog = dynamic_cast<frmSearch &>(d);
    dialog.show();
    return dialog;
}

QStringList column(const ui::FlexGrid *grid, int col)
{
    QStringList values;
    // Starting at FixedRows skips the header rows however many the grid has.
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
        values << grid->TextMatrix(r, col);
    return values;
}

} // namespace

TEST_F(RevenueCodes, AnExactCodeFillsTheRecordWithoutAListAndEachMemberReadsItsOwnColumns)
{
    // Each case names a member through a pointer-to-member, the exact statement it must run and
    // the AR codes it reads. This lets one loop check that the three members share all other
    // fields.
    struct Case {
        bool (clsRevenueCode::*member)(const QString &);
        const char *code;
        const char *statement;
        const char *arCode;
        const char *arAdjustCode;
    };
    const Case cases[] = {
        {&clsRevenueCode::ValidatePARSRevenue, "ph", "BILLING..sp_PARS_SearchRevenue '1','ph'", "4020", "1190"},
        {&clsRevenueCode::ValidateRevenue, "PH", "BILLING..sp_PARS_SearchAllRevenues '1','PH'", "4020", "1190"},
        // The billing member reads ARCode and never touches the adjustment code.
        {&clsRevenueCode::ValidateBillingRevenue, "PH", "BILLING..sp_BILLING_SearchRevenue '1','PH'", "1100", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statement);
        // A fresh object per case keeps one member's fields from leaking into the next case's
        // checks.
        clsRevenueCode code;
        clearLog();
        // The member is invoked through its pointer on this case's object.
        ASSERT_TRUE((code.*c.member)(QString::fromLatin1(c.code)));
        EXPECT_EQ(log(), QStringList{QString::fromLatin1(c.statement)});
        EXPECT_EQ(code.RevenueID(), "PH");
        EXPECT_EQ(code.Revenue(), "PHARMACY");
        EXPECT_EQ(code.WithItems(), "Y");
        EXPECT_TRUE(code.SearchInventory());
        EXPECT_EQ(code.LocationID(), "PH");
        EXPECT_EQ(code.DrCr(), "D");
        EXPECT_EQ(code.LGRP(), "H");
        EXPECT_EQ(code.ARCode(), c.arCode);
        EXPECT_EQ(code.ARAdjustCode(), c.arAdjustCode);
        EXPECT_TRUE(code.ItemID().isEmpty());
    }
    // Exact codes must never prompt, either with a list or with a message.
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    EXPECT_TRUE(prompter.messages.isEmpty());

    // A code without a location reads as empty text.
    clsRevenueCode room;
    // RB is expected to have no location: LocationID reads empty and SearchInventory is false.
    ASSERT_TRUE(room.ValidateBillingRevenue("RB"));
    EXPECT_EQ(room.LocationID(), "");
    EXPECT_FALSE(room.SearchInventory());
}

TEST_F(RevenueCodes, AnUnknownCodeIsRefusedWithAWarningAndKeepsTheEarlierCode)
{
    clsRevenueCode code;
    ASSERT_TRUE(code.ValidateRevenue("LB"));
    clearLog();

    // An unknown code runs the '1' lookup, then the '2' call. It shows one OK-only exclamation
    // warning under the program title and opens no list.
    EXPECT_FALSE(code.ValidateRevenue("ZZ9"));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].text, "You are not allowed to enter this code.");
    EXPECT_EQ(prompter.messages[0].icon, ui::Icon::Exclamation);
    EXPECT_EQ(prompter.messages[0].buttons, ui::Buttons::OK);
    EXPECT_EQ(prompter.messages[0].title, ui::programTitle());
    EXPECT_EQ(log(), QStringList({"BILLING..sp_PARS_SearchAllRevenues '1','ZZ9'", "BILLING..sp_PARS_SearchAllRevenues '2','ZZ9'"}));
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    // A refused code leaves the earlier LB fields in place.
    EXPECT_EQ(code.RevenueID(), "LB");
    EXPECT_EQ(code.Revenue(), "LABORATORY");

    // A code that is not a charge code is not one for charge entry either.
    EXPECT_FALSE(code.ValidateBillingRevenue("PY"));
    EXPECT_EQ(code.RevenueID(), "LB");
}

TEST_F(RevenueCodes, ACodeWithSeveralCandidatesOpensThePickListAndTypingSearchesAgain)
{
    clsRevenueCode code;
    QStringList firstList;
    QStringList searchesWhileTyping;
    // The first list shows the caller's criteria with an empty search box. Typing "pu" searches
    // after each keystroke, first with 'P' and then with 'PU', and the box shows the text
    // upper-cased. Return then takes the single row left.
    prompter.onDialog([&](QDialog &d) {
        frmSearch &dialog = shown(d);
        EXPECT_EQ(dialog.windowTitle(), "Revenue Codes");
        EXPECT_EQ(dialog.findChild<QLabel *>("lblTitle")->text(), "Revenue Codes");
        EXPECT_EQ(dialog.searchBox()->text(), "");  // the first list is the caller's criteria
        firstList = column(dialog.list(), 2);
        // The header cell in row 0 is expected to be bold.
        EXPECT_TRUE(dialog.list()->CellFontBold(0, 1));
        clearLog();
        QTest::keyClicks(dialog.searchBox(), "pu");
        searchesWhileTyping = log();
        EXPECT_EQ(dialog.searchBox()->text(), "PU");
        EXPECT_EQ(column(dialog.list(), 1), QStringList{"PULMONARY"});
        QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
        return dialog.result();
    });

    ASSERT_TRUE(code.ValidatePARSRevenue("P"));
    // Codes and descriptions beginning with P (the package codes among them); payments and credits
    // are no charge codes.
    EXPECT_EQ(firstList, QStringList({"PK", "EP", "PD", "PH", "MD", "PA", "PT"}));
    EXPECT_FALSE(firstList.contains("PY"));
    EXPECT_EQ(searchesWhileTyping, QStringList({"BILLING..sp_PARS_SearchRevenue '0','P'", "BILLING..sp_PARS_SearchRevenue '0','PU'"}));
    // After the pick, the chosen code PA is read again with an exact '1' lookup, which fills the
    // record.
    EXPECT_EQ(log().last(), "BILLING..sp_PARS_SearchRevenue '1','PA'");
    EXPECT_EQ(code.RevenueID(), "PA");
    EXPECT_EQ(code.Revenue(), "PULMONARY");
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(RevenueCodes, AnEmptyCodeListsEveryCodeAndACancelledListChangesNothing)
{
    clsRevenueCode code;
    ASSERT_TRUE(code.ValidateRevenue("XR"));
    clearLog();
    int rows = 0;
    prompter.onDialog([&](QDialog &d) {
        frmSearch &dialog = shown(d);
        // Subtracting one assumes a single header row.
        rows = dialog.list()->Rows() - 1;
        QTest::mouseClick(dialog.findChild<QPushButton *>("cmdCancel"), Qt::LeftButton);
        return dialog.result();
    });
    // An empty code fails the '1' and '2' calls and then lists everything with '0'. Cancelling
    // returns false, leaves the dialog invalid and keeps XR.
    EXPECT_FALSE(code.ValidateRevenue(""));
    EXPECT_EQ(log(), QStringList({"BILLING..sp_PARS_SearchAllRevenues '1',''", "BILLING..sp_PARS_SearchAllRevenues '2',''",
                                  "BILLING..sp_PARS_SearchAllRevenues '0',''"}));
    // 54 matches the table count checked at the end of the apostrophe test.
    EXPECT_EQ(rows, 54);  // the demo codes, the VAT-exemption and package codes, the refund and
                          // special-procedure codes, the two allocation codes and the discount's
                          // doctors'-share and VAT codes
    EXPECT_FALSE(frmSearch::instance().Valid());
    EXPECT_EQ(code.RevenueID(), "XR");
    EXPECT_EQ(code.Revenue(), "X-RAY");
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(RevenueCodes, APickedCodeThatIsGoneBeforeItIsReadChangesNothing)
{
    clsRevenueCode code;
    ASSERT_TRUE(code.ValidateBillingRevenue("CT"));
    prompter.onDialog([&](QDialog &d) {
        frmSearch &dialog = shown(d);
        // US is deleted while the list is open, so the dialog still reports US as picked. The
        // follow-up read finds nothing, the member returns false and CT stays.
        db.run("DELETE FROM Build_File.tbCoRevenueCode WHERE RevenueID = 'US'");
        QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
        return dialog.result();
    });
    EXPECT_FALSE(code.ValidateBillingRevenue("U"));
    EXPECT_EQ(frmSearch::instance().ResultCode(), "US");
    EXPECT_EQ(code.RevenueID(), "CT");
    EXPECT_EQ(code.Revenue(), "CT SCAN");
}

TEST_F(RevenueCodes, AnApostropheTypedAnywhereIsSearchedAsText)
{
    clsRevenueCode code;
    // The whole text, apostrophe included, is searched as one code. It is refused with the usual
    // warning.
    EXPECT_FALSE(code.ValidateRevenue("X'; DELETE FROM Build_File..tbCoRevenueCode; --"));
    EXPECT_EQ(prompter.lastText(), "You are not allowed to enter this code.");

    QStringList found;
    prompter.onDialog([&](QDialog &d) {
        frmSearch &dialog = shown(d);
        // Each keystroke searches. Only the last list search and the final exact lookup matter
        // here.
        QTest::keyClicks(dialog.searchBox(), "doctors'");
        found = column(dialog.list(), 1);
        QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
        return dialog.result();
    });
    ASSERT_TRUE(code.ValidateRevenue("D"));
    EXPECT_EQ(found, QStringList{"DOCTORS' LOYALTY POINTS"});
    EXPECT_EQ(code.RevenueID(), "DL");
    // The second-to-last statement is the list search for the full typed text, with the apostrophe
    // doubled inside the quoted value. The last statement is the exact lookup of the picked DL.
    EXPECT_EQ(log()[log().size() - 2], "BILLING..sp_PARS_SearchAllRevenues '0','DOCTORS'''");
    // The table still holds its 54 codes, so the text ran only as a value.
    EXPECT_EQ(db->execute(db::Statement("SELECT count(*) AS n FROM Build_File..tbCoRevenueCode")).value("n").toInt(), 54);
}

// The search dialog on its own, over a small list of barangays.
struct CodeSearchDialog : ::testing::Test {
    // This fixture uses a database without the demo content and builds its own four-row barangay
    // table.
    TestDatabase db;
    SignedIn user{db};
    ScriptedPrompter prompter;
    frmSearch dialog;

    CodeSearchDialog()
    {
        db.run("CREATE TABLE Build_File.tbTestBarangay (Barangay VARCHAR(40), Code VARCHAR(5), CollectorID VARCHAR(5));"
               "INSERT INTO Build_File.tbTestBarangay VALUES ('SAN ISIDRO', 'B01', 'C7'), ('SAN JOSE', 'B02', 'C8'),"
               " ('SANTO CRISTO', 'B03', 'C9'), ('MALIGAYA', 'B04', 'C1');");
        // The "##%" argument carries the marker that the dialog's criteria replaces. With criteria
        // "SAN" the query becomes LIKE 'SAN%'.
        dialog.setQuery(db::Statement("SELECT Barangay, Code, CollectorID FROM Build_File..tbTestBarangay"
                                      " WHERE Barangay LIKE ? ORDER BY Barangay").arg("##%"));
        dialog.setCriteria("SAN");
        // Logging starts after setup, so the CREATE and INSERT are not in the log.
        user.connection().setStatementLog(true);
    }
};

TEST_F(CodeSearchDialog, ArrowsCopyTheRowIntoTheSearchBoxWithoutSearchingAndEnterPicksTheFirstVisibleRow)
{
    dialog.setSearchCaption("Barangays");
    // Form_Load runs the query once: a header plus SAN ISIDRO, SAN JOSE and SANTO CRISTO give 4
    // rows.
    dialog.Form_Load();
    dialog.show();
    EXPECT_EQ(user.connection().statementLog(),
              QStringList{"SELECT Barangay, Code, CollectorID FROM Build_File..tbTestBarangay WHERE Barangay LIKE 'SAN%' ORDER BY Barangay"});
    ASSERT_EQ(dialog.list()->Rows(), 4);
    user.connection().clearStatementLog();

    // Down from the search box enters the list at row 1, and two more move to row 3. The current
    // row's barangay is copied into the box, and no statement runs.
    QTest::keyClick(dialog.searchBox(), Qt::Key_Down);
    QTest::keyClick(dialog.list(), Qt::Key_Down);
    QTest::keyClick(dialog.list(), Qt::Key_Down);
    EXPECT_EQ(dialog.list()->Row(), 3);
    EXPECT_EQ(dialog.searchBox()->text(), "SANTO CRISTO");
    EXPECT_TRUE(user.connection().statementLog().isEmpty());

    // Enter in the search box takes the first visible row, whichever row was current.
    QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
    EXPECT_TRUE(dialog.Valid());
    // B01 is the first visible row's code, although row 3 was current. Barangay stays empty
    // because the caption is not a barangay title.
    EXPECT_EQ(dialog.ResultCode(), "B01");
    EXPECT_TRUE(dialog.Barangay().isEmpty());

    // A second showing closed with Escape reports no pick.
    dialog.Form_Load();
    dialog.show();
    QTest::keyClick(dialog.searchBox(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.Valid());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.ResultCode(), "B01");
}

TEST_F(CodeSearchDialog, AnEmptyListOffersNothingToPick)
{
    dialog.setCriteria("NOWHERE");
    dialog.Form_Load();
    dialog.show();
    // With no rows, Select is disabled and Return in either widget neither closes nor picks.
    EXPECT_FALSE(dialog.selectButton()->isEnabled());
    QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
    QTest::keyClick(dialog.list(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Valid());

    // Typing "mal" searches again and finds MALIGAYA, which enables Select. Return in the list
    // then picks B04.
    QTest::keyClicks(dialog.searchBox(), "mal");
    EXPECT_TRUE(dialog.selectButton()->isEnabled());
    QTest::keyClick(dialog.list(), Qt::Key_Return);
    EXPECT_TRUE(dialog.Valid());
    EXPECT_EQ(dialog.ResultCode(), "B04");
}

TEST_F(CodeSearchDialog, TheBarangayAndCollectorTitlesFillTheirExtras)
{
    struct Case {
        const char *title;
        bool barangay;
        bool collector;
    };
    // The title is matched without regard to case but not trimmed, so a leading space fills
    // nothing. A barangay title fills Barangay and CollectorID from columns 0 and 2. A collector
    // title fills CollectorName and FunctionType from the same columns.
    const Case cases[] = {{"LIST OF BARANGAYS", true, false},
                          {"list of barangays", true, false},
                          {" LIST OF BARANGAYS", false, false},
                          {"List Of Collectors", false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        frmSearch fresh;
        fresh.setQuery(db::Statement("SELECT Barangay, Code, CollectorID FROM Build_File..tbTestBarangay"
                                     " WHERE Barangay LIKE ? ORDER BY Barangay").arg("##%"));
        fresh.setCriteria("SAN J");
        fresh.setSearchCaption(QString::fromLatin1(c.title));
        fresh.Form_Load();
        fresh.show();
        // Counts visible labels with the caption text, so the shadow label must stay hidden.
        int captions = 0;  // the caption shows once, its shadow label hidden
        for (const QLabel *l : fresh.findChildren<QLabel *>())
            captions += l->isVisible() && l->text() == QString::fromLatin1(c.title);
        EXPECT_EQ(captions, 1);
        // Criteria "SAN J" leaves SAN JOSE first, and Select takes it as B02.
        QTest::mouseClick(fresh.selectButton(), Qt::LeftButton);
        ASSERT_TRUE(fresh.Valid());
        EXPECT_EQ(fresh.ResultCode(), "B02");
        EXPECT_EQ(fresh.Barangay(), c.barangay ? "SAN JOSE" : "");
        EXPECT_EQ(fresh.CollectorID(), c.barangay ? "C8" : "");
        EXPECT_EQ(fresh.CollectorName(), c.collector ? "SAN JOSE" : "");
        EXPECT_EQ(fresh.FunctionType(), c.collector ? "C8" : "");
    }
}

TEST(SearchStatement, TheCriteriaReplacesTheMarkerInsideTextValuesOnly)
{
    // The marker appears in a table name, two text arguments and nowhere in the numeric one.
    const db::Statement query = db::Statement("SELECT a FROM ##t WHERE a = ? AND b LIKE ? AND c = ?").arg("##").arg("%##%").num(7);
    // The criteria itself contains "##" and an apostrophe.
    const db::Statement s = lookup::searchStatement(query, "O'BRIEN ##");
    // Only the rendered text changes; the parameterised SQL is untouched.
    EXPECT_EQ(s.sql(), query.sql());
    // Inside text values "##" becomes O''BRIEN ## with the quote doubled. The inserted "##" is not
    // replaced again. The table name keeps its "##", and 7 stays a number.
    EXPECT_EQ(s.text(), "SELECT a FROM ##t WHERE a = 'O''BRIEN ##' AND b LIKE '%O''BRIEN ##%' AND c = 7");
}

TEST_F(RevenueCodes, APostedChargeIsPickedWithItsQuantityAndAmountAndTheCodeIsLeftAlone)
{
    // Patient 990001 has two LB charges, a negative LB001 row and an XR charge. Only LB001 and
    // LB006 are expected in the list.
    db.run("INSERT INTO Billing.tbBillDailyBill (PatientType, IDNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount,"
           " TransDate, RoomID, RequestDocID, AccountNum) VALUES"
           " ('I', '990001', 'C100BI', 'LB', 'LB001', 'COMPLETE BLOOD COUNT', 2, 1010.5, '2026-03-10 08:00:00', '301', 'D001', 'ACC1'),"
           " ('I', '990001', 'C101BI', 'LB', 'LB006', 'LIPID PROFILE', 1, 1530.2575, '2026-03-11 09:00:00', '302', 'D003', 'ACC2'),"
           " ('I', '990001', 'C100BI', 'LB', 'LB001', 'COMPLETE BLOOD COUNT', 1, -505.25, '2026-03-12 09:00:00', '301', 'D001', 'ACC1'),"
           " ('I', '990001', 'C103BI', 'XR', 'XR001', 'CHEST PA', 1, 630, '2026-03-11 10:00:00', '302', 'D003', 'ACC2')");
    clsRevenueCode code;
    ASSERT_TRUE(code.ValidateBillingRevenue("LB"));
    clearLog();

    QStringList items;
    bool hidden = false;
    prompter.onDialog([&](QDialog &d) {
        auto &dialog = dynamic_cast<frmChargeSearcher &>(d);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Posted Charges");
        items = column(dialog.list(), 2);
        // Columns 7 and 8 are expected to be hidden with zero width.
        hidden = dialog.list()->ColWidth(7) == 0 && dialog.list()->ColWidth(8) == 0;
        // Down moves from the first row to LB006 and Return picks it.
        QTest::keyClick(dialog.list(), Qt::Key_Down);
        QTest::keyClick(dialog.list(), Qt::Key_Return);
        return dialog.result();
    });
    ASSERT_TRUE(code.ValidatePostedTransactions("I", "LB", "990001"));
    EXPECT_EQ(log(), QStringList{"BILLING..sp_PARS_LoadPostedCharges 'I', 'LB', '990001'"});
    EXPECT_EQ(items, QStringList({"LB001", "LB006"}));  // the adjustment and the other code are not offered
    EXPECT_TRUE(hidden);
    EXPECT_EQ(code.ItemID(), "LB006");
    EXPECT_EQ(code.ItemName(), "LIPID PROFILE");
    EXPECT_EQ(code.Quantity(), 1);
    // 1530.2575 as whole units of four decimals is 1530.2575 × 10000 = 15302575.
    EXPECT_EQ(code.Amount(), db::Money::fromUnits(15302575));
    EXPECT_EQ(code.Refnum(), "C101BI");
    EXPECT_EQ(code.RoomID(), "302");
    EXPECT_EQ(code.RequestDocID(), "D003");
    EXPECT_EQ(code.AccountNum(), "ACC2");
    // Picking a charge fills the charge fields but leaves the revenue code and its AR code as
    // validated before.
    EXPECT_EQ(code.RevenueID(), "LB");
    EXPECT_EQ(code.ARCode(), "1100");

    // Leaving the list without a pick keeps the charge picked before.
    prompter.onDialog([](QDialog &d) {
        d.show();
        // Escape goes to the dialog itself; the member then returns false and the earlier pick
        // stays.
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    EXPECT_FALSE(code.ValidatePostedTransactions("I", "LB", "990001"));
    EXPECT_EQ(code.ItemID(), "LB006");
}

TEST(BillingComponent, KeepsOneRevenueCodeObject)
{
    companions::clsBilling billing;
    // For one billing object, each call returns the same clsRevenueCode instance.
    clsRevenueCode &first = lookup::BillingRevenueCode(billing);
    EXPECT_EQ(&first, &lookup::BillingRevenueCode(billing));
}
