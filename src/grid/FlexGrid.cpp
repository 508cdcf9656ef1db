/*
 * Implements a grid in the style of the classic flex grid on top of QTableWidget. The leading
 * fixed rows and columns act as headings: they are painted in the button colour, cannot be
 * selected, and are skipped by key moves and mouse presses, while m_row and m_col track the
 * current cell. Items are created lazily through itemAt, so an empty cell usually has no item, and
 * styleCell and styleFixed restyle cells whenever the fixed counts or sizes change. Widths and
 * heights are stored in twips so they read back exactly as given, and setRecordset rebuilds the
 * whole grid from a result set in one bulk pass.
 */
#include "FlexGrid.h"

#include "core/Numbers.h"
#include "platform/db/Money.h"
#include "platform/db/Recordset.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <stdexcept>

namespace ui {

namespace {

// Item flag marking a background set through setCellBackColor, so styleCell leaves that colour in
// place when it restyles the cell.
constexpr int kCustomBackRole = Qt::UserRole + 1;
// setColWidth with a negative twips value restores this width.
constexpr int kDefaultColPixels = 64;

// Integer and double types and db::Money count as numbers; setRecordset right-aligns them.
bool isNumberValue(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return value.metaType() == QMetaType::fromType<db::Money>();
    }
}

Qt::Alignment generalAlignment(bool number)
{
    return Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft);
}

} // namespace

// Red comes from bits 0 to 7, green from 8 to 15 and blue from 16 to 23; the top byte is ignored.
// For example, 0x0000FF gives red 255, green 0 and blue 0.
QColor colorFromValue(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The inverse of colorFromValue with alpha dropped, so QColor(255, 0, 0) gives 0xFF.
quint32 colorValue(const QColor &color)
{
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

// Null and invalid values give an empty string, and setRecordset then creates no item for that
// cell.
QString gridText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // Money is tested before the switch because its type id is not among the built-in cases.
    if (value.metaType() == QMetaType::fromType<db::Money>())
        return core::plainNumber(value.value<db::Money>());
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: {
        const QDateTime when = value.toDateTime();
        // A time of exactly 00:00 is taken as a plain date; any other time uses the general date
        // form.
        return when.time() == QTime(0, 0) ? core::formatDate(when, QStringLiteral("MM/dd/yyyy")) : core::generalDate(when);
    }
    case QMetaType::QDate:
        return core::formatDate(QDateTime(value.toDate(), QTime(0, 0)), QStringLiteral("MM/dd/yyyy"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return core::plainNumber(value.toDouble());
    default:
        return value.toString();
    }
}

FlexGrid::FlexGrid(QWidget *parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(kDefaultColPixels);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    // The classic grid's defaults: two rows and two columns, one of each fixed.
    setRows(2);
    setCols(2);
    // This makes the first non-fixed cell current, which needs both counts set to 2 first or
    // checkCell would throw.
    setRowCol(1, 1);
}

// The shared bounds check: it throws std::out_of_range for any row or column outside the current
// counts.
void FlexGrid::checkCell(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        throw std::out_of_range("Subscript out of range");
}

// Returns the cell's item, creating it on first use with the flags and background of a fixed or a
// normal cell. setItem hands the new item to the table.
QTableWidgetItem *FlexGrid::itemAt(int row, int col)
{
    QTableWidgetItem *it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(isFixed(row, col) ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        it->setTextAlignment(generalAlignment(false));
        if (isFixed(row, col))
            it->setBackground(palette().color(QPalette::Button));
        setItem(row, col, it);
    }
    return it;
}

// A fixed cell always gets an item so its heading colour shows even when it is empty. A normal
// cell with no item already looks normal, so it is skipped. A background flagged as custom is
// never reset.
void FlexGrid::styleCell(int row, int col)
{
    const bool fixed = isFixed(row, col);
    QTableWidgetItem *it = fixed ? itemAt(row, col) : item(row, col);
    if (!it)
        return;
    it->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (!it->data(kCustomBackRole).toBool())
        it->setData(Qt::BackgroundRole, fixed ? QVariant(palette().color(QPalette::Button)) : QVariant());
}

// Skips every cell that is neither fixed nor has an item, so large empty grids stay cheap to
// restyle.
void FlexGrid::styleFixed()
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (isFixed(r, c) || item(r, c))
                styleCell(r, c);
}

// Fixed rows are clamped first so that isFixed never counts rows that no longer exist. Only the
// newly added rows are styled. The current row moves to the last row, or to 0 when the grid is
// empty.
void FlexGrid::setRows(int rows)
{
    if (rows < 0)
        throw std::out_of_range("Invalid Row value");
    const int old = rowCount();
    m_fixedRows = std::min(m_fixedRows, rows);
    setRowCount(rows);
    // New slots hold -1, meaning no height has been given.
    m_rowTwips.resize(rows, -1);
    for (int r = old; r < rows; ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (isFixed(r, c))
                styleCell(r, c);
    if (m_row >= rows)
        m_row = std::max(0, rows - 1);
}

// Works like setRows, but for columns and the current column.
void FlexGrid::setCols(int cols)
{
    if (cols < 0)
        throw std::out_of_range("Invalid Col value");
    const int old = columnCount();
    m_fixedCols = std::min(m_fixedCols, cols);
    setColumnCount(cols);
    m_colTwips.resize(cols, -1);
    for (int c = old; c < cols; ++c)
        for (int r = 0; r < rowCount(); ++r)
            if (isFixed(r, c))
                styleCell(r, c);
    if (m_col >= cols)
        m_col = std::max(0, cols - 1);
}

// Unlike setRows, this throws rather than clamping. Every cell is restyled, because cells can move
// between fixed and normal in either direction.
void FlexGrid::setFixedRows(int rows)
{
    if (rows < 0 || rows > rowCount())
        throw std::out_of_range("Invalid FixedRows value");
    m_fixedRows = rows;
    styleFixed();
}

void FlexGrid::setFixedCols(int cols)
{
    if (cols < 0 || cols > columnCount())
        throw std::out_of_range("Invalid FixedCols value");
    m_fixedCols = cols;
    styleFixed();
}

// A cell with no item reads as an empty string.
QString FlexGrid::TextMatrix(int row, int col) const
{
    checkCell(row, col);
    const QTableWidgetItem *it = item(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    checkCell(row, col);
    QTableWidgetItem *it = item(row, col);
    // Writing empty text to a cell that has no item creates nothing.
    if (!it && text.isEmpty())
        return;
    it = itemAt(row, col);
    it->setText(text);
    // Normal cells are re-aligned by their content: "12.5" goes right and "abc" goes left. Fixed
    // cells keep their alignment, for example the one set by setFormatString.
    if (!isFixed(row, col))
        it->setTextAlignment(generalAlignment(core::IsNumeric(text)));
}

void FlexGrid::setRow(int row) { setRowCol(row, m_col); }
void FlexGrid::setCol(int col) { setRowCol(m_row, col); }

void FlexGrid::setRowCol(int row, int col)
{
    checkCell(row, col);
    // The new cell is current before the change is signalled.
    m_row = row;
    m_col = col;
    // A fixed cell can become current but is never selected, so setRowCol(0, 0) highlights no
    // heading.
    if (isFixed(row, col))
        setCurrentCell(row, col, QItemSelectionModel::NoUpdate);
    else
        setCurrentCell(row, col);
}

// Keeps m_row and m_col in step with moves made by the view itself. An invalid index leaves the
// last values.
void FlexGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableWidget::currentChanged(current, previous);
    if (current.isValid()) {
        m_row = current.row();
        m_col = current.column();
    }
}

// A key move that would land on a heading leaves the current cell where it is; with one fixed row,
// Up from row 1 stays on row 1.
QModelIndex FlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableWidget::moveCursor(action, modifiers);
    if (next.isValid() && isFixed(next.row(), next.column()))
        return currentIndex();
    return next;
}

void FlexGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    // A press outside every cell is treated like a press on a heading.
    m_pressOnFixed = !at.isValid() || isFixed(at.row(), at.column());
    if (m_pressOnFixed) {
        event->accept();  // headings are never made current
        return;
    }
    QTableWidget::mousePressEvent(event);
}

// The release is passed on only when the press was, but Click fires for any left-button release,
// even on a heading or on empty space.
void FlexGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressOnFixed)
        QTableWidget::mouseReleaseEvent(event);
    else
        event->accept();
    if (event->button() == Qt::LeftButton)
        emit Click();
}

// If the stored twips still round to the current pixel width, the stored value is returned. For
// example, 1000 twips gives (1000 + 7) / 15 = 67 pixels and reads back as 1000, not 1005. After
// the user resizes the column, the result is pixels times 15.
int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= columnCount())
        throw std::out_of_range("Subscript out of range");
    if (isColumnHidden(col))
        return 0;
    const int pixels = columnWidth(col);
    const int given = m_colTwips.value(col, -1);
    return given >= 0 && pixelsFromTwips(given) == pixels ? given : twipsFromPixels(pixels);
}

// A value of 0 hides the column but leaves its pixel width as it was. Small positive values get at
// least one pixel: 5 twips gives (5 + 7) / 15 = 0, so 1 pixel is used.
void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= columnCount())
        throw std::out_of_range("Subscript out of range");
    m_colTwips[col] = twips;
    if (twips == 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    setColumnWidth(col, twips < 0 ? kDefaultColPixels : std::max(1, pixelsFromTwips(twips)));
}

int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= rowCount())
        throw std::out_of_range("Subscript out of range");
    if (isRowHidden(row))
        return 0;
    const int pixels = rowHeight(row);
    const int given = m_rowTwips.value(row, -1);
    return given >= 0 && pixelsFromTwips(given) == pixels ? given : twipsFromPixels(pixels);
}

// A negative value restores the default height, which is based on the font.
void FlexGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= rowCount())
        throw std::out_of_range("Subscript out of range");
    m_rowTwips[row] = twips;
    if (twips == 0) {
        setRowHidden(row, true);
        return;
    }
    setRowHidden(row, false);
    QTableWidget::setRowHeight(row, twips < 0 ? verticalHeader()->defaultSectionSize() : std::max(1, pixelsFromTwips(twips)));
}

// With no background role set, the result is the palette's Base colour, the view's normal cell
// background.
QColor FlexGrid::CellBackColor(int row, int col) const
{
    checkCell(row, col);
    const QTableWidgetItem *it = item(row, col);
    const QVariant back = it ? it->data(Qt::BackgroundRole) : QVariant();
    if (back.isValid())
        return back.value<QBrush>().color();
    return palette().color(QPalette::Base);
}

void FlexGrid::setCellBackColor(int row, int col, const QColor &color)
{
    checkCell(row, col);
    QTableWidgetItem *it = itemAt(row, col);
    it->setBackground(color);
    it->setData(kCustomBackRole, true);
}

// The item's font is used only when one has been set on that item; otherwise the grid's font
// applies.
QFont FlexGrid::cellFont(int row, int col) const
{
    checkCell(row, col);
    const QTableWidgetItem *it = item(row, col);
    return it && it->data(Qt::FontRole).isValid() ? it->font() : font();
}

bool FlexGrid::CellFontBold(int row, int col) const { return cellFont(row, col).bold(); }

// Starts from the cell's current font so its other attributes survive. This always creates an
// item.
void FlexGrid::setCellFontBold(int row, int col, bool bold)
{
    QFont f = cellFont(row, col);
    f.setBold(bold);
    itemAt(row, col)->setFont(f);
}

// visualRect is relative to the viewport, so it is shifted by the viewport's offset to give grid
// coordinates. A hidden row or column keeps its position but gets a zero size.
QRect FlexGrid::cellRect(int row, int col) const
{
    checkCell(row, col);
    QRect r = visualRect(model()->index(row, col));
    if (isRowHidden(row) || isColumnHidden(col))
        r.setSize(QSize(0, 0));
    return r.translated(viewport()->geometry().topLeft());
}

// This is negative when the column has been scrolled out to the left.
int FlexGrid::ColPos(int col) const
{
    if (col < 0 || col >= columnCount())
        throw std::out_of_range("Subscript out of range");
    return twipsFromPixels(columnViewportPosition(col) + viewport()->geometry().left());
}

int FlexGrid::RowPos(int row) const
{
    if (row < 0 || row >= rowCount())
        throw std::out_of_range("Subscript out of range");
    return twipsFromPixels(rowViewportPosition(row) + viewport()->geometry().top());
}

// True when any part of the row overlaps the viewport vertically.
bool FlexGrid::RowIsVisible(int row) const
{
    if (row < 0 || row >= rowCount())
        throw std::out_of_range("Subscript out of range");
    if (isRowHidden(row) || rowHeight(row) == 0)
        return false;
    const int top = rowViewportPosition(row);
    return top + rowHeight(row) > 0 && top < viewport()->height();
}

// For example, "<Name|>Amount;A|B" puts Name (left-aligned) and Amount (right-aligned) in row 0,
// and A and B in column 0 at rows 1 and 2. The grid grows to fit the captions but never shrinks.
void FlexGrid::setFormatString(const QString &format)
{
    m_formatString = format;
    const qsizetype semicolon = format.indexOf(QLatin1Char(';'));
    const QString colPart = semicolon < 0 ? format : format.left(semicolon);
    const QStringList captions = colPart.split(QLatin1Char('|'));
    if (captions.size() > columnCount())
        setCols(int(captions.size()));
    for (int c = 0; c < captions.size(); ++c) {
        QString caption = captions[c];
        Qt::Alignment align = Qt::AlignLeft;
        if (caption.startsWith(QLatin1Char('<')) || caption.startsWith(QLatin1Char('^')) || caption.startsWith(QLatin1Char('>'))) {
            align = caption[0] == QLatin1Char('<') ? Qt::AlignLeft : caption[0] == QLatin1Char('^') ? Qt::AlignHCenter : Qt::AlignRight;
            caption.remove(0, 1);
        }
        if (rowCount() > 0) {
            setTextMatrix(0, c, caption);
            // The alignment is set after setTextMatrix, because setTextMatrix re-aligns by content
            // whenever row 0 is not fixed.
            itemAt(0, c)->setTextAlignment(align | Qt::AlignVCenter);
        }
        // Each non-empty caption resets its column's width to the text width plus 8 pixels; an
        // empty caption keeps the existing width.
        if (!caption.isEmpty())
            setColWidth(c, twipsFromPixels(fontMetrics().horizontalAdvance(caption) + 8));
    }
    if (semicolon >= 0) {
        const QStringList rowCaptions = format.mid(semicolon + 1).split(QLatin1Char('|'));
        // The row captions start at row 1, so the grid needs one row more than there are captions.
        if (rowCaptions.size() + 1 > rowCount())
            setRows(int(rowCaptions.size()) + 1);
        if (columnCount() > 0)
            for (int r = 0; r < rowCaptions.size(); ++r)
                setTextMatrix(r + 1, 0, rowCaptions[r]);
    }
}

void FlexGrid::AddItem(const QString &tabSeparated, int index)
{
    // An index of -1, or one equal to the row count, appends the row; a larger index throws.
    // Fields beyond the last column are dropped.
    const int row = index < 0 ? rowCount() : index;
    if (row > rowCount())
        throw std::out_of_range("Subscript out of range");
    insertRow(row);
    m_rowTwips.insert(row, -1);
    for (int c = 0; c < columnCount(); ++c)
        if (isFixed(row, c))
            styleCell(row, c);
    const QStringList cells = tabSeparated.split(QLatin1Char('\t'));
    for (int c = 0; c < cells.size() && c < columnCount(); ++c)
        setTextMatrix(row, c, cells[c]);
}

void FlexGrid::RemoveItem(int row)
{
    if (row < 0 || row >= rowCount())
        throw std::out_of_range("Subscript out of range");
    // Fixed rows may be removed. A data row is refused when it is the only one left: with one
    // fixed row and two rows in all, removing row 1 throws.
    if (row >= m_fixedRows && rowCount() - m_fixedRows <= 1)
        throw LastRowError();
    removeRow(row);
    m_rowTwips.remove(row);
    if (m_row >= rowCount())
        m_row = std::max(0, rowCount() - 1);
}

void FlexGrid::Clear()
{
    // clearContents deletes the items, so backgrounds, fonts and alignments go as well. styleFixed
    // then restores the heading colour. Column widths are not touched.
    clearContents();
    styleFixed();
}

void FlexGrid::setRecordset(const db::Recordset &records)
{
    const int fields = records.fieldCount();
    const int count = records.recordCount();
    const bool updates = updatesEnabled();
    // Painting is suspended during the rebuild, and the previous setting is restored at the end.
    setUpdatesEnabled(false);
    // Dropping the rows is far quicker than emptying them one by one.
    const int fixedRows = m_fixedRows;
    const int fixedCols = m_fixedCols;
    // setRows(0) clamps both fixed counts toward zero, which is why they are saved and then
    // restored after resizing.
    setRows(0);
    setRows(fixedRows + count);
    // m_colTwips keeps the entries of surviving columns, so widths already set carry over.
    setCols(fixedCols + fields);
    m_fixedRows = fixedRows;
    m_fixedCols = fixedCols;
    clearContents();
    styleFixed();
    if (m_fixedRows > 0)
        for (int f = 0; f < fields; ++f)
            setTextMatrix(0, m_fixedCols + f, records.fieldName(f));
    // The view hears of the data rows once, not once per cell.
    const bool quiet = model()->blockSignals(true);
    // Items are built here rather than through setTextMatrix, so alignment follows the value's
    // type: a numeric string stays left-aligned, and Money goes right.
    for (int r = 0; r < count; ++r) {
        for (int f = 0; f < fields; ++f) {
            const QVariant value = records.valueAt(r, f);
            const QString text = gridText(value);
            if (text.isEmpty())
                continue;
            auto *it = new QTableWidgetItem(text);
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            it->setTextAlignment(generalAlignment(isNumberValue(value)));
            setItem(m_fixedRows + r, m_fixedCols + f, it);
        }
    }
    // Restores the earlier blocking state instead of always unblocking.
    model()->blockSignals(quiet);
    if (count > 0 && fields > 0)
        emit model()->dataChanged(model()->index(m_fixedRows, m_fixedCols),
                                  model()->index(m_fixedRows + count - 1, m_fixedCols + fields - 1));
    // The first data cell becomes current. With no records it is clamped instead; for example, one
    // fixed row and zero records gives row 0.
    if (rowCount() > 0 && columnCount() > 0)
        setRowCol(std::min(m_fixedRows, rowCount() - 1), std::min(m_fixedCols, columnCount() - 1));
    setUpdatesEnabled(updates);
}

} // namespace ui
