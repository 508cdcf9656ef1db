#pragma once

#include "grid/ctlGrid.h"
#include "platform/db/Money.h"

#include <QSet>
#include <QString>
#include <QVector>

namespace computations {

// The leading amount of a cell's text, read as the classic Val reads it (blanks skipped, a sign,
// digits and one point; anything else ends it), in money: "12abc" is 12, "" and "abc" are 0.
db::Money leadingAmount(const QString &text);

// The benefit window's entry grid: the entry grid with read-only columns and rows (cells the
// program fills), a length limit per column, column totals and the events the window reacts to.
// Amounts typed into a number column are written back as plain "0.00" amounts, without grouping,
// so that every computation reads them whole.
class GridEntry : public grid::ctlGrid {
    Q_OBJECT
public:
    explicit GridEntry(QWidget *parent = nullptr);
    ~GridEntry() override;

    // Program-filled cells: a read-only column or row never opens the entry box.
    void SetColumnReadOnly(int col, bool readOnly);
    void SetRowReadOnly(int row, bool readOnly);
    // At most `length` characters are taken in the column's entry box; 0 lifts the limit.
    void SetColumnMaxLength(int col, int length);
    // Writes the sum of rows 1 to totalRow - 1 of `col` into (totalRow, targetCol) as "#########0.00".
    void ColumnTotal(int col, int totalRow, int targetCol);

    // The key filter of a column, kept here too: only number columns are written back as amounts.
    void SetColumnFilter(int col, int filter);
    // True while the grid acts on an Enter pressed in the entry box.
    bool enterKeyActive() const { return m_enterKeyActive; }

    // The entry box laid over the current cell.
    QLineEdit *entryBox() const { return m_entryBox; }

signals:
    // The clerk committed an entry; the cell holds it.
    void EntryCompleted();
    // A key pressed in the entry box, before the grid acts on it; 13 is Enter.
    void KeyDown(int keyCode);
    // A mouse button went down on the grid: 1 left, 2 right, 4 middle; shift state; position in twips.
    void MouseDown(int button, int shift, int x, int y);
    // The clerk changed a cell.
    void Change();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void entryCommitted();

    QLineEdit *m_entryBox;
    QSet<int> m_readOnlyRows;
    QVector<int> m_maxLength;
    QVector<int> m_filter;
    bool m_enterKeyActive = false;
};

} // namespace computations
