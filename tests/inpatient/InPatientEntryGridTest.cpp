/*
 * Checks the revenue entry grid of the in-patient screen: its column layout and per-column flags,
 * which cells the floating entry box opens on and what it proposes, where a click lands, and how
 * typed keys are filtered per column. Each test builds an EntryFixture, which opens admission
 * 260301, clicks option button 0 and keeps the screen, its entry grid and the txtRevenueEntry box.
 * A cell is then entered in one of two ways: by a real mouse click, or by calling moveEntryCell
 * and then grdRevenueEntry_EnterCell. The two ways are not the same, because only a click onto an
 * empty row is moved back to its first column.
 */
#include "ScreenFixture.h"

#include "grid/FlexGrid.h"

#include <QTest>

#include <gtest/gtest.h>

using testing_support::ScreenFixture;
using inpatient::frmInPatient;

namespace {

// The grid and the entry box are looked up only after option 0 has been clicked; the layout test
// shows that this click leaves the entry box on row 1, Dept. Code.
struct EntryFixture : ScreenFixture {
    frmInPatient *s = nullptr;
    ui::FlexGrid *grid = nullptr;
    QLineEdit *entry = nullptr;
    EntryFixture()
    {
        s = open(QStringLiteral("260301"));
        s->optionButton(0)->click();
        grid = s->entryGrid();
        entry = s->box(QStringLiteral("txtRevenueEntry"));
    }
    // Clicks the centre of the cell on the grid's viewport, so the grid's own mouse handling
    // chooses the cell, unlike a direct moveEntryCell call.
    void click(int row, int col)
    {
        const QRect cell = grid->cellRect(row, col);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

} // namespace

TEST(InPatientEntryGrid, LayoutOfTheEntryGrid)
{
    EntryFixture f;
    struct Column {
        int col;
        const char *heading;
        bool shown, locked, lookup;
        int keyType;
    };
    // Each row lists a column's heading, whether it has width, and its SkipColumn, LookupColumn
    // and ColumnFilter values; columns 8, 12 and 14 are zero-width, locked and have blank
    // headings.
    const Column columns[] = {
        {1, "Dept. Code", true, false, false, 1}, {2, "Item Code", true, false, true, 1},
        {3, "Doc. Num", true, false, true, 0},    {4, "Description", true, true, false, 0},
        {5, "Price", true, true, false, 3},       {6, "Quantity", true, false, false, 2},
        {7, "Amount", true, false, false, 0},     {8, "", false, true, false, 0},
        {12, "", false, true, false, 0},          {14, "", false, true, false, 0},
        {15, "Req. Doc.", true, false, false, 1},
    };
    // 40 rows with one fixed heading row and 16 columns; column 0 has zero width, so it never
    // shows.
    EXPECT_EQ(f.grid->Rows(), 40);
    EXPECT_EQ(f.grid->Cols(), 16);
    EXPECT_EQ(f.grid->FixedRows(), 1);
    EXPECT_EQ(f.grid->ColWidth(0), 0);
    for (const Column &c : columns) {
        EXPECT_EQ(f.grid->TextMatrix(0, c.col), QString::fromLatin1(c.heading)) << c.col;
        EXPECT_EQ(f.grid->ColWidth(c.col) > 0, c.shown) << c.col;
        EXPECT_EQ(f.s->SkipColumn[c.col], c.locked) << c.col;
        EXPECT_EQ(f.s->LookupColumn[c.col], c.lookup) << c.col;
        EXPECT_EQ(f.s->ColumnFilter[c.col], c.keyType) << c.col;
    }
    EXPECT_GT(f.grid->ColWidth(4), f.grid->ColWidth(7)) << "Description is the widest";
    // The tab opens on row 1, Dept. Code, with the entry box there and Save off.
    EXPECT_EQ(f.grid->Row(), 1);
    EXPECT_EQ(f.grid->Col(), 1);
    EXPECT_FALSE(f.entry->isHidden());
    // The entry box is placed exactly over the current cell's rectangle.
    EXPECT_EQ(f.entry->geometry(), f.grid->cellRect(1, 1));
    EXPECT_EQ(f.s->LastDocNum, QString());
}

TEST(InPatientEntryGrid, EnteringCellsProposesAndSkipsWhatIsLocked)
{
    EntryFixture f;
    // Quantity proposes 1, selected; Doc. Num the last document number (none right after opening).
    f.grid->setTextMatrix(1, 1, QStringLiteral("LB"));
    // Quantity is blanked so that the screen proposes its default instead of keeping a value.
    f.grid->setTextMatrix(1, 6, QString());
    f.s->moveEntryCell(1, 6);
    f.s->grdRevenueEntry_EnterCell();
    EXPECT_EQ(f.entry->text(), QStringLiteral("1"));
    EXPECT_EQ(f.entry->selectedText(), QStringLiteral("1"));
    f.s->moveEntryCell(1, 3);
    f.s->grdRevenueEntry_EnterCell();
    EXPECT_EQ(f.entry->text(), QString());
    // Entering the same cell again after LastDocNum is set shows that Doc. Num reads the last
    // document number each time it is entered.
    f.s->LastDocNum = QStringLiteral("C1600BI");
    f.s->grdRevenueEntry_EnterCell();
    EXPECT_EQ(f.entry->text(), QStringLiteral("C1600BI"));

    // Description and a locked Price open nothing.
    f.grid->setTextMatrix(1, 4, QStringLiteral("LABORATORY"));
    f.s->grdRevenueEntry_LeaveCell();
    f.s->moveEntryCell(1, 4);
    f.s->grdRevenueEntry_EnterCell();
    EXPECT_TRUE(f.entry->isHidden());
    f.grid->setTextMatrix(1, 5, QStringLiteral("280.00"));
    // A real click on a filled Price cell still leaves the entry box hidden.
    f.click(1, 5);
    EXPECT_TRUE(f.entry->isHidden());
}

TEST(InPatientEntryGrid, ClickOnAnEmptyCellBeginsARowButTheProgramsMovesKeepTheirColumn)
{
    EntryFixture f;
    // Column 6 of the empty row 3 is redirected to column 1, so a click on a blank row starts it
    // at Dept. Code.
    f.click(3, 6);
    EXPECT_EQ(f.grid->Row(), 3);
    EXPECT_EQ(f.grid->Col(), 1);
    EXPECT_FALSE(f.entry->isHidden());
    EXPECT_EQ(f.entry->geometry(), f.grid->cellRect(3, 1));
    // A filled cell is entered where it is.
    f.grid->setTextMatrix(3, 7, QStringLiteral("150.00"));
    f.click(3, 7);
    EXPECT_EQ(f.grid->Col(), 7);
    EXPECT_EQ(f.entry->text(), QStringLiteral("150.00"));
    // The entry's own move onto an empty cell of the row stays there.
    f.s->moveEntryCell(4, 2);
    f.s->grdRevenueEntry_EnterCell();
    EXPECT_EQ(f.grid->Col(), 2);
    EXPECT_EQ(f.entry->geometry(), f.grid->cellRect(4, 2));
}

TEST(InPatientEntryGrid, EntryBoxFiltersKeysByColumn)
{
    EntryFixture f;
    struct Case {
        int col;
        const char *typed;
        const char *shown;
    };
    // Dept. Code, Amount and Req. Doc. only upper-case the text, Item Code also drops the
    // apostrophe, and Quantity keeps digits, the point and the minus but drops letters.
    const Case cases[] = {{1, "lb", "LB"}, {2, "lb0'1", "LB01"}, {6, "1a2.5-", "12.5-"}, {7, "12ab", "12AB"}, {15, "dr1", "DR1"}};
    for (const Case &c : cases) {
        f.s->moveEntryCell(2, c.col);
        f.s->grdRevenueEntry_EnterCell();
        // The box is cleared after entering the cell, because entering may propose text such as
        // the 1 in Quantity.
        f.entry->clear();
        QTest::keyClicks(f.entry, QString::fromLatin1(c.typed));
        EXPECT_EQ(f.entry->text(), QString::fromLatin1(c.shown)) << c.col;
    }
}
