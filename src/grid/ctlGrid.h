#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace grid {

// The editable entry grid: one cell at a time is typed into a floating entry box laid over the
// current cell (with a "..." browse button on browse columns); Enter commits the text, formatted by
// the column's key filter, and moves on to the next enterable cell, adding a row past the last one.
// Lengths are in twips, colours are 32-bit values with red in the low byte. The control shows no
// messages: the host reacts to its signals, which are raised synchronously.
class ctlGrid : public QWidget {
    Q_OBJECT
public:
    // Key filter and commit format of a column.
    enum Filter { FilterNone = 0, FilterUpperCase = 1, FilterSignedNumber = 2, FilterUnsignedNumber = 3, FilterDate = 4 };

    explicit ctlGrid(QWidget *parent = nullptr);
    ~ctlGrid() override;

    // Opens the entry box on the current cell, showing `strShowText`, or the cell's text when empty.
    void ShowEntry(const QString &strShowText = QString());

    int Cols() const;
    // At least 1. Resizes the per-column settings, keeping those of the columns that remain.
    void setCols(int value);
    int Rows() const;
    void setRows(int value);
    int Row() const;
    void setRow(int value);
    int Col() const;
    void setCol(int value);

    int GetColWidth(int intCol) const;
    void SetColWidth(int intCol, int intWidth);
    QString GetText(int intRow, int intCol) const;
    // Writes a cell; with "#" in the top-left heading, also numbers the row in column 0.
    void SetText(int intRow, int intCol, const QString &strText);

    QString TextEntry() const;
    void setTextEntry(const QString &value);

    // Per-column settings; a column outside 0 .. Cols - 1 throws std::out_of_range.
    void SetColumnBrowse(int intCol, bool blnBrowse);
    void SetColumnLock(int intCol, bool blnLock);
    void SetColumnFilter(int intCol, int intFilter);
    void ValidateBlank(int intCol, bool blnAllow);
    // The column the next advance lands on (from AfterValidate or ValidateEntry); -1 for none.
    void SetNextColumn(int Index);
    // The control refuses its first validation after creation (a second Enter commits); a host whose
    // first entry must commit at once turns that off.
    void setFirstValidationPending(bool on) { m_firstValidationPending = on; }

    void Refresh();
    int CellHeight() const;
    bool RowIsVisible(int Index) const;
    int ColPos(int Index) const;
    int RowPos(int Index) const;
    QString FormatString() const;
    void setFormatString(const QString &value);

    // The last row is blanked from column 1 on and kept; another row is removed.
    void RemoveRow(int intRow);
    // An empty row at `Index`, the texts below moved down one row (column 0 and colours stay).
    void InsertRow(int Index);
    void SetRowBackColor(int intRow, quint32 intColor);

    // Enabling is QWidget's setEnabled: grid, entry box and browse button together.
    bool Enabled() const { return isEnabled(); }

    ui::FlexGrid *grid() const { return m_grid; }

signals:
    // Before a commit of a non-empty entry (or any entry on a blank-checked column).
    void ValidateEntry(bool &Cancel);
    // The browse button was clicked; the entry box reopens afterwards.
    void Browse();
    // After a commit: the cell holds the committed text.
    void AfterValidate();
    // The entry box is about to be placed on the current cell (locked columns too).
    void FocusEntry();
    void KeyDownF1();
    // Before a cell is entered; Cancel keeps the entry box closed, or makes an advance go on.
    void EnterCell(bool &Cancel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Internal;

    bool filterEvent(QObject *watched, QEvent *event);
    void gridClick();
    void AdvanceCell();
    bool validateEntry(bool byEnter);
    bool entryKey(QKeyEvent *event);
    void hideEntry(bool browseToo = true);
    void focusChanged(QWidget *old, QWidget *now);
    bool inside(const QWidget *w) const { return w && (w == this || isAncestorOf(w)); }
    void checkColumn(const QVector<bool> &setting, int col) const;
    int filterOf(int col) const;

    ui::FlexGrid *m_grid;
    QLineEdit *m_entry;
    QPushButton *m_browse;

    QVector<bool> m_columnLocked;
    QVector<bool> m_columnBrowse;
    QVector<bool> m_columnBlankCheck;
    std::optional<QVector<int>> m_columnFilter;  // none until Cols is set
    int m_nextColumn = -1;
    bool m_advancePending = false;
    bool m_firstFocusPending = true;
    bool m_firstValidationPending = true;
    int m_lastKey = 0;

    int m_internal = 0;          // moves of the focus made by the control itself
    bool m_enterMove = false;    // the move to the grid that follows an Enter commit
    bool m_validating = false;
    bool m_eatPress = false;     // a refused move: the click that caused it goes nowhere
    bool m_eatRelease = false;
};

} // namespace grid
