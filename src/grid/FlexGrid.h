#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QTableWidget>
#include <QVariant>

#include <stdexcept>

namespace db {
class Recordset;
}

namespace ui {

// Lengths of the host windows: twips, 15 to a pixel (96 dpi).
constexpr int TwipsPerPixel = 15;
inline int pixelsFromTwips(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }
inline int twipsFromPixels(int pixels) { return pixels * TwipsPerPixel; }

// A 32-bit colour value with red in the low byte, then green, then blue.
QColor colorFromValue(quint32 value);
quint32 colorValue(const QColor &color);

// Text of a database value as a grid shows it: null is empty, a date at midnight "MM/dd/yyyy",
// another date-time the general date, money and numbers plainly, a bit True or False.
QString gridText(const QVariant &value);

// RemoveItem on the only row below the fixed rows.
class LastRowError : public std::runtime_error {
public:
    LastRowError() : std::runtime_error("Unable to Remove Last Non-Fixed Row") {}
};

// A grid of text cells in the manner of the classic flex grid: the first FixedRows rows and FixedCols
// columns are headings and part of the cell matrix (TextMatrix(0, c) is a heading), widths and
// positions are in twips, and a result set can be bound to it. Row and column numbers outside the
// grid throw std::out_of_range.
class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget *parent = nullptr);

    int Rows() const { return rowCount(); }
    void setRows(int rows);
    int Cols() const { return columnCount(); }
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    // Text of the current cell.
    QString Text() const { return TextMatrix(Row(), Col()); }
    void setText(const QString &text) { setTextMatrix(Row(), Col(), text); }

    // The current cell.
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    void setRowCol(int row, int col);

    // Widths and heights in twips; 0 hides the column or row.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);

    // Per-cell look.
    QColor CellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor &color);
    bool CellFontBold(int row, int col) const;
    void setCellFontBold(int row, int col, bool bold);
    QFont cellFont(int row, int col) const;

    // Geometry of the current cell from the grid's left and top edges, in twips, for editors laid
    // over it.
    int CellLeft() const { return twipsFromPixels(cellRect(m_row, m_col).left()); }
    int CellTop() const { return twipsFromPixels(cellRect(m_row, m_col).top()); }
    int CellWidth() const { return twipsFromPixels(cellRect(m_row, m_col).width()); }
    int CellHeight() const { return twipsFromPixels(cellRect(m_row, m_col).height()); }
    // Left edge of a column and top edge of a row from the grid's edges, in twips.
    int ColPos(int col) const;
    int RowPos(int row) const;
    bool RowIsVisible(int row) const;
    // A cell's rectangle in the grid's own coordinates, in pixels.
    QRect cellRect(int row, int col) const;

    // Captions and alignment: "<Left|^Centre|>Right" for the columns of row 0, then optionally ";"
    // and the captions of column 0 from row 1 on.
    QString FormatString() const { return m_formatString; }
    void setFormatString(const QString &format);

    // Adds a row at the end (or before `index`), its cells taken from `tabSeparated`.
    void AddItem(const QString &tabSeparated = QString(), int index = -1);
    // Removes a row; the last row below the fixed ones is refused (LastRowError), as the classic grid
    // refuses it.
    void RemoveItem(int row);
    // Empties every cell text (the fixed ones too); the layout stays.
    void Clear();

    // Binds a result set: one data row per record below the fixed rows, one column per field right
    // of the fixed columns, the field names as headings in row 0. Column widths already set stay.
    void setRecordset(const db::Recordset &records);

signals:
    // A click on the grid, after a click on a movable cell has made it current.
    void Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void checkCell(int row, int col) const;
    QTableWidgetItem *itemAt(int row, int col);
    void styleCell(int row, int col);
    void styleFixed();
    bool isFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }

    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = 1;
    int m_col = 1;
    bool m_pressOnFixed = false;
    QString m_formatString;
    QVector<int> m_colTwips;  // as set, so that a width reads back as it was given
    QVector<int> m_rowTwips;
};

} // namespace ui
