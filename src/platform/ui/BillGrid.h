#pragma once

#include <QTableWidget>

namespace ui {

// The bill grid of the billing screens' professional-fee panels: cells of text, row 0 the header
// row, columns editable one by one. Widths are in twips. Display code 1 centres a column, 2 aligns
// it right (amounts); entry code 2 takes amounts only.
class BillGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit BillGrid(const QString &objectName, QWidget *parent = nullptr);

    int Cols() const { return columnCount(); }
    void setCols(int cols);
    int Rows() const { return rowCount(); }
    void setRows(int rows);
    // Empties every cell, the header row included.
    void Clear();
    void setColWidth(int col, int twips);
    int ColWidth(int col) const;
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    void setColEditable(int col, bool editable);
    bool ColEditable(int col) const;
    void setColDisplayCode(int col, int code);
    void setColEntryCode(int col, int code);
    int Row() const { return currentRow(); }
    void setRow(int row);
    int Col() const { return currentColumn(); }
    void setCol(int col);
    // Adds one row at the end, its first cell holding the text.
    void AddItem(const QString &text);
    // The text in the cell being edited (the current cell's text when none is).
    QString EditText() const;
    void setEditText(const QString &text);
    // Sends a key to the grid as if typed.
    void KeyPress(int key);

private:
    void applyColumn(int col);
    QVector<bool> m_editable;
    QVector<int> m_display;
    QVector<int> m_entry;
};

} // namespace ui
