/*
 * Checks ui::FlexGrid: binding a recordset, cell sizes and positions in twips, cell colour and
 * bold, bounds checks, clicks on the heading row, and row removal. revenueCodes builds a two-row
 * table in a TestDatabase and returns its query result for binding.
 */
#include "grid/FlexGrid.h"
#include "support/TestDatabase.h"

#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using testing_support::TestDatabase;
using ui::FlexGrid;

namespace {

db::Recordset revenueCodes(TestDatabase &db)
{
    // Row LB has a midnight date and a null location. Row XR has a time of day and a location.
    db.run(QStringLiteral(
        "CREATE TABLE Build_File.tbRevenue (RevenueID VARCHAR(4), Revenue VARCHAR(40), Rate MONEY, LastUsed DATETIME,"
        " LocationID VARCHAR(4));"
        "INSERT INTO Build_File.tbRevenue VALUES ('LB', 'LABORATORY', 1250.5, '2026-03-04 00:00:00', NULL);"
        "INSERT INTO Build_File.tbRevenue VALUES ('XR', 'X-RAY', 800, '2026-03-05 14:30:00', '02');"));
    // The query binds "%" to LIKE so that both rows come back, ordered LB first.
    return db->execute(db::Statement(
        "SELECT RevenueID AS Code, Revenue AS Description, Rate, LastUsed, LocationID FROM Build_File..tbRevenue"
        " WHERE RevenueID LIKE ? ORDER BY RevenueID").arg(QStringLiteral("%")));
}

} // namespace

TEST(FlexGrid, BindingAResultSetPutsHeadingsAndValuesRightOfTheFixedColumn)
{
    TestDatabase db;
    FlexGrid grid;
    // Six columns is one fixed column plus the five fields, so binding leaves the count unchanged.
    grid.setCols(6);
    grid.setColWidth(0, 0);
    grid.setColWidth(1, 1200);
    grid.setRecordset(revenueCodes(db));

    // One heading row plus one row per record gives 3. Headings come from the field aliases,
    // starting at column 1, and the fixed column stays empty.
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 6);
    const QStringList headings = {grid.TextMatrix(0, 1), grid.TextMatrix(0, 2), grid.TextMatrix(0, 3),
                                  grid.TextMatrix(0, 4), grid.TextMatrix(0, 5)};
    EXPECT_EQ(headings, QStringList({"Code", "Description", "Rate", "LastUsed", "LocationID"}));
    EXPECT_EQ(grid.TextMatrix(0, 0), QString());
    EXPECT_EQ(grid.TextMatrix(1, 0), QString());

    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("LB"));
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("1250.5"));
    // A midnight value shows as a date alone, zero-padded. A value with a time shows unpadded,
    // with a 12-hour time, as in row 2.
    EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("03/04/2026"));
    EXPECT_EQ(grid.TextMatrix(1, 5), QString());  // null
    EXPECT_EQ(grid.TextMatrix(2, 4), QStringLiteral("3/5/2026 2:30:00 PM"));
    EXPECT_EQ(grid.TextMatrix(2, 5), QStringLiteral("02"));

    // Widths set before binding stay; a zero width hides the fixed column.
    EXPECT_EQ(grid.ColWidth(0), 0);
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_EQ(grid.ColWidth(1), 1200);
    // The first data cell is current.
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);

    // A result without rows leaves the heading row alone.
    grid.setRecordset(db->execute(db::Statement("SELECT RevenueID FROM Build_File..tbRevenue WHERE RevenueID = ?").arg("ZZ")));
    // With no records, the grid keeps only the heading row and shrinks to the fixed column plus
    // the one field.
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("RevenueID"));
}

TEST(FlexGrid, CellGeometryInTwipsFollowsWidthsAndHiddenColumns)
{
    FlexGrid grid;
    grid.resize(400, 200);
    grid.setRows(5);
    grid.setCols(4);
    grid.setColWidth(0, 0);
    // 1000 twips are laid out as 67 pixels, so column positions step by that pixel width converted
    // back, while ColWidth still returns the stored 1000.
    grid.setColWidth(1, 1000);  // not a whole number of pixels: reads back as given
    grid.setColWidth(2, 1500);
    // A zero row height makes the row invisible and gives it no room.
    grid.setRowHeight(2, 0);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    EXPECT_EQ(grid.ColWidth(1), 1000);
    EXPECT_EQ(grid.ColWidth(2), 1500);
    EXPECT_EQ(grid.ColPos(2) - grid.ColPos(1), ui::twipsFromPixels(67));
    EXPECT_EQ(grid.RowHeight(2), 0);
    EXPECT_FALSE(grid.RowIsVisible(2));
    EXPECT_TRUE(grid.RowIsVisible(3));

    grid.setRowCol(3, 2);
    EXPECT_EQ(grid.CellLeft(), grid.ColPos(2));
    EXPECT_EQ(grid.CellTop(), grid.RowPos(3));
    // The reported cell width excludes one pixel for the grid line.
    EXPECT_EQ(grid.CellWidth(), 1500 - ui::twipsFromPixels(1));  // inside the grid line
    EXPECT_EQ(grid.RowPos(3), grid.RowPos(1) + grid.RowHeight(1));  // row 2 takes no room

    // colorFromValue reads the low byte as red.
    grid.setCellBackColor(3, 2, ui::colorFromValue(0x0000FF));  // red in the low byte
    EXPECT_EQ(grid.CellBackColor(3, 2), QColor(255, 0, 0));
    // Bold is set on heading cell (0, 1) only, so the data cell below stays plain.
    grid.setCellFontBold(0, 1, true);
    EXPECT_TRUE(grid.CellFontBold(0, 1));
    EXPECT_FALSE(grid.CellFontBold(1, 1));
}

TEST(FlexGrid, CellsOutsideTheGridAreRefused)
{
    FlexGrid grid;
    grid.setRows(3);
    grid.setCols(3);
    // Rows and columns are 0 to 2 here, so row 3, column -1 and column 3 all throw, and so does
    // setting the width of column 5.
    EXPECT_THROW(grid.TextMatrix(3, 0), std::out_of_range);
    EXPECT_THROW(grid.setTextMatrix(0, -1, QStringLiteral("x")), std::out_of_range);
    EXPECT_THROW(grid.setRowCol(1, 3), std::out_of_range);
    EXPECT_THROW(grid.setColWidth(5, 100), std::out_of_range);
}

TEST(FlexGrid, AClickOnAHeadingKeepsTheCurrentCell)
{
    FlexGrid grid;
    grid.resize(300, 200);
    grid.setRows(4);
    grid.setCols(3);
    // The leading bar leaves column 0 without a heading, and Code and Amount become the headings
    // of columns 1 and 2.
    grid.setFormatString(QStringLiteral("|<Code|>Amount"));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Code"));
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("Amount"));

    int clicks = 0;
    QObject::connect(&grid, &FlexGrid::Click, [&] { ++clicks; });
    grid.setRowCol(2, 1);
    // A click on the heading row emits Click but leaves the current cell at (2, 1). A click on a
    // data cell moves the current cell to it.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 2)).center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(3, 2)).center());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 2);
}

TEST(FlexGrid, TheLastRowBelowTheHeadingsCannotBeRemoved)
{
    ui::FlexGrid grid;
    grid.setCols(3);
    grid.setRows(3);
    grid.setTextMatrix(1, 1, "first");
    grid.setTextMatrix(2, 1, "second");
    // Removing row 1 moves "second" up into it.
    grid.RemoveItem(1);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 1), "second");
    // Removing the only row below the headings throws, and the row keeps its text.
    EXPECT_THROW(grid.RemoveItem(1), ui::LastRowError);
    EXPECT_EQ(grid.TextMatrix(1, 1), "second");
    // The leading tab leaves column 0 empty and puts "third" in column 1 of a new last row, so
    // after row 1 is removed, "third" is at row 1.
    grid.AddItem("\tthird");
    grid.RemoveItem(1);
    EXPECT_EQ(grid.TextMatrix(1, 1), "third");
}
