#include "ChargeEntryFixture.h"

#include "lookup/frmChargeSearcher.h"
#include "lookup/frmLookupDocBill.h"
#include "lookup/frmSearch.h"
#include "core/BillState.h"
#include "support/OtherStation.h"
#include "support/Clerk.h"
#include "support/Widgets.h"


#include <gtest/gtest.h>

using testing_support::ChargeEntryFixture;
using stay::ChargeEntry;
using testing_support::cursorOf;

// One row typed key by key and saved: exam look-up priced by the room's class, Doc. Num, Price,
// Quantity (Amount passed over on an item row), Req. Doc. picked from the doctors' list.
TEST(InPatientChargeEntry, ARowTypedKeyByKeyIsSavedAsOneLedgerLine)
{
    ChargeEntryFixture f;
    f.enter(QStringLiteral("lb"));
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 2));
    f.enter(QStringLiteral("lb001"));
    EXPECT_EQ(f.cell(1, 4), QStringLiteral("COMPLETE BLOOD COUNT"));
    EXPECT_EQ(f.cell(1, 5), QStringLiteral("280.00"));  // rate class A
    EXPECT_EQ(f.cell(1, 9), QStringLiteral("N"));
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 3));
    EXPECT_TRUE(f.button("cmdUpdateBill")->isEnabled());
    f.enter(QStringLiteral("D100"));
    // Doc. Num opens Price without passing over it, though the price is not open for typing.
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 5));
    EXPECT_EQ(f.s->LastDocNum, QStringLiteral("D100"));
    f.enter(QStringLiteral("280"));
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 6));
    EXPECT_EQ(f.entry->text(), QStringLiteral("1"));
    f.enter(QStringLiteral("2"));
    EXPECT_EQ(f.cell(1, 7), QStringLiteral("560.00"));
    EXPECT_EQ(f.gross(), QStringLiteral("560.00"));
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 15)) << "Amount is passed over on an item row";

    QString caption;
    f.prompter.onDialog([&](QDialog &d) {
        auto &search = dynamic_cast<lookup::frmSearch &>(d);
        search.show();
        caption = search.windowTitle();
        EXPECT_TRUE(testing_support::columnsHoldTheirText(*search.list())) << "doctors' names shown whole";
        QTest::keyClicks(search.searchBox(), QStringLiteral("reyes"));
        QTest::keyClick(search.searchBox(), Qt::Key_Return);
        return search.result();
    });
    f.enter(QString());
    EXPECT_EQ(caption, QStringLiteral("LIST OF DOCTORS"));
    EXPECT_EQ(f.cell(1, 15), QStringLiteral("1001"));
    EXPECT_EQ(cursorOf(f.grid), QPoint(2, 1));
    // The next row's Doc. Num proposes the last one typed.
    f.enter(QStringLiteral("OX"));
    EXPECT_EQ(cursorOf(f.grid), QPoint(2, 3));
    EXPECT_EQ(f.entry->text(), QStringLiteral("D100"));
    f.grid->setTextMatrix(2, 1, QString());  // the started row is not saved

    QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
    db::Recordset line = f.db().execute(db::Statement("SELECT * FROM Billing..tbBillDailyBill WHERE IDNum = '260301' AND RefNum = 'D100'"));
    ASSERT_FALSE(line.eof());
    EXPECT_EQ(line.text("ItemID"), QStringLiteral("LB001"));
    EXPECT_EQ(line.value("Quantity").toInt(), 2);
    EXPECT_EQ(line.money("Amount"), db::Money::fromInt(560));
    EXPECT_EQ(line.text("RequestDocID"), QStringLiteral("1001"));
    EXPECT_EQ(line.text("RoomID"), QStringLiteral("101"));
    EXPECT_EQ(f.s->tabs()->currentIndex(), 0);
    EXPECT_TRUE(f.s->EntryMode.isEmpty());
    EXPECT_TRUE(f.remarks().contains(QStringLiteral("Click Save (Transaction Entry Tab);")));
    // Update Bill again: the total is the emptied grid's, not the saved slip's.
    testing_support::clickOn(f.s->optionButton(0));
    EXPECT_EQ(f.gross(), QStringLiteral("0.00"));
}

// The path of a row follows its revenue code; the column flags a row changes stay for later rows.
TEST(InPatientChargeEntry, TheRevenueCodeChoosesTheRowsPath)
{
    ChargeEntryFixture f;
    f.run("UPDATE Build_File..tbCoRevenueCode SET WithItems = 'N' WHERE RevenueID = 'XR'");
    f.run("INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, DrCr, LGRP, WithItems) VALUES ('RA', 'ROOM ACCOMMODATION', 'D', 'H', 'N')");
    f.button("cmdDeleteDoctor")->setEnabled(false);
    struct Path {
        const char *code;
        int target;
        bool skipItem, skipPrice;
    };
    const Path paths[] = {
        {"PH", 2, false, false},  // WithItems "Y"
        {"MD", 2, false, false},  // professional fee: Price as the row before left it
        {"XR", 2, false, true},   // exam department
        {"OX", 3, true, false},   // anything else
    };
    int r = 1;
    for (const Path &p : paths) {
        SCOPED_TRACE(p.code);
        f.at(r, 1);
        f.enter(QString::fromLatin1(p.code));
        EXPECT_EQ(cursorOf(f.grid), QPoint(r, p.target));
        EXPECT_EQ(f.skip(2), p.skipItem);
        EXPECT_EQ(f.skip(5), p.skipPrice);
        EXPECT_FALSE(f.entry->isHidden());
        ++r;
    }
    EXPECT_TRUE(f.button("cmdDeleteDoctor")->isEnabled()) << "an MD row enables the doctor-fee deletion";
    // Hidden columns of the pharmacy row.
    QStringList hidden;
    for (int col = 8; col <= 13; ++col)
        hidden << f.cell(1, col);
    EXPECT_EQ(hidden, QStringList({"Y", "N", "Y", "PH", "D", "H"}));
    EXPECT_EQ(f.cell(1, 4), QStringLiteral("PHARMACY"));

    // Client XAMP: an RA row takes the room rate and closes Amount for every later row.
    core::g().ClientName = QStringLiteral("XAMP");
    f.at(5, 1);
    f.enter(QStringLiteral("RA"));
    EXPECT_EQ(f.cell(5, 5), QStringLiteral("1200"));
    EXPECT_TRUE(f.skip(7));
    f.at(6, 1);
    f.enter(QStringLiteral("OX"));
    f.enter(QString());  // Doc. Num
    f.enter(QStringLiteral("45"));  // Price
    f.enter(QStringLiteral("2"));   // Quantity
    EXPECT_EQ(f.cell(6, 7), QStringLiteral("90.00"));
    EXPECT_EQ(cursorOf(f.grid), QPoint(6, 15));
}

TEST(InPatientChargeEntry, ACodeTypedOverAFilledRowRewritesOnlyTheCodesColumns)
{
    ChargeEntryFixture f;
    for (int col = 1; col <= 15; ++col)
        f.grid->setTextMatrix(1, col, QStringLiteral("x%1").arg(col));
    f.at(1, 1);
    f.enter(QStringLiteral("LB"));
    for (int col = 1; col <= 15; ++col) {
        const bool rewritten = col == 1 || col == 4 || (col >= 8 && col <= 13);
        EXPECT_EQ(f.cell(1, col) == QStringLiteral("x%1").arg(col), !rewritten) << col;
    }
    // A refused code keeps the cell's text and the cursor on Dept. Code.
    f.at(1, 1);
    f.enter(QStringLiteral("ZZ"));
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("You are not allowed to enter this code."));
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 1));
    EXPECT_EQ(f.entry->text(), QStringLiteral("LB"));
}

TEST(InPatientChargeEntry, AdjustBillPicksAPostedLineAndRefusesCancellingMoreThanPosted)
{
    ChargeEntryFixture f(1);
    f.run("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, TransDate)"
          " VALUES ('I', '260301', '100201', 'C1700BI', 'PH', 'PH001', 0, 50, '2026-03-16 10:00:00')");
    auto pick = [&](int listRow) {
        f.prompter.onDialog([listRow](QDialog &d) {
            auto &posted = dynamic_cast<lookup::frmChargeSearcher &>(d);
            posted.show();
            posted.list()->setRow(listRow < 0 ? posted.list()->Rows() - 1 : listRow);
            QTest::keyClick(posted.list(), Qt::Key_Return);
            return posted.result();
        });
    };
    pick(1);  // PH004, 4 at 720.00
    f.enter(QStringLiteral("PH"));
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 7));
    EXPECT_EQ(QStringList({f.cell(1, 2), f.cell(1, 3), f.cell(1, 5), f.cell(1, 6), f.cell(1, 7)}),
              QStringList({"PH004", "C1504BI", "180.00", "4", "720.00"}));
    f.at(1, 6);
    f.enter(QStringLiteral("5"));
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
    EXPECT_EQ(f.cell(1, 6), QStringLiteral("4"));
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 6));
    f.enter(QStringLiteral("4"));
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 15)) << "Amount is passed over on an item row";

    pick(-1);  // the line posted with quantity 0: its price is the whole amount
    f.at(2, 1);
    f.enter(QStringLiteral("PH"));
    EXPECT_EQ(f.cell(2, 5), QStringLiteral("50.00"));
    // Nothing picked: the code's columns are filled, the cursor stays.
    f.at(3, 1);
    f.enter(QStringLiteral("CS"));
    EXPECT_EQ(f.cell(3, 4), QStringLiteral("CENTRAL SUPPLY"));
    EXPECT_EQ(f.cell(3, 2), QString());
    EXPECT_EQ(cursorOf(f.grid), QPoint(3, 1));
}

// The Posted Charges list opens with the focus and takes what the clerk types next: the item code
// typed finds its line, in small letters or in capitals typed with Shift held (the Shift press
// alone ends no typing), and Enter picks that line (not the first).
TEST(InPatientChargeEntry, ThePostedChargesListTakesTheItemCodeTypedNext)
{
    ChargeEntryFixture f(1);
    f.run("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, TransDate)"
          " VALUES ('I', '260301', '100201', 'C1700BI', 'PH', 'PH001', 1, 50, '2026-03-16 10:00:00')");
    // Each character as a keyboard sends it: a capital is Shift pressed, the letter, Shift released.
    auto typeAsAKeyboard = [](const QString &text) {
        for (const QChar c : text) {
            const bool capital = c.isUpper();
            if (capital)
                QTest::keyPress(testing_support::noWidget, Qt::Key_Shift, Qt::ShiftModifier);
            QTest::keyClick(testing_support::noWidget, c.toLatin1(), capital ? Qt::ShiftModifier : Qt::NoModifier);
            if (capital)
                QTest::keyRelease(testing_support::noWidget, Qt::Key_Shift);
        }
    };
    int row = 0;
    for (const char *typed : {"ph001", "PH001"}) {
        SCOPED_TRACE(typed);
        f.at(++row, 1);
        QString firstLine;
        f.prompter.onDialog([&](QDialog &d) {
            auto &posted = dynamic_cast<lookup::frmChargeSearcher &>(d);
            posted.setWindowModality(Qt::ApplicationModal);
            posted.show();
            firstLine = posted.list()->TextMatrix(1, 2);
            if (testing_support::keysHaveSomewhereToGo())
                typeAsAKeyboard(QString::fromLatin1(typed));
            testing_support::press(Qt::Key_Return);
            return posted.result();
        });
        f.enter(QStringLiteral("PH"));
        EXPECT_EQ(firstLine, QStringLiteral("PH004"));
        EXPECT_EQ(QStringList({f.cell(row, 2), f.cell(row, 3)}), QStringList({"PH001", "C1700BI"}));
    }
}

// A slip typed on Update Bill and not saved is not dropped by a tab key or by closing the screen
// unasked: answered No, the rows stay and are saved later; answered Yes, they go and nothing is saved.
TEST(InPatientChargeEntry, ATypedSlipIsKeptOrAskedAboutBeforeItIsLeft)
{
    const QString question = QStringLiteral("The charges typed on this slip are not saved yet. Leave them unsaved?");
    ChargeEntryFixture f;
    ASSERT_TRUE(testing_support::activate(f.s));
    auto typeRow = [&] {
        for (const char *key : {"LB", "LB002", "D200", "190", "1"})
            f.enter(QString::fromLatin1(key));
        ASSERT_EQ(QStringList({f.cell(1, 2), f.cell(1, 7)}), QStringList({"LB002", "190.00"}));
    };
    auto lines = [&] { return f.db().execute(db::Statement("SELECT COUNT(*) FROM Billing..tbBillDailyBill WHERE IDNum = '260301' AND ItemID = 'LB002'")).value(0).toInt(); };
    const int before = lines();
    typeRow();
    for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp}) {
        f.prompter.messages.clear();
        f.prompter.answer(ui::Answer::No);
        testing_support::press(key, Qt::ControlModifier);
        EXPECT_EQ(f.prompter.lastText(), question);
        EXPECT_EQ(f.s->tabs()->currentIndex(), 2);
        EXPECT_EQ(f.s->EntryMode, QStringLiteral("UPDATE BILL"));
        EXPECT_EQ(f.cell(1, 2), QStringLiteral("LB002"));
        EXPECT_TRUE(f.s->isAncestorOf(testing_support::focused())) << testing_support::focusName();
    }
    // Every road out of the screen asks: its close (the program's File > Exit closes it so), Escape,
    // the Exit and Next Patient options.
    QWidget *frame = f.s->parentWidget() ? f.s->parentWidget() : f.s;
    // Escape on the screen (the editing cell takes the first Escape itself: the second, typed at
    // once, reaches the screen's list).
    auto escape = [&] {
        f.grid->setFocus();
        testing_support::press(Qt::Key_Escape);
    };
    const std::vector<std::pair<const char *, std::function<void()>>> roads{
        {"close box", [&] { frame->close(); }},
        {"Escape", escape},
        {"Exit", [&] { f.s->optionButton(7)->click(); }},
        {"Next Patient", [&] { f.s->optionButton(6)->click(); }},
    };
    const QPointer<QWidget> screen = f.s;
    for (const auto &[road, leave] : roads) {
        SCOPED_TRACE(road);
        f.prompter.messages.clear();
        f.prompter.answer(ui::Answer::No);
        leave();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(f.prompter.lastText(), question);
        ASSERT_TRUE(screen && screen->isVisible());
        EXPECT_EQ(f.cell(1, 2), QStringLiteral("LB002"));
        EXPECT_EQ(f.s->EntryMode, QStringLiteral("UPDATE BILL"));
        ASSERT_TRUE(testing_support::activate(f.s));
        f.at(1, 1);
    }
    // Kept: the row is saved as typed.
    QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
    EXPECT_EQ(lines(), before + 1);

    // Given up: the tab changes and nothing is saved.
    testing_support::clickOn(f.s->optionButton(0));
    typeRow();
    f.prompter.answer(ui::Answer::Yes);
    testing_support::press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(f.prompter.lastText(), question);
    EXPECT_NE(f.s->tabs()->currentIndex(), 2);
    EXPECT_TRUE(f.s->EntryMode.isEmpty());
    EXPECT_EQ(lines(), before + 1);

    // Given up on Escape: the screen closes, nothing saved.
    testing_support::clickOn(f.s->optionButton(0));
    typeRow();
    f.prompter.messages.clear();
    f.prompter.answer(ui::Answer::Yes);
    escape();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.prompter.lastText(), question);
    EXPECT_TRUE(!screen || !screen->isVisible());
    EXPECT_EQ(lines(), before + 1);
}

// What is left of a posted charge after its reversals is all a reversal may take, typed as an
// amount or as a quantity; a charge reversed whole is no longer offered.
TEST(InPatientChargeEntry, AReversalTakesAtMostWhatIsLeftOfTheCharge)
{
    ChargeEntryFixture f(1);
    int offered = 0;
    auto pickFirst = [&] {
        f.prompter.onDialog([&offered](QDialog &d) {
            auto &posted = dynamic_cast<lookup::frmChargeSearcher &>(d);
            posted.show();
            offered = posted.list()->Rows() - 1;
            if (offered > 0) {
                posted.list()->setRow(1);
                QTest::keyClick(posted.list(), Qt::Key_Return);
            } else {
                posted.reject();
            }
            return posted.result();
        });
    };
    auto xrayLeft = [&] {
        return db::Money::fromVariant(
            f.db().execute(db::Statement("SELECT SUM(Amount) AS s FROM Billing..tbBillDailyBill WHERE IDNum = '260301' AND RevenueID = 'XR'")).value("s"));
    };
    auto save = [&] {
        QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
        EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
        f.s->optionButton(1)->click();
    };

    pickFirst();
    f.enter(QStringLiteral("XR"));  // XR001 on C1503BI: 1 at 350.00
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 7));
    f.enter(QStringLiteral("3500"));
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
    EXPECT_EQ(f.cell(1, 7), QStringLiteral("350.00"));
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 7));
    f.enter(QStringLiteral("100"));
    save();
    EXPECT_EQ(xrayLeft(), db::Money::fromUnits(250 * db::Money::Scale));

    // The pick list offers what is left: 250.00 of its one unit (the 100.00 took money, no unit).
    pickFirst();
    f.enter(QStringLiteral("XR"));
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(QStringList({f.cell(1, 6), f.cell(1, 7)}), QStringList({"1", "250.00"}));
    f.enter(QStringLiteral("250.01"));
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 7));
    f.enter(QStringLiteral("250"));
    EXPECT_EQ(f.cell(1, 6), QStringLiteral("1")) << "all that is left of the unit: the unit";
    f.prompter.messages.clear();
    f.at(1, 6);
    f.enter(QStringLiteral("2"));
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
    EXPECT_EQ(f.cell(1, 6), QStringLiteral("1"));
    f.enter(QStringLiteral("1"));
    save();
    EXPECT_EQ(xrayLeft(), db::Money());

    pickFirst();
    f.enter(QStringLiteral("XR"));
    EXPECT_EQ(offered, 0) << "a charge reversed whole is not offered again";

    // By quantity: 4 of PH004 at 720.00, 3 reversed; then 1 is left, priced at what is left.
    pickFirst();
    f.placeAt(1, 1);
    f.enter(QStringLiteral("PH"));
    ASSERT_EQ(f.cell(1, 2), QStringLiteral("PH004"));
    f.at(1, 6);
    f.enter(QStringLiteral("3"));
    EXPECT_EQ(f.cell(1, 7), QStringLiteral("540.00"));
    save();
    pickFirst();
    f.enter(QStringLiteral("PH"));
    EXPECT_EQ(QStringList({f.cell(1, 2), f.cell(1, 6), f.cell(1, 7)}), QStringList({"PH004", "1", "180.00"}));

    // By amount, as the units it is worth: 360.00 of 4 at 180.00 is 2 of them; what is left after
    // it is 2 at 360.00.
    f.run("DELETE FROM Billing..tbBillDailyBill WHERE IDNum = '260301' AND ItemID = 'PH004' AND Amount < 0");
    pickFirst();
    f.placeAt(1, 1);
    f.enter(QStringLiteral("PH"));
    ASSERT_EQ(QStringList({f.cell(1, 2), f.cell(1, 6)}), QStringList({"PH004", "4"}));
    f.enter(QStringLiteral("360"));
    EXPECT_EQ(f.cell(1, 6), QStringLiteral("2"));
    save();
    EXPECT_EQ(f.db().execute(db::Statement("SELECT Quantity FROM Billing..tbBillDailyBill WHERE IDNum = '260301' AND ItemID = 'PH004' AND Amount < 0")).value(0).toInt(),
              2);
    pickFirst();
    f.enter(QStringLiteral("PH"));
    EXPECT_EQ(QStringList({f.cell(1, 2), f.cell(1, 6), f.cell(1, 7)}), QStringList({"PH004", "2", "360.00"}));
}

TEST(InPatientChargeEntry, QuantityPriceAndReqDocSteps)
{
    ChargeEntryFixture f;
    f.enter(QStringLiteral("PH"));
    f.enter(QStringLiteral("PH001"));  // an other-revenue item: its price is open
    EXPECT_EQ(f.cell(1, 9), QStringLiteral("Y"));
    f.enter(QString());                // Doc. Num
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 5));
    // Price and Quantity take only what is an amount or a quantity; the cell keeps its text.
    const std::pair<int, const char *> refused[] = {{5, "abc"}, {5, "1e3"}, {5, "1,2,3"}, {5, "$5"},
                                                    {6, "99999999999999999"}, {6, "1.5"}, {6, "-"}};
    for (const auto &[col, typed] : refused) {
        f.placeAt(1, col);
        const QString before = f.cell(1, col);
        f.enter(QString::fromLatin1(typed));
        EXPECT_EQ(f.prompter.lastText(), col == 5 ? QStringLiteral("Enter the AMOUNT for the exam PH001.") : QStringLiteral("Input quantity."))
            << typed;
        EXPECT_EQ(f.cell(1, col), before) << typed;
        EXPECT_EQ(cursorOf(f.grid), QPoint(1, col)) << typed;
    }
    f.at(1, 5);
    f.enter(QStringLiteral("1,234.5"));
    EXPECT_EQ(f.cell(1, 5), QStringLiteral("1,234.50"));
    f.enter(QString());
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Input quantity."));
    EXPECT_EQ(f.prompter.messages.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 6));

    // Req. Doc. searches with what the cell held, not with what was typed.
    f.grid->setTextMatrix(1, 15, QStringLiteral("1003"));
    f.at(1, 15);
    f.enter(QStringLiteral("REYES"));
    EXPECT_EQ(f.cell(1, 15), QStringLiteral("1003"));
    EXPECT_TRUE(f.prompter.dialogs.isEmpty());

    // Arrows stop at rows 1 and 39; a move onto an empty row begins it at Dept. Code.
    f.placeAt(1, 6);
    QTest::keyClick(f.entry, Qt::Key_Up);
    EXPECT_EQ(cursorOf(f.grid), QPoint(1, 6));
    QTest::keyClick(f.entry, Qt::Key_Down);
    EXPECT_EQ(cursorOf(f.grid), QPoint(2, 1));
    f.at(39, 1);
    QTest::keyClick(f.entry, Qt::Key_Down);
    EXPECT_EQ(cursorOf(f.grid), QPoint(39, 1));

    // Past the last column of row 39: the limit message, the cursor stays, Save is on.
    f.button("cmdUpdateBill")->setEnabled(false);
    f.grid->setTextMatrix(39, 15, QStringLiteral("1001"));
    f.at(39, 15);
    f.enter(QString());
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Data entry is limited to 40 items only."));
    EXPECT_EQ(f.prompter.messages.last().icon, ui::Icon::Information);
    EXPECT_EQ(cursorOf(f.grid), QPoint(39, 15));
    EXPECT_TRUE(f.button("cmdUpdateBill")->isEnabled());
}

TEST(InPatientChargeEntry, EscapeDropsTheTypingAndPasteIsFiltered)
{
    ChargeEntryFixture f;
    f.grid->setTextMatrix(2, 1, QStringLiteral("LB"));
    f.grid->setTextMatrix(2, 6, QStringLiteral("3"));
    f.at(2, 6);
    QTest::keyClicks(f.entry, QStringLiteral("9"));
    QTest::keyClick(f.entry, Qt::Key_Escape);
    EXPECT_TRUE(f.s->isVisible()) << "Escape in the entry box does not close the screen";
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.entry->isHidden());
    EXPECT_EQ(f.entry->text(), QStringLiteral("3"));

    // A paste is an insertion of the clipboard's text at the cursor.
    f.entry->clear();
    f.entry->insert(QStringLiteral("1a2'b"));
    EXPECT_EQ(f.entry->text(), QStringLiteral("12"));
    f.at(2, 2);
    f.entry->clear();
    f.entry->insert(QStringLiteral("1a2'b"));
    EXPECT_EQ(f.entry->text(), QStringLiteral("1A2B"));
}

TEST(InPatientChargeEntry, GrossAmountAndTheCheckBeforeSaving)
{
    ChargeEntryFixture f;
    struct Line {
        const char *amount, *drCr, *lgrp;
    };
    // Credits and professional fees outside the fee group lower the total.
    const Line lines[] = {{"1,000.00", "D", "H"}, {"100.00", "C", "D"}, {"50.00", "P", "S"}, {"200.00", "P", "F"}, {"abc", "D", "H"}};
    int r = 1;
    for (const Line &l : lines) {
        f.row(r, QStringLiteral("LB"), QStringLiteral("LB00%1").arg(r), QString(), QStringLiteral("1"), QString::fromLatin1(l.amount),
              QString::fromLatin1(l.drCr), QString(), QString::fromLatin1(l.lgrp));
        ++r;
    }
    f.editor->ComputeGrossAmount();
    EXPECT_EQ(f.gross(), QStringLiteral("1,050.00"));

    struct Check {
        const char *dept, *item, *amount, *drCr, *message;
    };
    const Check checks[] = {
        {"LB", "LB001", "0.004", "D", "Enter the AMOUNT for the exam LB001."},
        {"LB", "LB001", "-0", "D", "Enter the AMOUNT for the exam LB001."},
        {"LB", "LB001", "-0.00", "D", "Enter the AMOUNT for the exam LB001."},
        {"MD", "1001", "0.00", "P", nullptr},  // a professional fee may be 0
        {"MD", "1001", "-5.00", "P", "You are not allowed to enter a negative amount for the exam.1001."},
        {"", "LB002", "-5.00", "D", nullptr},  // no Dept. Code: ignored
    };
    for (const Check &c : checks) {
        SCOPED_TRACE(c.amount);
        f.grid->Clear();
        f.row(3, QString::fromLatin1(c.dept), QString::fromLatin1(c.item), QString(), QStringLiteral("1"), QString::fromLatin1(c.amount),
              QString::fromLatin1(c.drCr));
        f.at(1, 6);
        f.prompter.messages.clear();
        EXPECT_EQ(f.editor->ValidateExamAmounts(), c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(f.prompter.lastText(), QString::fromLatin1(c.message));
            EXPECT_EQ(cursorOf(f.grid), QPoint(3, 1));
        }
    }
}

// Item Code look-ups: doctors on a professional-fee row, exams and other revenues by department.
TEST(InPatientChargeEntry, DoctorLookupsOnAProfessionalFeeRow)
{
    ChargeEntryFixture f;
    f.run("INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('S900', 'SURGEON', 'ANA'), ('A900', 'ANESTH', 'BEN'),"
          " ('s901', 'LOWER', 'CARLO')");
    f.enter(QStringLiteral("MD"));
    const bool before[] = {f.skip(5), f.skip(6), f.skip(7)};
    f.enter(QStringLiteral("ZZZ9"));
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Invalid Code"));
    EXPECT_EQ(f.prompter.messages.last().icon, ui::Icon::None);
    EXPECT_EQ(QList<bool>({f.skip(5), f.skip(6), f.skip(7)}), QList<bool>({before[0], before[1], before[2]}));
    EXPECT_EQ(f.entry->text(), QStringLiteral("ZZZ9"));
    EXPECT_EQ(f.cell(1, 2), QString());
    testing_support::press(Qt::Key_A, Qt::ControlModifier);  // the clerk selects the refused code to type over it

    struct Doctor {
        const char *code, *price, *quantity, *priceOpen;
    };
    const Doctor doctors[] = {{"S900", "15000.00", "", "N"}, {"A900", "7500.00", "", "N"}, {"s901", "", "", ""}, {"1001", "", "", ""}};
    int r = 1;
    for (const Doctor &d : doctors) {
        SCOPED_TRACE(d.code);
        if (r > 1) {
            f.at(r, 1);
            f.enter(QStringLiteral("MD"));
        }
        f.grid->setTextMatrix(r, 6, QStringLiteral("3"));
        f.enter(QString::fromLatin1(d.code));
        EXPECT_EQ(f.cell(r, 2), QString::fromLatin1(d.code));
        EXPECT_EQ(f.cell(r, 5), QString::fromLatin1(d.price));
        EXPECT_EQ(f.cell(r, 9), QString::fromLatin1(d.priceOpen).isEmpty() ? QStringLiteral("N") : QString::fromLatin1(d.priceOpen));
        EXPECT_EQ(f.cell(r, 6), d.price[0] ? QStringLiteral("3") : QString()) << "Quantity cleared unless a default fee";
        EXPECT_EQ(cursorOf(f.grid), QPoint(r, 3)) << "Price and Quantity passed over";
        ++r;
    }
    EXPECT_EQ(f.cell(4, 4), QStringLiteral("DR. REYES, ANTONIO"));

    // Doc. Num of an MD row: the doctor's bill fills Price and Amount and the cursor stops at Amount.
    f.prompter.onDialog([](QDialog &d) {
        auto &bills = dynamic_cast<lookup::frmLookupDocBill &>(d);
        bills.show();
        bills.list()->setRow(1);
        QTest::mouseClick(bills.selectButton(), Qt::LeftButton);
        return bills.result();
    });
    f.enter(QStringLiteral("ADM"));
    EXPECT_EQ(QStringList({f.cell(4, 3), f.cell(4, 5), f.cell(4, 7)}), QStringList({"1", "5000", "5000"}));
    EXPECT_EQ(cursorOf(f.grid), QPoint(4, 7));
    // Blank: moves on without a search.
    f.placeAt(3, 3);
    f.enter(QString());
    EXPECT_EQ(cursorOf(f.grid), QPoint(3, 7));
    // No item: nothing happens.
    f.grid->setTextMatrix(2, 2, QString());
    f.placeAt(2, 3);
    f.enter(QStringLiteral("ADM"));
    EXPECT_EQ(cursorOf(f.grid), QPoint(2, 3));
    // Client QZB: the number as typed, Price and Amount 0.
    core::g().ClientName = QStringLiteral("QZB");
    f.placeAt(1, 3);
    f.enter(QStringLiteral("OR-77"));
    EXPECT_EQ(QStringList({f.cell(1, 3), f.cell(1, 5), f.cell(1, 7)}), QStringList({"OR-77", "0", "0"}));
    EXPECT_EQ(f.prompter.dialogs.size(), 1);
}

TEST(InPatientChargeEntry, ExamAndOtherRevenueLookups)
{
    ChargeEntryFixture f;
    struct Case {
        const char *prep;
        const char *rateClass;
        const char *dept, *code;
        const char *description, *price, *priceOpen;
    };
    const Case cases[] = {
        {nullptr, "C", "LB", "LB001", "COMPLETE BLOOD COUNT", "365.00", "N"},
        {nullptr, "", "LB", "LB002", "URINALYSIS", "0.00", "Y"},  // no rate class: 0, open
        {"UPDATE Build_File..tbCoExam SET RateA = 0 WHERE ExamID = 'LB003'", "A", "LB", "LB003", "FASTING BLOOD SUGAR", "0.00", "Y"},
        {"INSERT INTO Build_File..tbCoOtherRevenue (RevenueID, ItemID, OtherRevenue, RateA) VALUES ('LB', 'LB004', 'LAB KIT', 1234.5)",
         "A", "LB", "LB004", "LAB KIT", "1,234.50", "Y"},  // the other revenue item replaces the exam
        {nullptr, "A", "PH", "PH002", "CEFUROXIME 750MG VIAL", "450.00", "Y"},
    };
    int r = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        if (c.prep)
            f.run(QString::fromLatin1(c.prep));
        f.s->RoomClass = QString::fromLatin1(c.rateClass);
        f.at(r, 1);
        f.enter(QString::fromLatin1(c.dept));
        f.enter(QString::fromLatin1(c.code));
        EXPECT_EQ(QStringList({f.cell(r, 2), f.cell(r, 4), f.cell(r, 5), f.cell(r, 9)}),
                  QStringList({c.code, c.description, c.price, c.priceOpen}));
        EXPECT_EQ(cursorOf(f.grid), QPoint(r, 3));
        ++r;
    }
    // Nothing found: no message, the row unchanged, the entry box keeps the text.
    f.at(r, 1);
    f.enter(QStringLiteral("LB"));
    const int messages = int(f.prompter.messages.size());
    f.enter(QStringLiteral("NOPE1"));
    EXPECT_EQ(f.prompter.messages.size(), messages);
    EXPECT_EQ(cursorOf(f.grid), QPoint(r, 2));
    EXPECT_EQ(f.entry->text(), QStringLiteral("NOPE1"));

    // The same exam twice under one department code is refused; another letter case is another code.
    QTest::keyClick(f.entry, Qt::Key_A, Qt::ControlModifier);  // the clerk selects what is left to type over it
    f.enter(QStringLiteral("LB001"));
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Exam already selected."));
    EXPECT_EQ(f.prompter.messages.last().title, QStringLiteral("Warning"));
    EXPECT_EQ(f.cell(r, 2), QString());
    EXPECT_FALSE(f.entry->isHidden());
    EXPECT_EQ(f.entry->text(), QString());
    f.grid->setTextMatrix(r, 1, QStringLiteral("lb"));
    f.at(r, 2);
    QString code = QStringLiteral("LB001");
    EXPECT_TRUE(f.editor->LookupExamCode(code));
    EXPECT_FALSE(f.editor->IsDuplicateItem(r, QStringLiteral("lb"), QStringLiteral("LB001")));
    EXPECT_TRUE(f.editor->IsDuplicateItem(r, QStringLiteral("LB"), QStringLiteral("LB001")));
    EXPECT_TRUE(ChargeEntry::IsExamDepartment(QStringLiteral("EL")));
    EXPECT_FALSE(ChargeEntry::IsExamDepartment(QStringLiteral("el")));
    EXPECT_FALSE(ChargeEntry::IsExamDepartment(QStringLiteral("XR ")));
}

// The clerk types a doctor's line to delete his fee; another station closes the bill meanwhile. The
// deletion is refused with the screen's message and the fee and its VAT stay on the closed bill.
TEST(InPatientChargeEntry, ADoctorsFeeStaysOnABillClosedAtAnotherStation)
{
    ChargeEntryFixture f;
    const auto fee = [&f] {
        return f.db().execute(db::Statement("SELECT isnull(sum(Amount), 0) AS a FROM Billing..tbBillDailyBill "
                                            "WHERE IDNum = '260301' AND ItemID = '1001' AND Lgrp = 'F'")).money("a");
    };
    ASSERT_EQ(fee(), *db::Money::parse("5535.71"));
    f.enter(QStringLiteral("MD"));
    f.enter(QStringLiteral("1001"));
    ASSERT_TRUE(f.button("cmdDeleteDoctor")->isEnabled());
    QString out;
    ASSERT_EQ(testing_support::otherStation(f.session.folder(), QStringLiteral("BILLING..sp_billing_discharge_Inpatient '260301', 'E1002'"), &out), 0)
        << out.toStdString();

    f.prompter.messages.clear();
    f.prompter.answer(ui::Answer::Yes);
    testing_support::clickOn(f.button("cmdDeleteDoctor"));
    ASSERT_EQ(f.prompter.messages.size(), 3);
    EXPECT_EQ(f.prompter.messages[1].text, core::billedMessage());
    EXPECT_EQ(f.prompter.messages[1].title, QStringLiteral("Notification"));
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("No Record was deleted."));
    EXPECT_EQ(fee(), *db::Money::parse("5535.71"));
    EXPECT_EQ(f.db().execute(db::Statement("SELECT Balance FROM Billing..vwBillBalance WHERE IDNum = '260301'")).money("Balance"),
              *db::Money::parse("2660.71"));
    EXPECT_EQ(f.cell(1, 2), QStringLiteral("1001")) << "the grid stays for the clerk";
}

// One line's amount has a ceiling no hospital bill reaches: a price above it is refused as it is
// typed, a quantity that carries the line above it is refused at Save; a line at the ceiling is
// posted to the centavo.
TEST(InPatientChargeEntry, ALinesAmountStopsAtItsCeiling)
{
    ChargeEntryFixture f;
    const auto balance = [&] {
        return f.db().execute(db::Statement("SELECT Balance FROM Billing..vwBillBalance WHERE IDNum = '260301'")).money("Balance");
    };
    const db::Money before = balance();
    const int lines = f.db().execute(db::Statement("SELECT count(*) AS n FROM Billing..tbBillDailyBill")).value("n").toInt();
    f.enter(QStringLiteral("PH"));
    f.enter(QStringLiteral("PH001"));
    f.enter(QString());
    ASSERT_EQ(cursorOf(f.grid), QPoint(1, 5));
    const QString price = f.cell(1, 5);
    for (const char *typed : {"1,000,000,000.00", "999999999.9901", "-1,000,000,000"}) {
        f.enter(QString::fromLatin1(typed));
        EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Enter the AMOUNT for the exam PH001.")) << typed;
        EXPECT_EQ(f.cell(1, 5), price) << typed;
        EXPECT_EQ(cursorOf(f.grid), QPoint(1, 5)) << typed;
    }
    f.enter(QStringLiteral("999,999,999.99"));
    EXPECT_EQ(f.cell(1, 5), QStringLiteral("999,999,999.99"));
    f.enter(QStringLiteral("2"));
    EXPECT_EQ(f.cell(1, 7), QStringLiteral("1,999,999,999.98"));
    f.prompter.messages.clear();
    QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Enter the AMOUNT for the exam PH001."));
    EXPECT_EQ(f.db().execute(db::Statement("SELECT count(*) AS n FROM Billing..tbBillDailyBill")).value("n").toInt(), lines);

    f.at(1, 6);
    f.enter(QStringLiteral("1"));
    EXPECT_EQ(f.cell(1, 7), QStringLiteral("999,999,999.99"));
    QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
    db::Recordset line = f.db().execute(db::Statement("SELECT Amount FROM Billing..tbBillDailyBill WHERE IDNum = '260301' AND ItemID = 'PH001' "
                                                      "ORDER BY TransID DESC"));
    ASSERT_FALSE(line.eof());
    EXPECT_EQ(line.money("Amount").units(), 9'999'999'999'900);
    EXPECT_EQ(balance() - before, db::Money::fromUnits(9'999'999'999'900));
}
