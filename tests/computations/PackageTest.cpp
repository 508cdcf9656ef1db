/*
 * Drives the package-deal window frmPackageEntry and its pass-phrase prompt frmPassword against
 * the PackageDeal fixture. The window opens modeless and is fetched back through core::openWindow.
 * A search types a code and presses Return, filling grdDetails with the package's items,
 * grdPackage with the stay's charges the package covers and MSHFlexGrid1 with the other charges.
 * Command2 saves by sending a fixed order of Billing procedures, which savedCalls reads from the
 * statement log. The edit lock core::g().PackageEditUnlocked and the pick-list select flag are
 * shared by window, prompt and tests, so the fixture resets both.
 */
#include "ComputationsFixture.h"

#include "computations/package/frmPackageEntry.h"
#include "core/Globals.h"
#include "grid/FlexGrid.h"
#include "lookup/frmHelpSearch.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/Clerk.h"

#include <QApplication>
#include <QLabel>

#include <functional>

using computations::frmPackageEntry;
using computations::frmPassword;
using computations_test::ComputationsFixture;

namespace {

// The texts of one column below the fixed rows, in row order; empty when the grid has only its
// header.
QStringList column(const ui::FlexGrid *grid, int col)
{
    QStringList out;
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
        out << grid->TextMatrix(r, col);
    return out;
}

// cellRect is in the grid's own coordinates. Shifting it by the viewport's offset inside the grid
// gives the point that QTest mouse events on the viewport need.
QPoint cellCentre(ui::FlexGrid *grid, int row, int col)
{
    return grid->cellRect(row, col).translated(-grid->viewport()->geometry().topLeft()).center();
}

// A package of five items priced 1,000 (two for the same blood count, two of one generic group, an
// X-ray nobody had), a package for women only, and an admission whose charges cover part of it.
struct PackageDeal : ComputationsFixture {
    // TPK1 has five items at a package price of 1,000, and its two cefuroxime lines share group
    // CEFU. The stay is charged LB001 300 on C10, PH002 100 on C11 and MS003 50 on C12. LB001 and
    // PH002, which the window lists under group CEFU, fall in the package; MS003 stays outside it.
    PackageDeal()
    {
        run("INSERT INTO Build_File..tbCoAdmPackage (PackageID, Package, Gender, TotalGross, Active) VALUES "
            "('TPK1', 'TEST PACKAGE', '', 1000, 1), ('TPKF', 'FEMALE PACKAGE', 'F', 500, 1)");
        run("INSERT INTO Build_File..tbCoAdmPackage_Items (PackageID, ItemNo, RevenueID, ItemID, Description, Quantity, Amount, "
            "TotalGross, GroupCode) VALUES "
            "('TPK1', 1, 'LB', 'LB001', 'COMPLETE BLOOD COUNT', 1, 300, 1000, ''),"
            "('TPK1', 2, 'LB', 'LB001', 'CBC REPEAT', 1, 300, 1000, ''),"
            "('TPK1', 3, 'PH', 'PH099', 'CEFUROXIME ANY BRAND', 2, 150, 1000, 'CEFU'),"
            "('TPK1', 4, 'PH', 'PH098', 'CEFUROXIME O''NEIL', 1, 150, 1000, 'CEFU'),"
            "('TPK1', 5, 'XR', 'XR001', 'CHEST PA', 1, 200, 1000, ''),"
            "('TPKF', 1, 'DR', 'DR001', 'DELIVERY ROOM USE', 1, 500, 500, '')");
        run("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum) VALUES ('990200', 'H200', '2026-03-10 07:00:00', '301', 'ACCT9')");
        charge("990200", "C10", "LB", "LB001", 300, "2026-03-10 08:30:00");
        charge("990200", "C11", "PH", "PH002", 100, "2026-03-10 09:00:00");
        charge("990200", "C12", "MS", "MS003", 50, "2026-03-11 10:00:00");
        // Both pieces of shared state are reset: no earlier pick list ended with a pick, and
        // editing amounts starts locked.
        lookup::frmHelpSearch::instance().setSelectOk(false);
        core::g().PackageEditUnlocked = false;
    }
    ~PackageDeal() override
    {
        // Deleting the one open window makes the next open build a fresh one.
        if (QWidget *w = core::openWindow("frmPackageEntry"))
            delete w;
    }
    void charge(const char *idNum, const char *ref, const char *revenue, const char *item, int amount, const char *when)
    {
        // Patient type is O when the IDNum ends in B, else I. The slip's TransDate is then
        // rewritten so the dates in saved calls are fixed. The update matches on RefNum alone, so
        // slip numbers must stay unique across stays.
        db().execute(db::Statement("Billing..sp_PARS_SaveCharges ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?")
                         .arg(QString::fromLatin1(idNum).endsWith('B') ? "O" : "I").arg(idNum).arg("H200").arg(ref).arg(revenue).arg(item).arg("1")
                         .arg(QString::number(amount)).arg("E1002").arg("301").arg("D"));
        run(QStringLiteral("UPDATE tbBillDailyBill SET TransDate = '%1' WHERE RefNum = '%2'").arg(QLatin1String(when), QLatin1String(ref)));
    }
    frmPackageEntry &open(const QString &idNum = "990200", const QString &gender = "M")
    {
        // Modeless, so openDialog returns at once. A second call reuses the open instance, as
        // NewPropertiesOnTheOpenWindowReloadNothing checks.
        core::openDialog("frmPackageEntry",
                         {{"IDNum", idNum}, {"Gender", gender}, {"Room", "301"}, {"HospNum", "H200"}, {"AccountNum", "ACCT9"}},
                         core::OpenMode::Modeless);
        auto *w = qobject_cast<frmPackageEntry *>(core::openWindow("frmPackageEntry"));
        EXPECT_NE(w, nullptr);
        return *w;
    }
    void search(frmPackageEntry &w, const QString &code)
    {
        child<QLineEdit>(&w, "txtPackageCode")->setText(code);
        QTest::keyClick(child<QLineEdit>(&w, "txtPackageCode"), Qt::Key_Return);
    }
    static QString label(frmPackageEntry &w, const char *name) { return child<QLabel>(&w, name)->text(); }
    static QColor back(ui::FlexGrid *g, int row) { return g->CellBackColor(row, 1); }
    // Only the Billing stored procedures a save sends, in order. Lookups for the package, the
    // package list and the stay's accounts are left out, as is anything not beginning with
    // BILLING..sp in any case.
    QStringList savedCalls()
    {
        QStringList out;
        for (const QString &s : db().statementLog())
            if (s.startsWith("BILLING..sp", Qt::CaseInsensitive) && !s.contains("SearchPackage") && !s.contains("MyPackage")
                && !s.contains("LoadStayAccounts"))
                out << s;
        return out;
    }
};

// The row backgrounds the window sets, as the tests read them from column 1.
const QColor kGreen(207, 243, 218), kCyan(0, 255, 255), kLightRed(255, 128, 128);

} // namespace

TEST_F(PackageDeal, AnExactCodeLoadsThePackageAndItsCoveredCharges)
{
    frmPackageEntry &w = open();
    EXPECT_EQ(w.windowTitle(), " All ");
    EXPECT_TRUE(w.IsInPatient());
    EXPECT_TRUE(column(w.grdDetails(), 1).value(0).isEmpty()) << "nothing is searched at opening";
    // The code is trimmed and upper-cased to TPK1. Being exact, it loads without a pick list.
    search(w, " tpk1 ");
    EXPECT_TRUE(prompter.dialogs.isEmpty()) << "an exact code opens no list";
    EXPECT_EQ(text(&w, "txtPackageCode"), "TPK1");
    EXPECT_EQ(text(&w, "txtPackageName"), "TEST PACKAGE");
    EXPECT_EQ(column(w.grdDetails(), 3),
              QStringList({"COMPLETE BLOOD COUNT", "CBC REPEAT", "CEFUROXIME ANY BRAND", "CEFUROXIME O'NEIL", "CHEST PA"}));
    EXPECT_EQ(column(w.grdDetails(), 4).value(0), "300.00");
    EXPECT_TRUE(w.grdDetails()->FormatString().startsWith("    |RevID | Code"));
    EXPECT_EQ(column(w.grdPackage(), 2), QStringList({"LB001", "PH002"}));
    EXPECT_EQ(column(w.grdPackage(), 9), QStringList({"", "CEFU"}));

    // Only the first item of the blood count is marked; the group marks both cefuroxime items.
    EXPECT_EQ(column(w.grdDetails(), 0), QStringList({"*", "", "*", "*", ""}));
    EXPECT_EQ(back(w.grdDetails(), 1), kGreen);
    EXPECT_TRUE(w.grdDetails()->CellFontBold(1, 3));
    EXPECT_NE(back(w.grdDetails(), 2), kGreen);
    EXPECT_EQ(back(w.grdDetails(), 3), kCyan) << "no pick list ended with a selection: no group green";
    EXPECT_EQ(back(w.grdDetails(), 4), kCyan);
    EXPECT_EQ(back(w.grdPackage(), 2), kLightRed);

    // 300 on C10 plus 100 on C11.
    EXPECT_EQ(label(w, "lblActualPackage"), "400.00");
    EXPECT_EQ(label(w, "lblPackageDeal"), "1000.00");
    EXPECT_EQ(text(&w, "txtActual"), "1,000.00");
    EXPECT_EQ(text(&w, "txtCharged"), "400.00");
    // CBC REPEAT 300 plus CHEST PA 200, the items no charge covers; the cefuroxime items count as
    // covered through PH002's group.
    EXPECT_EQ(text(&w, "txtNotCharged"), "500.00");
    EXPECT_EQ(text(&w, "txtDiscount"), "100.00") << "the income that brings 400.00 charged and 500.00 not charged to 1,000.00";
    EXPECT_EQ(label(w, "LblPackage"), "Package Deal Income");
    // The 1,000 package price less the 400 actually charged.
    EXPECT_EQ(label(w, "LblPackageDiff"), "PK P600.00");

    // Breakdown shows and hides its panel.
    QWidget *panel = child<QWidget>(&w, "picBreakdown");
    click(&w, "cmdBreakdown");
    EXPECT_TRUE(panel->isVisible());
    click(&w, "cmdBreakdown");
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(PackageDeal, AnEarlierPickAnywhereAddsTheGroupGreenAndTheDealShowsItsDiscount)
{
    frmPackageEntry &w = open();
    lookup::frmHelpSearch::instance().setSelectOk(true);  // the last pick list of the program ended with a pick
    // A price of 400 equals what is charged, so the difference is 0.00.
    run("UPDATE Build_File..tbCoAdmPackage_Items SET TotalGross = 400 WHERE PackageID = 'TPK1'");
    search(w, "TPK1");
    EXPECT_EQ(back(w.grdDetails(), 3), kGreen) << "the first item of the group";
    EXPECT_EQ(back(w.grdDetails(), 4), kCyan);
    EXPECT_EQ(label(w, "LblPackage"), "Package Deal Income");
    EXPECT_EQ(label(w, "LblPackageDiff"), "PK P0.00");

    // At 350.50, below the 400 charged, the label turns to a discount of 400 − 350.50 = 49.50.
    run("UPDATE Build_File..tbCoAdmPackage_Items SET TotalGross = 350.5 WHERE PackageID = 'TPK1'");
    search(w, "TPK1");
    EXPECT_EQ(label(w, "LblPackage"), "Package Deal Discount");
    EXPECT_EQ(label(w, "LblPackageDiff"), "PO P49.50");
}

TEST_F(PackageDeal, ACancelledListKeepsTheTypedCodeAndTheOldList)
{
    frmPackageEntry &w = open();
    search(w, "TPK1");
    // A women's package is not found for a man: the list opens, without it, and is cancelled.
    QStringList listed;
    prompter.onDialog([&](QDialog &d) {
        auto &list = dynamic_cast<lookup::frmHelpSearch &>(d);
        list.show();
        EXPECT_EQ(list.GetCaption(), "List Of Packages ");
        listed = column(list.list(), 1);
        QTest::keyClick(&list, Qt::Key_Escape);
        return list.result();
    });
    search(w, "TPKF");
    EXPECT_FALSE(listed.contains("TPKF"));
    EXPECT_TRUE(listed.contains("TPK1"));
    EXPECT_EQ(text(&w, "txtPackageCode"), "TPKF");
    EXPECT_EQ(text(&w, "txtPackageName"), "TEST PACKAGE");
    EXPECT_EQ(column(w.grdDetails(), 3).value(0), "COMPLETE BLOOD COUNT") << "the old Package List stays";
    // The search call carries the typed code and the window's gender M, which is why the women's
    // package is left out of the list.
    EXPECT_EQ(sent("Build_file.dbo.Help_SearchAdmPackage '1'").last(), "Build_file.dbo.Help_SearchAdmPackage '1', 'TPKF','M'");
    EXPECT_EQ(back(w.grdDetails(), 3), kCyan) << "a cancelled list brings no group green";

    // For a woman it is found at once.
    w.setGender("F");
    search(w, "TPKF");
    EXPECT_EQ(text(&w, "txtPackageName"), "FEMALE PACKAGE");
}

TEST_F(PackageDeal, NewPropertiesOnTheOpenWindowReloadNothing)
{
    frmPackageEntry &w = open();
    search(w, "TPK1");
    // Opening again with another stay and gender returns the same window with the new IDNum. The B
    // suffix makes it an out-patient, yet the grids keep the first stay's charges.
    frmPackageEntry &again = open("990300B", "F");
    EXPECT_EQ(&again, &w) << "one instance";
    EXPECT_EQ(w.IDNum(), "990300B");
    EXPECT_FALSE(w.IsInPatient());
    EXPECT_EQ(column(w.grdPackage(), 2), QStringList({"LB001", "PH002"}));
}

TEST_F(PackageDeal, LoadAllTakesOutOneOtherChargePerActualLine)
{
    // LB001 is now charged twice, so grdPackage holds three lines.
    charge("990200", "C13", "LB", "LB001", 300, "2026-03-10 08:30:00");  // the same test charged twice
    frmPackageEntry &w = open();
    search(w, "TPK1");
    ASSERT_EQ(column(w.grdPackage(), 3).size(), 3);
    // One of the two blood counts goes back among the other charges.
    w.grdPackage()->setRowCol(2, 1);
    QTest::mouseDClick(w.grdPackage()->viewport(), Qt::LeftButton, {}, cellCentre(w.grdPackage(), 2, 1));
    EXPECT_EQ(column(w.grdPackage(), 2), QStringList({"LB001", "PH002"}));
    click(&w, "Command1");
    // Of the four charges, one per actual line (LB001, PH002) is taken out, leaving the second
    // LB001 and MS003.
    EXPECT_EQ(column(w.MSHFlexGrid1(), 2), QStringList({"LB001", "MS003"}));
    EXPECT_EQ(column(w.MSHFlexGrid1(), 4), QStringList({"300.00", "50.00"}));
}

TEST_F(PackageDeal, MovesBetweenTheTwoChargeLists)
{
    frmPackageEntry &w = open();
    // Replaces a grid's body with a header plus one row per name: ten columns, the name in column
    // 1, 10.00 in column 4 and the rest blank.
    auto fill = [](ui::FlexGrid *grid, const QStringList &rows) {
        grid->setRows(1 + int(rows.size()));
        grid->setCols(10);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 10; ++c)
                grid->setTextMatrix(r + 1, c, c == 1 ? rows[r] : c == 4 ? QStringLiteral("10.00") : QString());
    };
    // Each case starts from fresh grid contents and the given PlaceholderFilled, double-clicks
    // column 1 of sourceRow in the source grid, then checks both column-1 lists and the flag. An
    // empty string is a row left in place but emptied.
    struct Case {
        bool drop;  // from the Actual Package, else back from Other Charges
        bool placeholderFilled;
        int sourceRow;
        QStringList actual, others, actualAfter, othersAfter;
        bool placeholderAfter;
    };
    const QStringList a2{"A1", "A2"}, a1{"A1"}, o2{"O1", "O2"}, o1{"O1"};
    // In case 3, with the flag set, dropping A1 from A1, A2 removes its row and appends A1 after
    // O1. In case 1, with the flag clear, A1's row is emptied and A1 takes the place of the single
    // other row.
    const Case cases[] = {
        {true, false, 1, a2, o1, {"", "A2"}, {"A1"}, true},
        {true, false, 2, a2, o1, {"A1"}, {"A2"}, true},
        {true, true, 1, a2, o1, {"A2"}, {"O1", "A1"}, true},
        {true, true, 2, a2, o1, {"A1"}, {"O1", "A2"}, true},
        {true, false, 1, a2, o2, {"A2"}, {"O1", "O2", "A1"}, false},
        {true, true, 2, a2, o2, {"A1"}, {"O1", "O2", "A2"}, true},
        {true, true, 1, a1, o2, {""}, {"O1", "O2", "A1"}, true},  // the only line: its row stays, emptied
        {false, false, 1, a1, o2, {"O1"}, {"O2"}, true},
        {false, false, 2, a1, o2, {"O2"}, {"O1"}, true},
        {false, true, 1, a1, o2, {"A1", "O1"}, {"", "O2"}, false},
        {false, true, 2, a1, o2, {"A1", "O2"}, {"O1"}, true},
        {false, false, 1, a2, o2, {"A1", "A2", "O1"}, {"", "O2"}, false},
        {false, true, 2, a2, o2, {"A1", "A2", "O2"}, {"O1"}, true},
        {false, false, 1, a2, o1, {"A1", "A2", "O1"}, {""}, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << ++n);
        fill(w.grdPackage(), c.actual);
        fill(w.MSHFlexGrid1(), c.others);
        w.PlaceholderFilled = c.placeholderFilled;
        ui::FlexGrid *source = c.drop ? w.grdPackage() : w.MSHFlexGrid1();
        source->setRowCol(c.sourceRow, 1);
        QTest::mouseDClick(source->viewport(), Qt::LeftButton, {}, cellCentre(source, c.sourceRow, 1));
        EXPECT_EQ(column(w.grdPackage(), 1), c.actualAfter);
        EXPECT_EQ(column(w.MSHFlexGrid1(), 1), c.othersAfter);
        EXPECT_EQ(w.PlaceholderFilled, c.placeholderAfter);
        // Each non-empty row counts 10.00. Case 3 leaves one actual line and two others, so the
        // labels read "10.00" and "20"; Label3 shows no decimals.
        const int actualLines = int(std::count_if(c.actualAfter.begin(), c.actualAfter.end(), [](const QString &s) { return !s.isEmpty(); }));
        const int otherLines = int(std::count_if(c.othersAfter.begin(), c.othersAfter.end(), [](const QString &s) { return !s.isEmpty(); }));
        EXPECT_EQ(label(w, "lblActualPackage"), QStringLiteral("%1.00").arg(actualLines * 10));
        EXPECT_EQ(label(w, "Label3"), QString::number(otherLines * 10));
    }
}

TEST_F(PackageDeal, TheRightButtonClearsTheColourAndReferenceAndTheEditorWaitsForTheUnlock)
{
    frmPackageEntry &w = open();
    search(w, "TPK1");
    ui::FlexGrid *actual = w.grdPackage();
    actual->setRowCol(2, 2);
    // The current row is 2, but the press lands on row 1. Only the current row loses its colour
    // and has its reference in column 6 set to "0".
    QTest::mousePress(actual->viewport(), Qt::RightButton, {}, cellCentre(actual, 1, 2));
    EXPECT_EQ(back(actual, 2), QColor(Qt::white));
    EXPECT_TRUE(actual->CellFontBold(2, 1)) << "bold text stays";
    EXPECT_EQ(actual->TextMatrix(2, 6), "0");
    EXPECT_EQ(actual->TextMatrix(1, 6), "C10") << "the current row only";

    // Locked: a click on an amount opens nothing and keys in the editor change nothing.
    QTest::mouseClick(actual->viewport(), Qt::LeftButton, {}, cellCentre(actual, 1, 4));
    EXPECT_FALSE(w.txtEntry()->isVisible());
    w.txtEntry()->setText("999");
    QTest::keyClick(w.txtEntry(), Qt::Key_Return);
    EXPECT_EQ(actual->TextMatrix(1, 4), "300.00");

    // Once the shared flag is set, the same click opens the editor on the cell.
    core::g().PackageEditUnlocked = true;
    QTest::mouseClick(actual->viewport(), Qt::LeftButton, {}, cellCentre(actual, 1, 4));
    ASSERT_TRUE(w.txtEntry()->isVisible());
    EXPECT_EQ(w.txtEntry()->text(), "300.00");
    w.txtEntry()->setText("250");
    QTest::keyClick(w.txtEntry(), Qt::Key_Return);
    // Return writes the text as typed, without formatting it.
    EXPECT_EQ(actual->TextMatrix(1, 4), "250");
    QTest::keyClick(w.txtEntry(), Qt::Key_Down);
    EXPECT_EQ(actual->Row(), 2);
    EXPECT_EQ(w.txtEntry()->text(), "100.00");
    QTest::keyClick(w.txtEntry(), Qt::Key_Down);
    EXPECT_EQ(actual->Row(), 2) << "no row below the last";
    QTest::keyClick(w.txtEntry(), Qt::Key_Up);
    EXPECT_EQ(actual->Row(), 1);
    // The 250 edited on C10 plus 100 on C11.
    EXPECT_EQ(label(w, "lblActualPackage"), "350.00") << "the current cell moved: the total follows the edit";
}

TEST_F(PackageDeal, SaveReversesTheOldDealAndWritesTheNewOneInOrder)
{
    frmPackageEntry &w = open();
    search(w, "TPK1");
    // Cleared after the search, so savedCalls holds only what Command2 sends.
    db().clearStatementLog();
    QPointer<frmPackageEntry> window(&w);
    click(&w, "Command2");
    EXPECT_EQ(prompter.lastText(), "Data successfully saved!");
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Information);
    // The window is deleted later. Posting DeferredDelete lets the QPointer see it gone; a hidden
    // window passes too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull() || !window->isVisible()) << "the window closes";
    // Slip C1800BI takes its number from the charge-slip counter. %1 takes the revenue code (PK or
    // EP) and %2 the amount.
    const QString charge = "BILLING..sp_PARS_SaveCharges  'I', '990200' ,  'H200', 'C1800BI', '%1' ,  '', '1', '%2',  'E1001', "
                           "'301',  'D', '','', 'ACCT9', 'PK', 'TPK1'";
    // The order is: reverse the stay's earlier deal; clear and rewrite the unused items; clear and
    // rewrite the used items and two summary lines (400 charged, 600 up to the 1,000 price); post
    // PK 500.00 and EP 100.00, which make up that 600; and finally record the package on the bill.
    EXPECT_EQ(savedCalls(), QStringList({
                                "BILLING..spPre_SavePDeal_Reverse '990200', 'E1001'",
                                "BILLING..spPre_ClearPackageUnused '990200'",
                                "BILLING..spPre_SavePackageUnused '990200', 'LB', 'LB001', 'CBC REPEAT', '300.00', '1', 'TPK1' ",
                                "BILLING..spPre_SavePackageUnused '990200', 'XR', 'XR001', 'CHEST PA', '200.00', '1', 'TPK1' ",
                                "BILLING..spPre_ClearPackage '990200'",
                                "BILLING..spPre_SavePackage '990200', 'LB', 'LB001', 'COMPLETE BLOOD COUNT', '300.00', '1', "
                                "'TPK1', 'C10', '', '03/10/2026 08:30:00'",
                                "BILLING..spPre_SavePackage '990200', 'PH', 'PH002', 'CEFUROXIME 750MG VIAL', '100.00', '1', "
                                "'TPK1', 'C11', '', '03/10/2026 09:00:00'",
                                "BILLING..spPre_SavePackage '990200', '', '', 'TEST PACKAGE', '400.00', '', 'TPK1', '', '', ''",
                                "BILLING..spPre_SavePackage '990200', '', '', 'TEST PACKAGE', '600.00', '', 'TPK1', '', '', ''",
                                charge.arg("PK", "500.00"),
                                charge.arg("EP", "100.00"),
                                "BILLING..sp_Bill_SavePackage 'TPK1','990200'",
                            }));
    EXPECT_EQ(query("SELECT PackageID FROM Patient_Data..tbPatient2 WHERE IDNum = '990200'").text("PackageID"), "TPK1");
    const db::Recordset rows = query("SELECT RowKind, COUNT(*) AS n, SUM(ActualAmount) AS actual FROM tbPackage_Transaction "
                                     "WHERE IDNum = '990200' GROUP BY RowKind ORDER BY RowKind");
    QStringList kinds;
    for (db::Recordset r = rows; !r.eof(); r.moveNext())
        kinds << r.text("RowKind") + QString::number(r.value("n").toInt()) + " " + r.money("actual").toPlainString();
    // Each row kind is read as kind, count and sum of ActualAmount. That gives two used lines
    // worth 400, two summary lines worth 400 + 600 and two unused lines at 0.
    EXPECT_EQ(kinds, QStringList({"A2 400", "S2 1000", "U2 0"}));

    // Saved again, the first deal's lines are reversed and each clearing removes only its own rows.
    frmPackageEntry &second = open();
    search(second, "TPK1");
    click(&second, "Command2");
    const db::Recordset ledger = query("SELECT RevenueID, SUM(Amount) AS total, COUNT(*) AS n FROM tbBillDailyBill "
                                       "WHERE IDNum = '990200' AND PackageMarker = 'PK' GROUP BY RevenueID ORDER BY RevenueID");
    QStringList lines;
    for (db::Recordset r = ledger; !r.eof(); r.moveNext())
        lines << r.text("RevenueID") + " " + r.money("total").toPlainString() + " x" + QString::number(r.value("n").toInt());
    // Each revenue has its first line, the reversal and the new line: 100 − 100 + 100 and 500 −
    // 500 + 500.
    EXPECT_EQ(lines, QStringList({"EP 100 x3", "PK 500 x3"}));
    // Still six rows: the second save cleared the first save's rows before writing its own.
    EXPECT_EQ(query("SELECT COUNT(*) AS n FROM tbPackage_Transaction WHERE IDNum = '990200'").value("n").toInt(), 6);
}

TEST_F(PackageDeal, SavedDealBringsTheBillToThePackagePrice)
{
    // The package's items: 400.00 charged (LB001 on C10, PH002 on C11) and 500.00 not charged; a
    // price above and one below what the items are worth.
    for (const char *price : {"1000", "350.5", "900.01"}) {
        SCOPED_TRACE(price);
        run(QStringLiteral("UPDATE Build_File..tbCoAdmPackage_Items SET TotalGross = %1 WHERE PackageID = 'TPK1'").arg(QLatin1String(price)));
        frmPackageEntry &w = open();
        search(w, "TPK1");
        click(&w, "Command2");
        ASSERT_EQ(prompter.lastText(), "Data successfully saved!");
        const db::Money counted = query("SELECT SUM(Amount) AS total FROM tbBillDailyBill WHERE IDNum = '990200' AND PackageMarker = '' "
                                        "AND RefNum IN ('C10', 'C11') AND ItemID IN ('LB001', 'PH002')").money("total");
        const db::Money deal = query("SELECT SUM(Amount) AS total FROM tbBillDailyBill WHERE IDNum = '990200' AND PackageMarker = 'PK'")
                                   .money("total");
        EXPECT_EQ(counted, db::Money::fromInt(400));
        // The deal lines make up the difference to the price: 1,000 − 400 = 600, 350.50 − 400 =
        // −49.50 and 900.01 − 400 = 500.01.
        EXPECT_EQ(counted + deal, db::Money::parse(QLatin1String(price)).value());
    }
}

TEST_F(PackageDeal, PerItemLinesOutPatientReversalClientNumberAndDates)
{
    core::g().isChargeUnusedPackageItems = true;
    core::g().ClientName = "JOR";
    charge("990300B", "C20", "LB", "LB001", 300, "2026-03-12 14:05:09");
    frmPackageEntry &w = open("990300B");
    search(w, "TPK1");
    // A long text goes in column 8 of the first actual row; the saved call carries only its first
    // 23 characters.
    w.grdPackage()->setTextMatrix(1, 8, "not a date but a long text of thirty");
    db().clearStatementLog();
    click(&w, "Command2");
    const QStringList calls = savedCalls();
    ASSERT_FALSE(calls.isEmpty());
    // An out-patient stay is reversed through its own procedure.
    EXPECT_EQ(calls[0], "BILLING..spPre_SavePDealOut_Reverse '990300B', 'E1001'");
    const QStringList charges = calls.filter("sp_PARS_SaveCharges");
    // One line per unused item (the visit had no cefuroxime), no "PK" total, and the "EP" line.
    ASSERT_EQ(charges.size(), 5) << charges.join("\n").toStdString();
    EXPECT_TRUE(charges[0].startsWith("BILLING..sp_PARS_SaveCharges  'O', '990300B' ,  'H200', 'PK1800', 'LB' ,  'LB001', '1', '300.00'"))
        << charges[0].toStdString();
    EXPECT_TRUE(charges[1].contains("'PH' ,  'PH099', '2', '150.00'"));
    EXPECT_TRUE(charges[3].contains("'XR' ,  'XR001', '1', '200.00'"));
    EXPECT_TRUE(charges[4].contains("'EP' ,  '', '1',"));
    EXPECT_TRUE(calls.filter("'LB', 'LB001', 'COMPLETE BLOOD COUNT'").value(0).endsWith("'not a date but a long t'"));
    // The quote in the description survives the save.
    EXPECT_EQ(query("SELECT Description FROM tbPackage_Transaction WHERE IDNum = '990300B' AND ItemID = 'PH098'").text("Description"),
              "CEFUROXIME O'NEIL");
    EXPECT_EQ(query("SELECT COUNT(*) AS n FROM tbBillDailyBill WHERE IDNum = '990300B' AND PatientType = 'O' AND RevenueID = 'XR'")
                  .value("n").toInt(), 1);
}

// The window was opened on an open bill; another station closed it before the save.
TEST_F(PackageDeal, ABillClosedAtAnotherStationTakesNoPackage)
{
    frmPackageEntry &w = open();
    search(w, "TPK1");
    // A second connection on the same session folder closes the bill after the window has loaded
    // it.
    db::Connection other(db::EmbeddedBackend::open(session.folder(), {}));
    other.execute(db::Statement("UPDATE Patient_Data..tbPatient SET BillingDate = GetDate() WHERE IDNum = '990200'"));
    click(&w, "Command2");
    EXPECT_EQ(prompter.lastText(), "The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions.");
    EXPECT_EQ(prompter.messages.last().title, "Notification");
    EXPECT_EQ(query("SELECT COUNT(*) AS n FROM tbBillDailyBill WHERE IDNum = '990200' AND PackageMarker = 'PK'").value("n").toInt(), 0);
}

TEST_F(PackageDeal, AFailingLineLeavesTheEarlierDealWhole)
{
    frmPackageEntry &w = open();
    search(w, "TPK1");
    click(&w, "Command2");
    auto snapshot = [&] {
        QStringList out;
        for (db::Recordset r = query("SELECT RevenueID, Amount FROM tbBillDailyBill WHERE IDNum = '990200' ORDER BY TransID");
             !r.eof(); r.moveNext())
            out << r.text("RevenueID") + " " + r.money("Amount").toPlainString();
        for (db::Recordset r = query("SELECT RowKind, Description FROM tbPackage_Transaction WHERE IDNum = '990200' ORDER BY LineID");
             !r.eof(); r.moveNext())
            out << r.text("RowKind") + " " + r.text("Description");
        return out;
    };
    const QStringList before = snapshot();
    // From now on any EP insert aborts, so the second save fails at its last charge line.
    runNative("CREATE TRIGGER Billing.refuseEP BEFORE INSERT ON tbBillDailyBill WHEN NEW.RevenueID = 'EP' "
              "BEGIN SELECT RAISE(ABORT, 'EP refused'); END");
    frmPackageEntry &again = open();
    search(again, "TPK1");
    click(&again, "Command2");
    EXPECT_TRUE(prompter.lastText().contains("EP refused")) << prompter.lastText().toStdString();
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(again.isVisible()) << "the window stays open";
    // The reversal of the first deal and the clearings are undone with the failure, so ledger and
    // package rows match the snapshot.
    EXPECT_EQ(snapshot(), before);
}

// A refused save takes no charge-slip number: the counter stays where it was and the next save
// takes the next number.
TEST_F(PackageDeal, ARefusedSaveTakesNoSlipNumber)
{
    // The counter's last number; a save that succeeds takes the next one.
    const auto counter = [&] { return query("SELECT LastChargeSlipNumber FROM Billing..tbBillChargeSlip").value(0).toLongLong(); };
    const struct {
        const char *refusal;
        std::function<void()> meanwhile, undo;
    } cases[] = {
        {"the bill closed at another station",
         [&] {
             db::Connection other(db::EmbeddedBackend::open(session.folder(), {}));
             other.execute(db::Statement("UPDATE Patient_Data..tbPatient SET BillingDate = GetDate() WHERE IDNum = '990200'"));
         },
         [&] { run("UPDATE Patient_Data..tbPatient SET BillingDate = NULL WHERE IDNum = '990200'"); }},
        {"the disk full as the lines are written",
         [&] {
             runNative("CREATE TRIGGER Billing.diskFull BEFORE INSERT ON tbBillDailyBill "
                       "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
         },
         [&] { runNative("DROP TRIGGER Billing.diskFull"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal);
        const qint64 before = counter();
        frmPackageEntry &w = open();
        search(w, "TPK1");
        // Runs between the search and the save; undo removes the cause before the retry on the
        // same window.
        c.meanwhile();
        click(&w, "Command2");
        EXPECT_NE(prompter.lastText(), "Data successfully saved!");
        // Whatever the reason for the refusal, the counter has not moved.
        EXPECT_EQ(counter(), before);
        c.undo();
        click(&w, "Command2");
        ASSERT_EQ(prompter.lastText(), "Data successfully saved!");
        EXPECT_EQ(counter(), before + 1);
        // The retry posts its PK and EP lines on slip C(before + 1)BI.
        EXPECT_EQ(query("SELECT COUNT(*) AS n FROM tbBillDailyBill WHERE IDNum = '990200' AND RefNum = '" + QString("C%1BI").arg(before + 1) + "'")
                      .value("n").toInt(), 2);
    }
}

TEST_F(PackageDeal, ThePassPhraseUnlocksEditingUntilThePromptLoadsAgain)
{
    frmPackageEntry &w = open();
    // Opens the prompt, which is then fetched as an open window.
    w.cmdModify_Click();
    auto *prompt = qobject_cast<frmPassword *>(core::openWindow("frmPassword"));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->windowTitle(), "Password Entry");
    EXPECT_FALSE(core::g().PackageEditUnlocked);
    ASSERT_TRUE(testing_support::activate(prompt));

    prompt->txtPassword()->setText("plovmit");  // without its leading blank
    QTest::keyClick(prompt->txtPassword(), Qt::Key_Return);
    EXPECT_EQ(prompter.lastText(), "Unauthorized access!");
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(prompter.messages.last().title, "MESSAGE");
    // A refused entry empties the field and moves focus to cmdCancel.
    EXPECT_EQ(prompt->txtPassword()->text(), "");
    EXPECT_TRUE(child<QWidget>(prompt, "cmdCancel")->hasFocus());
    EXPECT_FALSE(core::g().PackageEditUnlocked);

    prompt->txtPassword()->setText(" plovmit");
    click(prompt, "cmdOK");
    // The right phrase sets the shared flag, hides the prompt and shows the note on the package
    // window.
    EXPECT_TRUE(core::g().PackageEditUnlocked);
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_TRUE(child<QLabel>(&w, "lblNote")->isVisible());

    // Closing the package window keeps the lock open for the next one.
    delete &w;
    frmPackageEntry &next = open("990200");
    search(next, "TPK1");
    QTest::mouseClick(next.grdPackage()->viewport(), Qt::LeftButton, {}, cellCentre(next.grdPackage(), 1, 5));
    EXPECT_TRUE(next.txtEntry()->isVisible());

    // The prompt loading again locks; with no pass phrase stored every entry is refused.
    run("UPDATE tbBillPasswords SET PackageEdit = ''");
    // Building and showing a new prompt locks editing again.
    frmPassword again;
    again.show();
    EXPECT_FALSE(core::g().PackageEditUnlocked);
    // With the stored phrase empty, neither the phrase in capitals nor an empty entry unlocks.
    for (const char *typed : {" PLOVMIT", ""}) {
        again.txtPassword()->setText(QString::fromLatin1(typed));
        click(&again, "cmdOK");
        EXPECT_EQ(prompter.lastText(), "Unauthorized access!");
        EXPECT_FALSE(core::g().PackageEditUnlocked);
    }
}

TEST_F(PackageDeal, ClearAllRemovesTheStaysSavedRowsAndReloadsBothLists)
{
    frmPackageEntry &w = open();
    search(w, "TPK1");
    click(&w, "Command2");
    // This row for IDNum 9902000, which begins with the stay's number, must survive the clearing.
    run("INSERT INTO tbPackage_Transaction (IDNum, PackageID, RevenueID, TransDate) VALUES ('9902000', 'TPK1', 'LB', '2026-03-10')");
    frmPackageEntry &again = open();
    search(again, "TPK1");
    // The button is hidden, so its handler is called directly.
    EXPECT_FALSE(child<QWidget>(&again, "cmdClearPackage")->isVisible());
    db().clearStatementLog();
    again.cmdClearPackage_Click();
    // Rows are deleted by exact IDNum.
    EXPECT_EQ(sent("Delete Billing..tbPackage_Transaction").value(0), "Delete Billing..tbPackage_Transaction Where IDNum = '990200'");
    EXPECT_EQ(query("SELECT COUNT(*) AS n FROM tbPackage_Transaction WHERE IDNum = '990200'").value("n").toInt(), 0);
    EXPECT_EQ(query("SELECT COUNT(*) AS n FROM tbPackage_Transaction WHERE IDNum = '9902000'").value("n").toInt(), 1);
    EXPECT_TRUE(again.grdPackage()->FormatString().endsWith("| RefNum   "));
    // After the clearing, only MS003 is listed among the other charges.
    EXPECT_EQ(column(again.MSHFlexGrid1(), 2), QStringList({"MS003"})) << "Load All ran";
}
