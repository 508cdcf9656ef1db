/*
 * Builds the bill grid on a QTableWidget and keeps three column settings (editable, display code,
 * entry code) in vectors that setCols sizes; settings for columns past those vectors are ignored.
 * Every cell write goes through setTextMatrix, which sets the cell's flags, boldness and alignment
 * from its row and its column's settings. A changed setting is carried to filled cells by
 * applyColumn. EntryDelegate reads the entry codes each time it opens an editor.
 */
#include "BillGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace ui {

namespace {

// Widths come in twips at 15 to a pixel: 1440 twips make 96 pixels, and 100 twips round to 7
// pixels and read back as 105.
constexpr double kTwipsPerPixel = 15.0;

// Amount entry for the columns with entry code 2.
class EntryDelegate : public QStyledItemDelegate {
public:
    // Holds a reference to the grid's entry codes rather than a copy, so a code set after the
    // delegate is made applies to the next editor it opens.
    EntryDelegate(const QVector<int> &codes, QObject *parent) : QStyledItemDelegate(parent), m_codes(codes) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only line-edit editors in a column whose code is 2 get a check: an optional sign, digits
        // and commas, and at most one point. A column past the codes counts as 0 and is not
        // checked.
        if (auto *box = qobject_cast<QLineEdit *>(editor); box && m_codes.value(index.column()) == 2)
            box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9,]*\\.?[0-9]*")), box));
        return editor;
    }

private:
    const QVector<int> &m_codes;
};

} // namespace

BillGrid::BillGrid(const QString &objectName, QWidget *parent) : QTableWidget(parent)
{
    setObjectName(objectName);
    // Row 0 serves as the header, so the widget's own headers are hidden.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing any key starts editing an editable cell.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new EntryDelegate(m_entry, this));
    // Tab leaves the grid for the next control (a cell being typed in still goes on by Tab).
    setTabKeyNavigation(false);
}

void BillGrid::setCols(int cols)
{
    setColumnCount(cols);
    // The setting vectors follow the column count; added columns start not editable, with codes 0.
    m_editable.resize(cols);
    m_display.resize(cols);
    m_entry.resize(cols);
    for (int c = 0; c < cols; ++c)
        applyColumn(c);
}

void BillGrid::setRows(int rows)
{
    const int before = rowCount();
    setRowCount(rows);
    // Only new rows get cells here, so each one carries its column's flags and alignment; rows cut
    // by a smaller count go with their text.
    for (int r = before; r < rows; ++r)
        for (int c = 0; c < columnCount(); ++c)
            setTextMatrix(r, c, QString());
}

void BillGrid::Clear()
{
    // Keeps the row and column counts and each column's settings; only the text goes.
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            setTextMatrix(r, c, QString());
}

void BillGrid::setColWidth(int col, int twips)
{
    setColumnWidth(col, int(twips / kTwipsPerPixel + 0.5));
    // A width of 0 twips hides the column, and ColWidth reports a hidden column as 0.
    setColumnHidden(col, twips == 0);
}

int BillGrid::ColWidth(int col) const { return isColumnHidden(col) ? 0 : int(columnWidth(col) * kTwipsPerPixel); }

QString BillGrid::TextMatrix(int row, int col) const
{
    const QTableWidgetItem *it = item(row, col);
    return it ? it->text() : QString();
}

void BillGrid::setTextMatrix(int row, int col, const QString &text)
{
    // A missing cell is made here, and on every write its flags, font and alignment are set again
    // from the current column settings.
    QTableWidgetItem *it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, col, it);
    }
    it->setText(text);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Row 0 is never editable, and it is always bold and centred.
    if (row > 0 && m_editable.value(col))
        flags |= Qt::ItemIsEditable;
    it->setFlags(flags);
    QFont f = it->font();
    f.setBold(row == 0);
    it->setFont(f);
    const int display = m_display.value(col);
    it->setTextAlignment(row == 0 ? Qt::Alignment(Qt::AlignCenter)
                         : display == 2 ? Qt::AlignRight | Qt::AlignVCenter
                         : display == 1 ? Qt::Alignment(Qt::AlignCenter)
                                        : Qt::AlignLeft | Qt::AlignVCenter);
}

// Rewrites each cell with its own text so that a changed column setting reaches cells already
// filled.
void BillGrid::applyColumn(int col)
{
    for (int r = 0; r < rowCount(); ++r)
        setTextMatrix(r, col, TextMatrix(r, col));
}

void BillGrid::setColEditable(int col, bool editable)
{
    // Columns past those setCols made are ignored.
    if (col >= m_editable.size())
        return;
    m_editable[col] = editable;
    applyColumn(col);
}

bool BillGrid::ColEditable(int col) const { return m_editable.value(col); }

void BillGrid::setColDisplayCode(int col, int code)
{
    if (col >= m_display.size())
        return;
    m_display[col] = code;
    applyColumn(col);
}

void BillGrid::setColEntryCode(int col, int code)
{
    // No rewrite is needed: the delegate reads the code when an editor opens.
    if (col < m_entry.size())
        m_entry[col] = code;
}

// With no current cell (-1), the coordinate that is kept becomes 0.
void BillGrid::setRow(int row) { setCurrentCell(row, std::max(0, currentColumn())); }

void BillGrid::setCol(int col) { setCurrentCell(std::max(0, currentRow()), col); }

void BillGrid::AddItem(const QString &text)
{
    const int row = rowCount();
    setRows(row + 1);
    setTextMatrix(row, 0, text);
}

QString BillGrid::EditText() const
{
    // The editor placed on the current index comes first, then any visible line edit among the
    // grid's children, then the cell's own text.
    if (auto *editor = qobject_cast<QLineEdit *>(indexWidget(currentIndex())))
        return editor->text();
    // A closed editor may linger until it is deleted: the open one is the visible one.
    for (auto *editor : findChildren<QLineEdit *>())
        if (editor->isVisible())
            return editor->text();
    return TextMatrix(currentRow(), currentColumn());
}

void BillGrid::setEditText(const QString &text)
{
    for (auto *editor : findChildren<QLineEdit *>())
        if (editor->isVisible()) {
            editor->setText(text);
            return;
        }
    setTextMatrix(currentRow(), currentColumn(), text);
}

void BillGrid::KeyPress(int key)
{
    // Only printable ASCII keys (32 to 126) carry their character as text. sendEvent delivers the
    // press at once, so it can open an editor or type into one before this returns.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key >= 32 && key < 127 ? QString(QChar(key)) : QString());
    QApplication::sendEvent(this, &press);
}

} // namespace ui
