/*
 * Tests the entry box that ctlGrid opens over a cell: the events it raises and their order, how
 * each column's key filter shapes typed keys and the committed text, how Enter, the browse button
 * and mouse clicks commit and move the cursor, and how rows are numbered, removed, inserted and
 * coloured. The EntryGrid fixture finds the box and its button by object name and logs each raised
 * event with the cursor's row and column, which tests compare as plain strings. Hooks let a test
 * refuse cells or validations and act inside AfterValidate or Browse. The last two tests use a
 * bare grid with no fixture.
 */
#include "grid/ctlGrid.h"
#include "grid/FlexGrid.h"
#include "platform/ui/KeyPreview.h"
#include "support/Clerk.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using grid::ctlGrid;

namespace {

// A window holding a five-column entry grid (column 0 fixed) with one data row; every event the
// grid raises is logged with the cell it concerns.
class EntryGrid : public ::testing::Test {
protected:
    // Columns and rows are set before the signals are connected, and the window is shown last.
    // Showing it gives the grid focus, which opens the box, so the log is cleared at the end to
    // start each test empty.
    void SetUp() override
    {
        window.resize(700, 300);
        auto *layout = new QVBoxLayout(&window);
        g = new ctlGrid(&window);
        layout->addWidget(g);
        g->setCols(5);
        g->setRows(2);
        for (int c = 1; c < 5; ++c)
            g->SetColWidth(c, 1500);
        // The box and its browse button are children of the grid, reached by object name; tests
        // type into and click these widgets directly.
        entry = g->findChild<QLineEdit *>(QStringLiteral("txtEntry"));
        browse = g->findChild<QPushButton *>(QStringLiteral("cmdEntry"));

        QObject::connect(g, &ctlGrid::EnterCell, [this](bool &cancel) {
            events << at(QStringLiteral("EnterCell"));
            // A cell is refused only while a test has installed refuseCell and it returns true;
            // with no hook every cell is accepted.
            cancel = refuseCell && refuseCell();
        });
        QObject::connect(g, &ctlGrid::FocusEntry, [this] { events << at(QStringLiteral("FocusEntry")); });
        QObject::connect(g, &ctlGrid::ValidateEntry, [this](bool &cancel) {
            events << at(QStringLiteral("ValidateEntry"));
            // The flag answers every validation until the test resets it, not just the next one.
            cancel = refuseValidation;
        });
        QObject::connect(g, &ctlGrid::AfterValidate, [this] {
            events << at(QStringLiteral("AfterValidate"));
            if (afterValidate)
                afterValidate();
        });
        QObject::connect(g, &ctlGrid::Browse, [this] {
            // Browse is logged without a cell, so expectations name it as the bare word.
            events << QStringLiteral("Browse");
            if (onBrowse)
                onBrowse();
        });

        window.show();
        // Keys are later sent to whatever has focus, so the test stops here if the window cannot
        // be made active.
        ASSERT_TRUE(testing_support::activate(&window));
        events.clear();  // the grid's first focus has opened the box
    }

    // Row and Col are read when the signal fires. An event raised during an advance therefore
    // names the cell the cursor is on at that moment, e.g. "EnterCell 1,2" once the cursor has
    // reached row 1, column 2.
    QString at(const QString &event) const { return QStringLiteral("%1 %2,%3").arg(event).arg(g->Row()).arg(g->Col()); }

    void open(int row, int col)
    {
        // The cursor is moved by setters rather than clicks, so no commit or click handling runs
        // before ShowEntry opens the box.
        g->setRow(row);
        g->setCol(col);
        g->ShowEntry();
    }
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, entry, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
    void enter() { QTest::keyClick(entry, Qt::Key_Return); }
    // The grid refuses the first validation after it is made; tests of other behaviour spend it here.
    void spendFirstValidation()
    {
        open(1, 1);
        enter();
        events.clear();
    }
    QPoint cellCentre(int row, int col) const
    {
        // The cell rectangle is in the inner grid's coordinates; mouse clicks are delivered to its
        // viewport, so the centre is mapped into the viewport's frame.
        const QRect r = g->grid()->cellRect(row, col);
        return g->grid()->viewport()->mapFrom(g->grid(), r.center());
    }
    // The box is positioned in the ctlGrid's frame, so the cell rectangle is shifted by the inner
    // grid's offset before the two are compared.
    QRect cellInGrid(int row, int col) const { return g->grid()->cellRect(row, col).translated(g->grid()->geometry().topLeft()); }
    bool entryOn(int row, int col) const
    {
        // True only when the box is shown, the cursor is on the cell, and the box covers exactly
        // that cell's rectangle.
        return entry->isVisible() && g->Row() == row && g->Col() == col && entry->geometry() == cellInGrid(row, col);
    }

    QWidget window;
    ctlGrid *g = nullptr;
    QLineEdit *entry = nullptr;
    QPushButton *browse = nullptr;
    QStringList events;
    // refuseCell is consulted on each EnterCell. afterValidate runs inside the AfterValidate
    // handler, so it can change the grid partway through a commit.
    std::function<bool()> refuseCell;
    bool refuseValidation = false;
    std::function<void()> afterValidate;
    std::function<void()> onBrowse;
};

} // namespace

TEST_F(EntryGrid, TheFirstValidationIsRefusedAndTheSecondCommitsAndAdvances)
{
    open(1, 1);
    type(QStringLiteral("abc"));
    enter();
    // The first Enter logs only the opening of the box at 1,1. There is no ValidateEntry or
    // AfterValidate, the cell stays empty, and the typed text stays in the focused box.
    EXPECT_EQ(events, QStringList({"EnterCell 1,1", "FocusEntry 1,1"}));
    EXPECT_EQ(g->GetText(1, 1), QString());
    EXPECT_EQ(entry->text(), QStringLiteral("abc"));
    EXPECT_TRUE(entry->hasFocus());

    events.clear();
    enter();
    EXPECT_EQ(g->GetText(1, 1), QStringLiteral("abc"));
    // The advance raises EnterCell for the cell it lands on, then again when the box opens there.
    EXPECT_EQ(events, QStringList({"ValidateEntry 1,1", "AfterValidate 1,1", "EnterCell 1,2", "EnterCell 1,2",
                                   "FocusEntry 1,2"}));
    EXPECT_TRUE(entryOn(1, 2));
    EXPECT_TRUE(entry->hasFocus());
    EXPECT_EQ(entry->text(), QString());
}

TEST_F(EntryGrid, EachKeyFilterKeepsItsKeysAndFormatsTheCommit)
{
    // Each case sets column 1's filter, blanks the cell, types and commits. The commit leaves the
    // box on column 2, and the last check confirms this before the next case reopens column 1.
    spendFirstValidation();
    struct Case {
        int filter;
        const char *typed;
        const char *stored;
    };
    // "2.005" is stored as "2.01" but "2.00499999" as "2.00", so the typed text is rounded once to
    // two places. A letter or a second point is dropped as it is typed. Text that is not an
    // amount, such as "+", "1+2" or twenty nines, is stored as typed. A date is padded to
    // two-digit month and day only when it is a real date. Hyphens never reach a date.
    const Case cases[] = {
        {ctlGrid::FilterSignedNumber, "2.5", "2.50"},
        {ctlGrid::FilterSignedNumber, "-3", "-3.00"},
        {ctlGrid::FilterSignedNumber, "1234567.891", "1,234,567.89"},
        {ctlGrid::FilterSignedNumber, "2.005", "2.01"},
        {ctlGrid::FilterSignedNumber, "2.00499999", "2.00"},  // no rounding twice
        {ctlGrid::FilterSignedNumber, "+", "+"},
        {ctlGrid::FilterSignedNumber, "1a2", "12.00"},
        {ctlGrid::FilterSignedNumber, " 7", "7.00"},           // a space passes in every column
        {ctlGrid::FilterUnsignedNumber, "1+2", "1+2"},
        {ctlGrid::FilterUnsignedNumber, "-5", "5.00"},
        {ctlGrid::FilterUnsignedNumber, "1.5.2", "1.52"},      // one point only
        {ctlGrid::FilterUnsignedNumber, "99999999999999999999", "99999999999999999999"},  // beyond an amount
        {ctlGrid::FilterDate, "1/5/2008", "01/05/2008"},
        {ctlGrid::FilterDate, "13/45/2008", "13/45/2008"},
        {ctlGrid::FilterDate, "1-5-2008", "152008"},
        {ctlGrid::FilterUpperCase, "dela cruz, o'neil ñ", "DELA CRUZ, O'NEIL Ñ"},
        {ctlGrid::FilterNone, "Ab.-/x", "Ab.-/x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        g->SetColumnFilter(1, c.filter);
        g->SetText(1, 1, QString());
        open(1, 1);
        type(QString::fromUtf8(c.typed));
        enter();
        EXPECT_EQ(g->GetText(1, 1), QString::fromUtf8(c.stored));
        EXPECT_TRUE(entryOn(1, 2));
    }
}

// A document number pasted with a NUL in it (the cell's text is what is saved): the cell keeps
// the characters without it.
TEST_F(EntryGrid, APastedControlCharacterNeverReachesTheCell)
{
    spendFirstValidation();
    open(1, 1);
    type(QStringLiteral("AB"));
    // The clipboard holds a NUL between two letters and a tab after them; after the paste and
    // commit, only the four letters are in the cell.
    QApplication::clipboard()->setText(QStringLiteral("C") + QChar(0) + QStringLiteral("D\t"));
    QTest::keyClick(testing_support::noWidget, Qt::Key_V, Qt::ControlModifier);
    enter();
    EXPECT_EQ(g->GetText(1, 1), QStringLiteral("ABCD"));
}

TEST_F(EntryGrid, APointIsRefusedWhileTheTextHoldsOneEvenWhenSelected)
{
    g->SetColumnFilter(1, ctlGrid::FilterSignedNumber);
    g->SetText(1, 1, QStringLiteral("1.5"));
    open(1, 1);
    // Opening a cell selects its whole text. The point is refused even though it would replace the
    // selection, while the digit that follows does replace it.
    EXPECT_EQ(entry->selectedText(), QStringLiteral("1.5"));
    type(QStringLiteral("."));
    EXPECT_EQ(entry->text(), QStringLiteral("1.5"));
    type(QStringLiteral("7"));
    EXPECT_EQ(entry->text(), QStringLiteral("7"));
}

TEST_F(EntryGrid, AnEmptyEntryIsValidatedOnlyOnABlankCheckedColumn)
{
    spendFirstValidation();
    g->SetText(1, 2, QStringLiteral("old"));
    open(1, 2);
    QTest::keyClick(entry, Qt::Key_Backspace);
    enter();
    EXPECT_EQ(g->GetText(1, 2), QString());
    // With no blank check, an emptied box commits the empty text without asking the host;
    // AfterValidate is still raised and the cursor still advances.
    EXPECT_FALSE(events.contains("ValidateEntry 1,2"));
    EXPECT_TRUE(events.contains("AfterValidate 1,2"));
    EXPECT_TRUE(entryOn(1, 3));

    // With the blank check the host is asked, and its refusal keeps everything where it was.
    g->ValidateBlank(3, true);
    g->SetText(1, 3, QStringLiteral("keep"));
    open(1, 3);
    QTest::keyClick(entry, Qt::Key_Backspace);
    events.clear();
    refuseValidation = true;
    enter();
    // The refusal stops the commit before AfterValidate. The cell keeps its old text, and the box
    // stays open and focused on the same cell.
    EXPECT_EQ(events, QStringList({"ValidateEntry 1,3"}));
    EXPECT_EQ(g->GetText(1, 3), QStringLiteral("keep"));
    EXPECT_TRUE(entryOn(1, 3));
    EXPECT_TRUE(entry->hasFocus());
}

TEST_F(EntryGrid, EnterOnTheLastCellAddsARowAndSkipsLockedColumns)
{
    spendFirstValidation();
    // With columns 1 and 4 locked, column 3 is the last enterable one in the row. Enter there adds
    // a row (2 becomes 3) and lands on column 2, the first unlocked column of the new row.
    g->SetColumnLock(1, true);
    g->SetColumnLock(4, true);
    open(1, 3);
    type(QStringLiteral("x"));
    events.clear();
    enter();
    EXPECT_EQ(g->GetText(1, 3), QStringLiteral("x"));
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_TRUE(entryOn(2, 2));
    // As in the first test, EnterCell is raised twice for the cell the advance lands on, with
    // nothing raised for the locked column it passes.
    EXPECT_EQ(events.filter("EnterCell"), QStringList({"EnterCell 2,2", "EnterCell 2,2"}));
}

TEST_F(EntryGrid, SetNextColumnFromAfterValidateRedirectsTheAdvance)
{
    spendFirstValidation();
    struct Case {
        bool lockThree;
        int landsOn;
    };
    for (const Case c : {Case{false, 3}, Case{true, 4}}) {
        SCOPED_TRACE(c.lockThree);
        g->SetColumnLock(3, c.lockThree);
        // SetNextColumn(3) from AfterValidate sends the advance from 1,1 to column 3 rather than
        // 2. When 3 is locked, the advance moves on to 4. The hook is cleared after each case.
        afterValidate = [this] { g->SetNextColumn(3); };
        open(1, 1);
        type(QStringLiteral("a"));
        enter();
        afterValidate = nullptr;
        EXPECT_TRUE(entryOn(1, c.landsOn));
    }
}

TEST_F(EntryGrid, ARefusedCellMakesTheAdvanceGoOn)
{
    spendFirstValidation();
    g->setRows(4);
    g->SetText(2, 1, QStringLiteral("GROUP"));
    // Every cell in row 2 is refused, because its column 1 holds GROUP. From 1,4 the advance
    // passes through row 2 to 3,1 without adding a row, since the grid already has four.
    refuseCell = [this] { return g->GetText(g->Row(), 1) == QLatin1String("GROUP"); };
    open(1, 4);
    type(QStringLiteral("5"));
    enter();
    EXPECT_TRUE(entryOn(3, 1));
    EXPECT_EQ(g->Rows(), 4);
}

TEST_F(EntryGrid, AnAdvanceWithNoCellToEnterStopsAfterOnePass)
{
    spendFirstValidation();
    // The host refuses every cell once the entry is open.
    open(1, 2);
    type(QStringLiteral("5"));
    // The refusal is installed after the box opens, so only the advance meets it. The commit
    // stands, no row is added, the cursor stays on 1,2 and the box is closed.
    refuseCell = [] { return true; };
    enter();
    EXPECT_EQ(g->GetText(1, 2), QStringLiteral("5"));
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_FALSE(entry->isVisible());

    // The host locks every column while committing.
    refuseCell = nullptr;
    open(1, 2);
    type(QStringLiteral("6"));
    // Locking every column during the commit leaves the advance nowhere to go. The text is kept
    // and the box is closed, as in the first half.
    afterValidate = [this] {
        for (int c = 0; c < g->Cols(); ++c)
            g->SetColumnLock(c, true);
    };
    enter();
    EXPECT_EQ(g->GetText(1, 2), QStringLiteral("6"));
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_FALSE(entry->isVisible());
}

TEST_F(EntryGrid, TheBrowseButtonCommitsTheEntryRaisesBrowseAndReopensTheBox)
{
    spendFirstValidation();
    g->SetColumnBrowse(2, true);
    onBrowse = [this] { g->SetText(g->Row(), 2, QStringLiteral("PICKED")); };
    open(1, 2);
    // With the browse button shown, the box and the button share the cell: the box starts at the
    // cell's left edge, the button starts just after the box ends, and the button ends at the
    // cell's right edge at the cell's full height.
    const QRect cell = cellInGrid(1, 2);
    ASSERT_TRUE(browse->isVisible());
    EXPECT_EQ(entry->geometry().left(), cell.left());
    EXPECT_EQ(entry->geometry().right() + 1, browse->geometry().left());
    EXPECT_EQ(browse->geometry().right(), cell.right());
    EXPECT_EQ(browse->geometry().height(), cell.height());

    type(QStringLiteral("typed"));
    events.clear();
    // A click on the button first commits the typed text, then raises Browse, then reopens the box
    // on the same cell. The box shows what the handler wrote there ("PICKED"), not what was typed.
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(events.mid(0, 2), QStringList({"ValidateEntry 1,2", "AfterValidate 1,2"}));
    EXPECT_EQ(events.mid(2, 3), QStringList({"Browse", "EnterCell 1,2", "FocusEntry 1,2"}));
    EXPECT_TRUE(entry->isVisible());
    EXPECT_EQ(entry->text(), QStringLiteral("PICKED"));
    EXPECT_TRUE(browse->isVisible());

    // No browse button on another column.
    open(1, 3);
    EXPECT_FALSE(browse->isVisible());
    EXPECT_TRUE(entryOn(1, 3));
}

TEST_F(EntryGrid, ClicksOpenTheBoxExceptOnLockedColumnsAndCommitWithoutAdvancing)
{
    spendFirstValidation();
    g->SetColumnLock(4, true);
    // A click on a locked cell still raises EnterCell and FocusEntry, but the box stays closed.
    QTest::mouseClick(g->grid()->viewport(), Qt::LeftButton, {}, cellCentre(1, 4));
    EXPECT_TRUE(events.contains("EnterCell 1,4"));
    EXPECT_TRUE(events.contains("FocusEntry 1,4"));
    EXPECT_FALSE(entry->isVisible());

    open(1, 1);
    events.clear();
    type(QStringLiteral("q"));
    // Clicking another cell while the box is open commits the text without advancing: no EnterCell
    // for 1,2 appears, the box reopens on the clicked cell, and no row is added.
    QTest::mouseClick(g->grid()->viewport(), Qt::LeftButton, {}, cellCentre(1, 3));
    EXPECT_EQ(g->GetText(1, 1), QStringLiteral("q"));
    EXPECT_TRUE(events.contains("AfterValidate 1,1"));
    EXPECT_FALSE(events.contains("EnterCell 1,2"));
    EXPECT_TRUE(entryOn(1, 3));
    EXPECT_EQ(g->Rows(), 2);
}

TEST_F(EntryGrid, ARefusedValidationKeepsTheBoxWhenAnotherCellIsClicked)
{
    spendFirstValidation();
    refuseValidation = true;
    open(1, 1);
    type(QStringLiteral("bad"));
    // A refused validation also blocks the move a click asks for. The box keeps the typed text,
    // its cell and the focus.
    QTest::mouseClick(g->grid()->viewport(), Qt::LeftButton, {}, cellCentre(1, 3));
    EXPECT_EQ(g->GetText(1, 1), QString());
    EXPECT_TRUE(entryOn(1, 1));
    EXPECT_EQ(entry->text(), QStringLiteral("bad"));
    EXPECT_TRUE(entry->hasFocus());
}

TEST_F(EntryGrid, RowsAreNumberedRemovedAndInsertedUnderAHashHeading)
{
    g->setRows(4);
    // The heading "#" in cell 0,0 makes column 0 hold row numbers, checked here as 1 to 3 for the
    // three data rows.
    g->SetText(0, 0, QStringLiteral("#"));
    g->SetText(1, 1, QStringLiteral("A"));
    g->SetText(2, 1, QStringLiteral("B"));
    g->SetText(3, 2, QStringLiteral("C"));
    auto column = [this](int col) {
        QStringList texts;
        for (int r = 1; r < g->Rows(); ++r)
            texts << g->GetText(r, col);
        return texts;
    };
    EXPECT_EQ(column(0), QStringList({"1", "2", "3"}));

    // Removing row 1 drops it (4 rows become 3), moves B up, and renumbers the rest 1 and 2.
    g->RemoveRow(1);
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(column(1), QStringList({"B", ""}));
    EXPECT_EQ(column(2), QStringList({"", "C"}));
    EXPECT_EQ(column(0), QStringList({"1", "2"}));

    // The last row is blanked from column 1 on and kept.
    g->RemoveRow(2);
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(column(2), QStringList({"", ""}));
    EXPECT_EQ(column(0), QStringList({"1", "2"}));

    // The inserted row is blank and shifts B down. Column 0 keeps 1, 2 and a blank, as the closing
    // comment notes.
    g->InsertRow(1);
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ(column(1), QStringList({"", "B", ""}));
    EXPECT_EQ(column(0), QStringList({"1", "2", ""}));  // not renumbered

    // Without the heading, column 0 is left alone.
    g->SetText(0, 0, QString());
    g->SetText(3, 2, QStringLiteral("D"));
    EXPECT_EQ(g->GetText(3, 0), QString());
}

TEST_F(EntryGrid, RowColoursSkipTheHeadingRowAndColumnZero)
{
    const QColor before = g->grid()->CellBackColor(0, 1);
    // Row 0 is the heading, so colouring it leaves its cells unchanged. Row 2 does not exist while
    // the grid has two rows, and that call must change nothing.
    g->SetRowBackColor(0, 0x00FF00);
    EXPECT_EQ(g->grid()->CellBackColor(0, 1), before);
    g->SetRowBackColor(2, 0x00FF00);  // beyond the rows
    g->SetRowBackColor(1, 0x80C0FF);
    for (int c = 1; c < 5; ++c)
        EXPECT_EQ(g->grid()->CellBackColor(1, c), QColor(0xFF, 0xC0, 0x80));
    EXPECT_NE(g->grid()->CellBackColor(1, 0), QColor(0xFF, 0xC0, 0x80));
    // After the colouring, the cursor is left on row 1, column 4, the last cell coloured.
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 4);
}

TEST_F(EntryGrid, ScrollingHidesTheBox)
{
    g->setRows(60);
    open(1, 1);
    ASSERT_TRUE(entry->isVisible());
    // Moving the scroll bar, with no click or key, is enough to close the box.
    g->grid()->verticalScrollBar()->setValue(10);
    EXPECT_FALSE(entry->isVisible());
}

TEST_F(EntryGrid, EnterStaysInTheGridOfAWindowWhereEnterMovesOn)
{
    // With KeyPreview on the window, Enter is still taken by the box: it commits, advances and
    // keeps focus inside the grid.
    ui::KeyPreview preview(&window);
    spendFirstValidation();
    open(1, 1);
    type(QStringLiteral("z"));
    enter();
    EXPECT_EQ(g->GetText(1, 1), QStringLiteral("z"));
    EXPECT_TRUE(entryOn(1, 2));
    EXPECT_TRUE(entry->hasFocus());
}

TEST(EntryGridSetup, ColumnSettingsOutsideTheColumnsAreRefused)
{
    ctlGrid g;
    // Every column setting is checked against the columns set so far, so before setCols any column
    // is refused. A count of zero is refused too.
    EXPECT_THROW(g.SetColumnFilter(1, ctlGrid::FilterDate), std::out_of_range);  // before Cols is set
    EXPECT_THROW(g.setCols(0), std::out_of_range);
    g.setCols(3);
    EXPECT_THROW(g.SetColumnLock(3, true), std::out_of_range);
    EXPECT_THROW(g.SetColumnBrowse(-1, true), std::out_of_range);
    EXPECT_THROW(g.ValidateBlank(3, true), std::out_of_range);
    // Column 0 is valid here, so the throw comes from row 2, which lies beyond the rows a new grid
    // has.
    EXPECT_THROW(g.GetText(2, 0), std::out_of_range);
    EXPECT_NO_THROW(g.SetColumnFilter(2, ctlGrid::FilterDate));
}

TEST(EntryGridSetup, KeysTypedBeforeTheColumnsAreSetAreDropped)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *g = new ctlGrid(&window);
    layout->addWidget(g);
    int afterValidate = 0;
    QObject::connect(g, &ctlGrid::AfterValidate, [&] { ++afterValidate; });
    window.show();
    ASSERT_TRUE(testing_support::activate(&window));
    auto *entry = g->findChild<QLineEdit *>(QStringLiteral("txtEntry"));
    g->ShowEntry();
    // With no columns set, neither typing nor two presses of Enter (the first validation is
    // refused in any case) leave text in the box, raise AfterValidate or fill a cell.
    QTest::keyClicks(entry, QStringLiteral("12"));
    QTest::keyClick(entry, Qt::Key_Return);
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(entry->text(), QString());
    EXPECT_EQ(afterValidate, 0);
    EXPECT_EQ(g->GetText(1, 1), QString());
}
