/*
 * Exercises the statement-of-account share windows (group, item, personal item, HMO computation
 * and two-company) and the share rules they use, against the demo billing data the BreakdownTest
 * fixture seeds. Each window test opens a window and reads its grids' cells and its total fields.
 * Tests that change data write to the database first, because a window reads its lines only when
 * it opens or refreshes. Shares are typed with typeInto or by keystrokes, and refusals are read
 * from the scripted prompter, whose messages are cleared first so that only new ones count. The
 * last test calls sumShares, computeTotal, incrementalCost and computeTotalPersonal directly, with
 * no window.
 */
#include "BreakdownSupport.h"

#include "breakdowns/BreakdownRules.h"
#include "core/TextRoutines.h"
#include "breakdowns/Registration.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "grid/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <algorithm>

using namespace breakdowns;
using breakdown_tests::BreakdownTest;

namespace {

// The background the group window gives its category headers and its trailing empty row.
QColor cyan() { return QColor(0, 255, 255); }

QString cell(grid::ctlGrid *g, int r, int c) { return g->GetText(r, c); }

// Only column 1's background is read; it is enough to tell a header from an item line.
bool coloured(grid::ctlGrid *g, int r) { return g->grid()->CellBackColor(r, 1) == cyan(); }

} // namespace

// Hospital bill 8,200 = 11,500 less PhilHealth's 1,000 + 800 + 1,500. Fees 4,500 = 5,000 less
// DOC1's 500.
TEST_F(BreakdownTest, GroupWindowShowsEachCategoryUnderItsHeaderWithSubtotals)
{
    auto w = open<frmSOABreakDownPartition>();
    grid::ctlGrid *g = w->grdHospCharges;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Statement of Account"));
    // The hospital bill is what PhilHealth (room and board 1,000.00, pharmacy 800.00, operating room
    // 1,500.00) leaves of its 11,500.00.
    EXPECT_EQ(w->txtHospitalBill->text(), QStringLiteral("8200"));
    // The fees are what PhilHealth (DOC1 500.00) leaves of them, as the share rule reads them.
    EXPECT_EQ(w->txtProfFee->text(), QStringLiteral("4500"));

    // One expected grid row, by column: 1 description, 2 amount, 4 PhilHealth, 5 share, 6 excess,
    // 10 category code. A header row leaves column 0 empty and is cyan.
    struct Row {
        int row;
        const char *description, *amount, *phic, *share, *excess, *code;
        bool header;
    };
    // Headers show sums with digit grouping and lines without it. Each excess is amount less
    // PhilHealth less share, for example the pharmacy's 2,000 - 800 - 200 = 1,000.
    const Row rows[] = {
        {1, "ROOM AND BOARD", "3,000.00", "1000.00", "0.00", "2,000.00", "1", true},
        // A line shows its part of its category's PhilHealth: its excess is what the shares may take.
        {2, ">>ROOM", "3000.00", "1000.00", "0.00", "2000.00", "1", false},
        {3, "DRUGS AND MEDICINES", "2,500.00", "800.00", "200.00", "1,500.00", "2", true},
        {4, ">>PHARMACY", "2000.00", "800.00", "200.00", "1000.00", "2", false},
        {5, ">>SUPPLIES", "500.00", "", "0.00", "500.00", "2", false},
        // No benefit record: the header's PhilHealth stays empty.
        {6, "LAB/X-RAY/OTHERS", "1,000.00", "", "0.00", "1,000.00", "3", true},
        {7, ">>LABORATORY", "1000.00", "", "0.00", "1000.00", "3", false},
        {8, "OPERATING ROOM", "4,000.00", "1500.00", "0.00", "2,500.00", "4", true},
        {9, ">>OR CHARGES", "4000.00", "1500.00", "0.00", "2500.00", "4", false},
        // A revenue code without a category (null): no subtotal on its header.
        {10, "REVENUE CHARGES", "", "", "", "", "", true},
        {11, ">>ZZ", "300.00", "", "0.00", "300.00", "", false},
        {12, "REVENUE CHARGES", "700.00", "", "0.00", "700.00", "9", true},
        {13, ">>AMBULANCE", "700.00", "", "0.00", "700.00", "9", false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(cell(g, r.row, 1), QString::fromUtf8(r.description));
        EXPECT_EQ(cell(g, r.row, 2), QString::fromUtf8(r.amount));
        EXPECT_EQ(cell(g, r.row, 4), QString::fromUtf8(r.phic));
        EXPECT_EQ(cell(g, r.row, 5), QString::fromUtf8(r.share));
        EXPECT_EQ(cell(g, r.row, 6), QString::fromUtf8(r.excess));
        EXPECT_EQ(cell(g, r.row, 10), QString::fromUtf8(r.code));
        EXPECT_EQ(cell(g, r.row, 0).isEmpty(), r.header);
        EXPECT_EQ(coloured(g, r.row), r.header);
    }
    // One empty row after the last line, coloured like a header.
    EXPECT_EQ(g->Rows(), 15);
    // Row 14 comes after 13 data rows and the caption row, which makes the 15 rows counted above.
    EXPECT_EQ(cell(g, 14, 1), QString());
    EXPECT_TRUE(coloured(g, 14));

    grid::ctlGrid *f = w->grdProfFee;
    EXPECT_EQ(f->Rows(), 2);
    // Fee columns run code, description, amount, Payment, Discount, PHIC, HMO/Comp, Excess. The
    // excess is 5,000 - 1,000 - 0 - 500 - 1,000 = 2,500.
    const QStringList fee{"MD", "PROFESSIONAL FEE", "5000.00", "1000.00", "0.00", "500.00", "1000.00", "2500.00", "DOC1", "P", "F"};
    for (int c = 0; c < fee.size(); ++c)
        EXPECT_EQ(cell(f, 1, c), fee.at(c)) << c;

    // The shares total into the primary account, the rest of the bill into the second.
    EXPECT_EQ(w->txtPrimaryAccountNum->text(), QStringLiteral("C100"));
    EXPECT_EQ(w->txtPrimaryAccountName->text(), QStringLiteral("ACME CORP"));
    // Primary HB is the pharmacy's 200.00 share. The 1,200.00 HMO amount adds the fee share of
    // 1,000.00.
    EXPECT_EQ(w->txtPrimaryHB->text(), QStringLiteral("200.00"));
    EXPECT_EQ(w->txtPrimaryPF->text(), QStringLiteral("1,000.00"));
    EXPECT_EQ(w->txtHMOAmount->text(), QStringLiteral("1,200.00"));
    // Secondary is the rest: 8,200 - 200 = 8,000 for the hospital bill and 4,500 - 1,000 = 3,500
    // for the fees, 11,500 in all.
    EXPECT_EQ(w->txtSecondaryHB->text(), QStringLiteral("8,000.00"));
    EXPECT_EQ(w->txtSecondaryPF->text(), QStringLiteral("3,500.00"));
    EXPECT_EQ(w->txtExcess->text(), QStringLiteral("11,500.00"));
    EXPECT_FALSE(w->chkMultipleCompany->isChecked());
    // No multiple-company master row is stored for this stay, so the split counts as new.
    EXPECT_TRUE(w->storedSplit().NewPartition);
}

TEST_F(BreakdownTest, ABenefitRecordOutOfPlaceTakesARowOfItsOwnAndNullTextsShowEmpty)
{
    // Stay 900002 has no charges, so the grid keeps only its caption row until it is filled by
    // hand below.
    auto w = open<frmSOABreakDownPartition>(QStringLiteral("900002"));  // nothing loaded
    EXPECT_EQ(w->grdHospCharges->Rows(), 1);
    // The first record is a drugs line whose Description and ItemID are NULL. The second has
    // TransType '1', an empty revenue code and only PhilHealth 300, so no line can take it.
    db::Recordset rs = session.connection().execute(db::Statement(
        "SELECT '2' AS MedicareType, '0' AS TransType, 0 AS PHIC, 'D1' AS RevenueID, NULL AS Description, 100 AS Amount, "
        "0 AS Discount, 0 AS hmo, 0 AS hmo2, NULL AS ItemID, 'D' AS DrCr, 'H' AS LGRP "
        "UNION ALL SELECT '2', '1', 300, '', '', 0, 0, 0, 0, '', '', ''"));
    grid::ctlGrid *g = w->grdHospCharges;
    fillGroupedHospitalGrid(*g, rs, groupHospitalColumns(), QStringLiteral("REVENUE CHARGES"), false);
    EXPECT_EQ(cell(g, 1, 1), QStringLiteral("DRUGS AND MEDICINES"));
    EXPECT_EQ(cell(g, 1, 4), QString());
    // A NULL description shows as the bare prefix, not as text from the NULL.
    EXPECT_EQ(cell(g, 2, 1), QStringLiteral(">>"));
    EXPECT_EQ(cell(g, 2, 7), QString());
    EXPECT_EQ(cell(g, 3, 1), QString());
    // The unplaced PhilHealth gets a row with no description and no code. The header above keeps
    // an empty PhilHealth cell because nothing was matched to it.
    EXPECT_EQ(cell(g, 3, 4), QStringLiteral("300.00"));
    EXPECT_EQ(cell(g, 3, 10), QString());
    // Rows are caption, header, line, unplaced benefit and the empty row: 5.
    EXPECT_EQ(g->Rows(), 5);
}

TEST_F(BreakdownTest, ItemWindowListsEveryItemWithItsPartOfPhilHealthAndCountsItsEmptyRow)
{
    auto w = open<frmSOABreakdownPerItem>();
    grid::ctlGrid *g = w->grdHospCharges;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Statement of Account per Item"));
    EXPECT_EQ(g->Cols(), 13);
    EXPECT_EQ(w->optOptions.size(), 2);
    EXPECT_FALSE(w->Estimated());
    // Revenue order, no headers: D1 first.
    // It carries PhilHealth's part of the pharmacy (800.00 of the drugs); its excess is what that leaves.
    const QStringList first{"D1", "PHARMACY", "M1", "PARACETAMOL", "2000.00", "0.00", "800.00", "0.00", "1200.00", "M1", "D", "H", ""};
    // Columns: revenue, department, item, description, amount, column 5, PhilHealth part, share,
    // excess, then item code, DrCr and Lgrp. The excess is 2,000 - 800 = 1,200.
    for (int c = 0; c < first.size(); ++c)
        EXPECT_EQ(cell(g, 1, c), first.at(c)) << c;
    // Unlike the group window, the item window leaves its empty row uncoloured.
    EXPECT_EQ(g->Rows(), 9);  // seven items and the empty row
    EXPECT_FALSE(coloured(g, 8));
    EXPECT_EQ(cell(w->grdProfFee, 1, 4), QStringLiteral("5000.00"));
    EXPECT_EQ(cell(w->grdProfFee, 1, 8), QStringLiteral("0.00"));  // the group window's share is not the item window's

    // A share typed into the empty last row counts in the item window's totals.
    typeInto(g, 8, 7, QStringLiteral("250"));
    // The item window, unlike the group window, sums the empty row's share. That is why 250 lands
    // in Primary HB.
    EXPECT_EQ(cell(g, 8, 7), QStringLiteral("250.00"));
    EXPECT_EQ(w->txtPrimaryHB->text(), QStringLiteral("250.00"));
    EXPECT_EQ(w->txtSecondaryHB->text(), QStringLiteral("7,950.00"));  // 8,200.00 after PhilHealth
}

// The item window, the widest, fits a 1,280-pixel screen: it needs no more, opens no wider than
// the screen's room, and at that width every option shows whole inside it.
TEST_F(BreakdownTest, TheItemWindowFitsAScreenOf1280Pixels)
{
    auto w = open<frmSOABreakdownPerItem>();
    // The width the test takes as a 1,280-pixel screen's room.
    constexpr int kScreen = 1280 - 16;
    EXPECT_LE(w->minimumSizeHint().width(), kScreen);
    // On a screen too narrow for the window, its minimum width is the bound instead of the
    // screen's room.
    EXPECT_LE(w->width(), std::max(w->screen()->availableGeometry().width() - 16, w->minimumSizeHint().width()));
    w->resize(kScreen, 700);
    // Posted layout requests and events are flushed so the widths read below are the ones after
    // the resize.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    ASSERT_EQ(w->width(), kScreen);
    ASSERT_FALSE(w->optOptions.isEmpty());
    for (QRadioButton *opt : w->optOptions) {
        // The button's rectangle in the window's coordinates, so it can be checked against the
        // window's own rect.
        const QRect at(opt->mapTo(w.get(), QPoint(0, 0)), opt->size());
        EXPECT_TRUE(w->rect().contains(at)) << opt->text().toStdString();
        // A button narrower than its size hint would cut off part of its text.
        EXPECT_GE(opt->width(), opt->sizeHint().width()) << opt->text().toStdString();
    }
}

TEST_F(BreakdownTest, TypingAShareMovesItFromTheSecondAccountToThePrimary)
{
    auto w = open<frmSOABreakDownPartition>();
    grid::ctlGrid *g = w->grdHospCharges;
    // Row 5 is SUPPLIES (500.00, no PhilHealth), so a 500 share leaves its excess at 0.
    typeInto(g, 5, 5, QStringLiteral("500"));
    EXPECT_EQ(cell(g, 5, 5), QStringLiteral("500.00"));
    EXPECT_EQ(cell(g, 5, 6), QStringLiteral("0.00"));
    EXPECT_EQ(w->txtPrimaryHB->text(), QStringLiteral("700.00"));
    // Primary HB 200 + 500 = 700, and the HMO amount 700 + 1,000 = 1,700. Secondary HB falls to
    // 8,200 - 700 = 7,500, making the excess 7,500 + 3,500 = 11,000.
    EXPECT_EQ(w->txtHMOAmount->text(), QStringLiteral("1,700.00"));
    EXPECT_EQ(w->txtSecondaryHB->text(), QStringLiteral("7,500.00"));
    EXPECT_EQ(w->txtExcess->text(), QStringLiteral("11,000.00"));
    // The header keeps the sums of the load.
    EXPECT_EQ(cell(g, 3, 5), QStringLiteral("200.00"));

    // A share typed into the empty last row is not counted by the group window.
    typeInto(g, 14, 5, QStringLiteral("900"));
    // Row 14 is the empty row after the last line. The cell takes the value, but the totals do not
    // move.
    EXPECT_EQ(cell(g, 14, 5), QStringLiteral("900.00"));
    EXPECT_EQ(w->txtPrimaryHB->text(), QStringLiteral("700.00"));

    // A fee share with digit grouping counts whole in the line's excess and in the totals.
    typeInto(w->grdProfFee, 1, 6, QStringLiteral("1,500"));
    // The fee cell keeps the text as typed, grouping and all. Its excess is still computed from
    // 1,500: 5,000 - 1,000 - 0 - 500 - 1,500 = 2,000.
    EXPECT_EQ(cell(w->grdProfFee, 1, 6), QStringLiteral("1,500"));
    EXPECT_EQ(cell(w->grdProfFee, 1, 7), QStringLiteral("2000.00"));
    EXPECT_EQ(w->txtPrimaryPF->text(), QStringLiteral("1,500.00"));
    // Secondary PF is 4,500 - 1,500 = 3,000.
    EXPECT_EQ(w->txtSecondaryPF->text(), QStringLiteral("3,000.00"));
}

// A typed share must be an amount and no more than what is left of its line; a refusal says why and
// leaves the cell, the line's excess and the totals as they were.
// The items of one department share what the rule leaves of it (fn_ShareRoom), each within its own
// charges: the pharmacy's 2,300.00 less PhilHealth's 800.00 leave 1,500.00 for M1 (2,000.00) and M2
// (300.00) together, and the rows' excess adds up to what is left of it.
TEST_F(BreakdownTest, AnItemTakesNoMoreThanItsDepartmentLeavesAfterItsOtherItems)
{
    // The second pharmacy item is inserted before any window opens, because the windows read the
    // charges only when they load.
    database.run(QStringLiteral("INSERT INTO Billing.tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, ItemID, Description, "
                                "Amount, DrCr, Lgrp, TransDate) VALUES ('I', '900001', '9001', 'D1', 'M2', 'ASPIRIN', 300, 'D', 'H', "
                                "'2026-03-10 09:30:00')"));
    // Both the HMO item window and the personal one, frmSOABreakdownPerItem_QAV, must keep the
    // same limit.
    for (const bool personal : {false, true}) {
        SCOPED_TRACE(personal ? "personal" : "HMO");
        std::unique_ptr<ShareBreakdown> w;
        if (personal)
            w = open<frmSOABreakdownPerItem_QAV>();
        else
            w = open<frmSOABreakdownPerItem>();
        // The typed keys reach only an active window, so the test waits for activation.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        grid::ctlGrid *g = w->grdHospCharges;
        ASSERT_EQ(cell(g, 1, 2), QStringLiteral("M1"));
        ASSERT_EQ(cell(g, 2, 2), QStringLiteral("M2"));
        // At load, M1 carries all 800 of PhilHealth (2,000 - 800 = 1,200) and M2 none (300).
        EXPECT_EQ(cell(g, 1, 8), QStringLiteral("1200.00"));
        EXPECT_EQ(cell(g, 2, 8), QStringLiteral("300.00"));
        typeInto(g, 1, 7, QStringLiteral("1400"));
        // With M1's share at 1,400, its PhilHealth part drops to 600 and M2 takes the other 200.
        // That leaves M2 300 - 200 = 100, so the department's 1,500 is still the whole of what the
        // two rows leave.
        EXPECT_EQ(cell(g, 1, 8), QStringLiteral("0.00"));
        EXPECT_EQ(cell(g, 2, 8), QStringLiteral("100.00"));
        EXPECT_EQ(core::ToCurrency(cell(g, 1, 6)) + core::ToCurrency(cell(g, 2, 6)), db::Money::fromInt(800)) << "PhilHealth's part, all of it";
        prompter.messages.clear();
        typeInto(g, 2, 7, QStringLiteral("100.01"));
        // M2 can take only the 100.00 left of it, so one cent more is refused.
        EXPECT_EQ(prompter.lastText(), QStringLiteral("The share cannot be more than what is left of the line (100.00)."));
        // A refused entry stays open on its cell for a new value.
        EXPECT_TRUE(entryOpenOn(g, 2, 7));
        typeInto(g, 2, 7, QStringLiteral("100"));
        EXPECT_EQ(cell(g, 1, 8), QStringLiteral("0.00"));
        EXPECT_EQ(cell(g, 2, 8), QStringLiteral("0.00"));
    }
}

// A doctor's share of a senior citizen's or PWD's discount (an 'FD' line) is his Discount, never a
// payment as well: each share window shows it once, leaves the share all that is left of his fee,
// and counts the fees as the rule does (5,000.00 less the discount 400.00 and PhilHealth 500.00).
TEST_F(BreakdownTest, ADoctorsShareOfTheDiscountIsCountedOnce)
{
    database.run(QStringLiteral("INSERT INTO Billing.tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, "
                                "Amount, DrCr, Lgrp, TransDate) VALUES ('I', '900001', '9001', 'D9001', 'FD', 'DOC1', 'DISCOUNT', 400, 'P', "
                                "'S', '2026-03-12 10:00:00')"));
    // Columns are found by caption because the windows order their fee columns differently. A
    // missing caption fails the test but returns 0, so the checks after it still run.
    const auto column = [](grid::ctlGrid *g, const char *caption) {
        for (int c = 0; c < g->Cols(); ++c)
            if (g->GetText(0, c) == QLatin1String(caption))
                return c;
        ADD_FAILURE() << "no column " << caption;
        return 0;
    };
    const auto feeRow = [&](ShareBreakdown &w, const char *phic, const char *excess) {
        grid::ctlGrid *f = w.grdProfFee;
        EXPECT_EQ(cell(f, 1, column(f, "Payment")), QStringLiteral("1000.00"));
        EXPECT_EQ(cell(f, 1, column(f, "Discount")), QStringLiteral("400.00"));
        // The PhilHealth column's caption differs between windows, so the caller names it.
        EXPECT_EQ(cell(f, 1, column(f, phic)), QStringLiteral("500.00"));
        EXPECT_EQ(cell(f, 1, column(f, "Excess")), QString::fromLatin1(excess));
    };
    {
        SCOPED_TRACE("per item");
        auto w = open<frmSOABreakdownPerItem>();
        // The item window has no fee share: 5,000 - 1,000 - 400 - 500 = 3,100.
        feeRow(*w, "PHIC", "3100.00");
    }
    {
        SCOPED_TRACE("HMO computation");
        auto w = open<frmSOABreakDown>();
        // Here the stored 1,000 share also comes off: 3,100 - 1,000 = 2,100.
        feeRow(*w, "SSS/GSIS", "2100.00");
    }
    auto w = open<frmSOABreakDownPartition>();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    feeRow(*w, "PHIC", "2100.00");
    // The fees as the rule counts them: 5,000 - 400 - 500 = 4,100. Of that, 3,100 is left for the
    // secondary account after the 1,000 share.
    EXPECT_EQ(w->txtProfFee->text(), QStringLiteral("4100"));
    EXPECT_EQ(w->txtSecondaryPF->text(), QStringLiteral("3,100.00"));
    // All that is left of the fee for the share: 1,000.00 stored and 2,100.00.
    prompter.messages.clear();
    // The limit is the cell's current share plus the excess, 1,000 + 2,100. So exactly 3,100 is
    // accepted without a message.
    typeInto(w->grdProfFee, 1, column(w->grdProfFee, "HMO/Comp"), QStringLiteral("3100"));
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.lastText().toStdString();
    EXPECT_EQ(cell(w->grdProfFee, 1, column(w->grdProfFee, "Excess")), QStringLiteral("0.00"));
    EXPECT_EQ(w->txtPrimaryPF->text(), QStringLiteral("3,100.00"));
    EXPECT_EQ(w->txtSecondaryPF->text(), QStringLiteral("1,000.00"));
}

TEST_F(BreakdownTest, AShareThatIsNoAmountOrMoreThanItsLineLeavesIsRefused)
{
    auto w = open<frmSOABreakDownPartition>();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    grid::ctlGrid *fees = w->grdProfFee;
    auto *entry = fees->findChild<QLineEdit *>(QStringLiteral("txtEntry"));
    const QString share = cell(fees, 1, 6), excess = cell(fees, 1, 7), primary = w->txtPrimaryPF->text();
    // Types text into the fee share cell through the real entry box, replacing the cell's old
    // text. A second Return is sent only when the first neither raised a message nor committed.
    auto type = [&](const QString &text) {
        prompter.messages.clear();
        fees->setRow(1);
        fees->setCol(6);
        fees->ShowEntry();
        // The keys go to the focused widget, so the entry must hold focus before typing.
        ASSERT_EQ(QApplication::focusWidget(), entry);
        entry->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The grid lets its first validation pass without a commit.
        if (prompter.messages.isEmpty() && entryOpenOn(fees, 1, 6) && entry->text() == text)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    // Each refused entry with the one message it must raise. "12abc" is refused here even though
    // incrementalCost would read its leading 12.
    const struct {
        const char *typed;
        const char *message;
    } refused[] = {{"12abc", "Please enter a valid amount."},
                   {"abc", "Please enter a valid amount."},
                   {"3500.01", "The share cannot be more than what is left of the line (3,500.00)."}};
    for (const auto &c : refused) {
        type(QString::fromLatin1(c.typed));
        ASSERT_EQ(prompter.messages.size(), 1) << c.typed;
        EXPECT_EQ(prompter.lastText(), QString::fromLatin1(c.message));
        // A refusal must leave the entry open and the share, the excess and Primary PF as they
        // were.
        EXPECT_TRUE(entryOpenOn(fees, 1, 6)) << c.typed;
        EXPECT_EQ(cell(fees, 1, 6), share) << c.typed;
        EXPECT_EQ(cell(fees, 1, 7), excess) << c.typed;
        EXPECT_EQ(w->txtPrimaryPF->text(), primary) << c.typed;
    }
    // All that is left of the line is taken.
    type(QStringLiteral("3,500"));
    // The ceiling is the 1,000 share plus the 2,500 excess, so "3,500" takes exactly all of it.
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.lastText().toStdString();
    EXPECT_EQ(cell(fees, 1, 7), QStringLiteral("0.00"));
    EXPECT_EQ(w->txtPrimaryPF->text(), QStringLiteral("3,500.00"));
}

TEST_F(BreakdownTest, ALineExcessIsRecomputedFromItsCellsAfterEveryCommit)
{
    auto w = open<frmSOABreakDownPartition>(QStringLiteral("900002"));
    // One room line: 1,000 less discount 100, PhilHealth 200 and share 300 leaves an excess of
    // 400.
    db::Recordset rs = session.connection().execute(db::Statement(
        "SELECT '1' AS MedicareType, '0' AS TransType, 200 AS PHIC, 'R1' AS RevenueID, 'ROOM' AS Description, "
        "1000 AS Amount, 100 AS Discount, 300 AS hmo, 0 AS hmo2, '' AS ItemID, 'D' AS DrCr, 'H' AS LGRP"));
    grid::ctlGrid *g = w->grdHospCharges;
    fillGroupedHospitalGrid(*g, rs, groupHospitalColumns(), QStringLiteral("REVENUE CHARGES"), false);
    EXPECT_EQ(cell(g, 2, 6), QStringLiteral("400.00"));
    typeInto(g, 2, 5, QStringLiteral("300"));
    EXPECT_EQ(cell(g, 2, 5), QStringLiteral("300.00"));
    // Committing the same 300 again leaves 400, because the excess is rebuilt from the row's cells
    // and the share is not taken off twice.
    EXPECT_EQ(cell(g, 2, 6), QStringLiteral("400.00"));
}

TEST_F(BreakdownTest, AHeaderRowOpensNoEntryBox)
{
    auto w = open<frmSOABreakDownPartition>();
    grid::ctlGrid *g = w->grdHospCharges;
    const QRect r = g->grid()->cellRect(3, 5);
    // The cell's centre is mapped from grid to viewport coordinates because the click goes to the
    // viewport.
    QTest::mouseClick(g->grid()->viewport(), Qt::LeftButton, {}, g->grid()->viewport()->mapFrom(g->grid(), r.center()));
    // Row 3 is the DRUGS AND MEDICINES header, whose share sum of 200.00 must stay as loaded.
    EXPECT_FALSE(entryOpenOn(g, 3, 5));
    EXPECT_EQ(cell(g, 3, 5), QStringLiteral("200.00"));
}

TEST_F(BreakdownTest, WithoutAPayingAccountTheGroupWindowTakesNoShares)
{
    // Two cases with no account to take shares: an empty account, and an account equal to the
    // hospital number.
    for (const QString &account : {QString(), QStringLiteral("9001")}) {
        SCOPED_TRACE(account.toStdString());
        auto w = std::make_unique<frmSOABreakDownPartition>();
        w->setAdmissionNumber(QStringLiteral("900001"));
        w->setAccountNum(account);
        w->setHospNum(QStringLiteral("9001"));
        w->show();
        // ShowEntry is asked for an ordinary line in each grid. It must open nothing.
        for (grid::ctlGrid *g : {w->grdHospCharges, w->grdProfFee}) {
            g->setRow(g == w->grdHospCharges ? 4 : 1);
            g->setCol(g == w->grdHospCharges ? 5 : 6);
            g->ShowEntry();
            EXPECT_FALSE(entryOpenOn(g, g->Row(), g->Col()));
        }
        EXPECT_FALSE(w->chkMultipleCompany->isEnabled());
    }
    // The item window stays editable.
    auto item = open<frmSOABreakdownPerItem>(QStringLiteral("900001"), QString());
    // The item window was opened with an empty second input, yet row 1's share cell still opens an
    // entry.
    item->grdHospCharges->setRow(1);
    item->grdHospCharges->setCol(7);
    item->grdHospCharges->ShowEntry();
    EXPECT_TRUE(entryOpenOn(item->grdHospCharges, 1, 7));
}

TEST_F(BreakdownTest, AStoredSplitIsShownWhenTheWindowOpens)
{
    // A stored split: primary C100 with 1,500 (1,000 hospital bill, 500 fees) and a second account
    // 9001 with 12,345.50 (10,000 and 2,345.50).
    database.run(QStringLiteral(
        "INSERT INTO Billing.tbParsMultipleCompanyMaster (IDNum, PrimaryAccount, PrimaryAccountAmount, HospBillPrimary, "
        "ProfFeePrimary, Account1, Account1Amount, HospBill1, ProfFee1) VALUES "
        "('900001', 'C100', 1500, 1000, 500, '9001', 12345.5, 10000, 2345.5)"));
    auto w = open<frmSOABreakDownPartition>();
    EXPECT_TRUE(w->chkMultipleCompany->isChecked());
    EXPECT_TRUE(w->fraSecondary->isEnabled());
    EXPECT_FALSE(w->storedSplit().NewPartition);
    EXPECT_EQ(w->txtAccount->text(), QStringLiteral("9001"));
    EXPECT_EQ(w->txtSecondaryHB->text(), QStringLiteral("10,000.00"));
    EXPECT_EQ(w->txtSecondaryPF->text(), QStringLiteral("2,345.50"));
    // Excess is the second account's 10,000 + 2,345.50.
    EXPECT_EQ(w->txtExcess->text(), QStringLiteral("12,345.50"));
    // Shares in the grids: the primary fields follow them.
    EXPECT_EQ(w->txtHMOAmount->text(), QStringLiteral("1,200.00"));

    // With no shares in the grids the stored primary amounts stand, unformatted.
    database.run(QStringLiteral("DELETE FROM Billing.tbBillHMOCharges"));
    auto bare = open<frmSOABreakDownPartition>();
    // Once the grid shares are deleted, the stored primary figures are shown as stored, without
    // formatting.
    EXPECT_EQ(bare->txtHMOAmount->text(), QStringLiteral("1500"));
    EXPECT_EQ(bare->txtPrimaryHB->text(), QStringLiteral("1000"));
    EXPECT_EQ(bare->txtPrimaryPF->text(), QStringLiteral("500"));
    EXPECT_TRUE(bare->chkMultipleCompany->isEnabled());
}

TEST_F(BreakdownTest, AReloadLeavesNoLineOfTheEarlierLoad)
{
    auto w = open<frmSOABreakDownPartition>();
    EXPECT_EQ(w->grdHospCharges->Rows(), 15);
    // Only R1's and MD's lines remain for the reload to find.
    database.run(QStringLiteral("DELETE FROM Billing.tbBillDailyBill WHERE RevenueID NOT IN ('R1', 'MD')"));
    w->Refresh_Data();
    // The second refresh checks that reloading adds nothing to what is already shown.
    w->Refresh_Data();
    grid::ctlGrid *g = w->grdHospCharges;
    // The grid holds the caption row, R1's header, R1's line and the empty row.
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ(cell(g, 2, 0), QStringLiteral("R1"));
    EXPECT_EQ(cell(g, 3, 0), QString());
    // Row 3 may be coloured only as the empty row, never as a header with text.
    EXPECT_FALSE(coloured(g, 3) && !cell(g, 3, 1).isEmpty());
    EXPECT_EQ(w->grdProfFee->Rows(), 2);
}

TEST_F(BreakdownTest, AFailingLoadShowsTheErrorAndClosesTheWindow)
{
    // With no billing object the load fails inside the window.
    core::g().BillingClass = nullptr;
    auto w = open<frmSOABreakDownPartition>();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages.at(0).title, QStringLiteral("Error"));
    // The window may take up to 10,000 ms to disappear after the error.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 10000));
}

TEST_F(BreakdownTest, TheWindowsOpenThroughTheWindowSeamWithTheOpenersInputs)
{
    // The windows must be registered by name before core::openDialog can open them.
    registerWindows();
    const QStringList names{"frmSOABreakDownPartition", "frmSOABreakdownPerItem", "frmSOABreakDownPartitionVer2",
                            "frmSOABreakdownPerItem_QAV"};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        QString loadedAccount;
        // Shows the dialog opened by name and records the account it loaded, to prove the inputs
        // arrived. It then clicks optOptions_1 and returns the dialog's result.
        prompter.onDialog([&](QDialog &d) {
            d.show();
            loadedAccount = d.findChild<QLineEdit *>(QStringLiteral("txtPrimaryAccountNum"))->text();
            d.findChild<QRadioButton *>(QStringLiteral("optOptions_1"))->click();
            return d.result();
        });
        const core::DialogResult r = core::openDialog(name,
                                                      {{"AdmissionNumber", "900001"}, {"HospNumber", "9001"},
                                                       {"AccountNum", "C100"}, {"AccountName", "ACME CORP"}});
        EXPECT_TRUE(r.opened);
        EXPECT_EQ(loadedAccount, QStringLiteral("C100"));
        // Each window hands back a PrintSOA property to the caller.
        EXPECT_TRUE(r.properties.contains(QStringLiteral("PrintSOA")));
    }
    // The prompter records each dialog's name in the order opened.
    EXPECT_EQ(prompter.dialogs, names);
    // The HMO computation window takes the two numbers the main window's toolbar gives it.
    QString loadedRow;
    prompter.onDialog([&](QDialog &d) {
        d.show();
        loadedRow = d.findChild<grid::ctlGrid *>(QStringLiteral("grdHospCharges"))->GetText(2, 0);
        // Rejecting the window still counts as opened. The row is read before rejecting, so the
        // load from the two numbers is already seen.
        return QDialog::Rejected;
    });
    EXPECT_TRUE(core::openDialog(QStringLiteral("frmSOABreakDown"), {{"AdmissionNumber", "900001"}, {"HospNumber", "9001"}}).opened);
    EXPECT_EQ(loadedRow, QStringLiteral("R1"));
}

TEST(BreakdownRules, ManySmallSharesTotalExactly)
{
    // Row 0 stands for the caption row, followed by 3,000 shares alternating 0.10 and 0.20.
    QStringList shares{QString()};
    for (int i = 0; i < 3000; ++i)
        shares << (i % 2 ? QStringLiteral("0.20") : QStringLiteral("0.10"));
    // Every row reports code R1 in column 0 and its share in column 5.
    const CellText cells = [&](int r, int c) { return c == 0 ? QStringLiteral("R1") : shares.at(r); };
    // 1,500 × 0.10 + 1,500 × 0.20 = 450 exactly, with no drift across 3,000 additions.
    EXPECT_EQ(sumShares(cells, shares.size(), 5, true), db::Money::fromInt(450));
    // fromUnits(3000) is 0.30, at 10,000 units to 1.00 as the incrementalCost cases show. The HMO
    // amount is 450 + 0.30, and the excess is 1,000 - 450 plus 1 - 0.30, which gives 550.70.
    const AccountTotals t = computeTotal(sumShares(cells, shares.size(), 5, true), db::Money::fromUnits(3000),
                                         db::Money::fromInt(1000), db::Money::fromInt(1));
    EXPECT_EQ(t.hmoAmount.toString(2), QStringLiteral("450.30"));
    EXPECT_EQ(t.secondaryHB, db::Money::fromInt(550));
    EXPECT_EQ(t.excess.toString(4), QStringLiteral("550.7000"));
    // incrementalCost reads grouped digits and decimals, keeps the leading digits of "12abc" and
    // gives 0 for text with no digits or for empty text.
    for (const auto &[typed, cost] : {std::pair{"1,500", 15000000}, std::pair{"250.5", 2505000}, std::pair{"12abc", 120000},
                                      std::pair{"abc", 0}, std::pair{"", 0}})
        EXPECT_EQ(incrementalCost(QString::fromLatin1(typed)).units(), cost) << typed;
    // The personal rule puts the bill less the shares (1,000 - 450 = 550) into the primary account
    // and the shares (450) into the excess.
    const AccountTotals p = computeTotalPersonal(db::Money::fromInt(450), db::Money(), db::Money::fromInt(1000), db::Money());
    EXPECT_EQ(p.primaryHB, db::Money::fromInt(550));
    EXPECT_EQ(p.excess, db::Money::fromInt(450));
}
