/*
 * Builds the entry grid from a FlexGrid, a frameless QLineEdit and a "..." button, the last two
 * laid by hand over the current cell. One event filter watches all of these parts. Keys in the
 * entry box are filtered per column, and Enter commits. Typing, Enter or a click on the grid opens
 * the box through gridClick. Leaving the box for a cell or for the button commits through the
 * application-wide focusChanged signal. Per-column settings are parallel vectors sized by setCols,
 * and flags carry state from one event to the next: a pending advance, a pending first focus, a
 * refused first validation and an eaten click.
 */
#include "ctlGrid.h"

#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "platform/db/Money.h"
#include "grid/FlexGrid.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace grid {

namespace {

// Columns of the grid as placed on a window, before the host sets Cols.
constexpr int kDesignCols = 2;

// The text a commit writes: numbers in the regional amount format, dates as MM/dd/yyyy, anything
// else as typed.
QString committedText(const QString &text, int filter)
{
    // Signed and unsigned columns commit alike; only allowedKeys tells them apart.
    if (filter == ctlGrid::FilterSignedNumber || filter == ctlGrid::FilterUnsignedNumber) {
        if (const auto plain = core::numericText(text)) {
            // Cut to four decimals first: the two-decimal rounding then sees the same halves.
            if (const auto amount = db::Money::parse(*plain, db::Rounding::TowardZero))
                return core::regionalAmount(*amount);
        }
    } else if (filter == ctlGrid::FilterDate) {
        if (const auto date = core::parseDate(text))
            return core::formatDate(*date, QStringLiteral("MM/dd/yyyy"));
    }
    // Text that gives no number, or a date that does not parse, is committed as typed.
    return text;
}

QString allowedKeys(int filter)
{
    // An empty result means no key filtering; FilterNone and FilterUpperCase both get it.
    switch (filter) {
    case ctlGrid::FilterSignedNumber:
        return core::DigitChars() + QStringLiteral(".+-");
    case ctlGrid::FilterUnsignedNumber:
        return core::DigitChars() + QStringLiteral(".+");
    case ctlGrid::FilterDate:
        return core::DigitChars() + QStringLiteral("/");
    default:
        return QString();
    }
}

} // namespace

// Marks a move of the focus made by the control itself, which neither commits nor opens anything.
class ctlGrid::Internal {
public:
    // A count rather than a flag, so nested scopes each undo only their own mark.
    explicit Internal(ctlGrid *g) : m_g(g) { ++m_g->m_internal; }
    ~Internal() { --m_g->m_internal; }
    Internal(const Internal &) = delete;
    Internal &operator=(const Internal &) = delete;

private:
    ctlGrid *m_g;
};

ctlGrid::ctlGrid(QWidget *parent) : QWidget(parent)
{
    // Only the grid is in the layout. The entry box and button are placed in ShowEntry, so cell
    // rectangles are moved by the grid's offset.
    m_grid = new ui::FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("grdGrid"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    m_entry = new QLineEdit(this);
    m_entry->setObjectName(QStringLiteral("txtEntry"));
    m_entry->setFrame(false);
    // The box takes the tooltip colours so it stands out from the cells.
    QPalette tip = m_entry->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    m_entry->setPalette(tip);
    m_entry->hide();
    ui::KeyPreview::keepEnter(m_entry);

    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_browse->setObjectName(QStringLiteral("cmdEntry"));
    m_browse->hide();

    // Column settings exist before Cols is set. m_columnFilter stays empty until setCols, and
    // validateEntry and entryKey test for that.
    m_grid->setCols(kDesignCols);
    m_columnLocked.resize(kDesignCols + 1);
    m_columnBrowse.resize(kDesignCols + 1);
    m_columnBlankCheck.resize(kDesignCols + 1);

    // The viewport gets the mouse events, which is why it is filtered along with the grid.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    m_entry->installEventFilter(this);
    m_browse->installEventFilter(this);
    // The host's handlers run inside these events: a failure there is shown, never let through Qt.
    connect(m_grid, &ui::FlexGrid::Click, this, [this] { ui::guard([this] { gridClick(); }); });
    // After the host's Browse handler, the box reopens on the current cell.
    connect(m_browse, &QPushButton::clicked, this, [this] {
        ui::guard([this] {
            emit Browse();
            gridClick();
        });
    });
    // A scroll would leave the box over the wrong cell, so it is hidden.
    auto scrolled = [this] {
        if (m_entry->isVisible() || m_browse->isVisible())
            hideEntry();
    };
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    // This notice covers every widget of the application; focusChanged keeps only moves out of
    // this control.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) { ui::guard([&] { focusChanged(old, now); }); });
}

ctlGrid::~ctlGrid()
{
    // The parts go after this object; their last focus and key notices must not reach it.
    disconnect(qApp, nullptr, this, nullptr);
    m_grid->removeEventFilter(this);
    m_grid->viewport()->removeEventFilter(this);
    m_entry->removeEventFilter(this);
    m_browse->removeEventFilter(this);
}

int ctlGrid::Cols() const { return m_grid->Cols(); }

void ctlGrid::setCols(int value)
{
    if (value < 1)
        throw std::out_of_range("Invalid Col value");
    m_grid->setCols(value);
    m_columnLocked.resize(value);
    m_columnBrowse.resize(value);
    m_columnBlankCheck.resize(value);
    // The first call creates the filter vector. Later calls keep the values of the remaining
    // columns, and new columns get 0, which is FilterNone.
    if (!m_columnFilter)
        m_columnFilter.emplace();
    m_columnFilter->resize(value);
}

int ctlGrid::Rows() const { return m_grid->Rows(); }
void ctlGrid::setRows(int value) { m_grid->setRows(value); }
int ctlGrid::Row() const { return m_grid->Row(); }
void ctlGrid::setRow(int value) { m_grid->setRow(value); }
int ctlGrid::Col() const { return m_grid->Col(); }
void ctlGrid::setCol(int value) { m_grid->setCol(value); }

int ctlGrid::GetColWidth(int intCol) const { return m_grid->ColWidth(intCol); }
void ctlGrid::SetColWidth(int intCol, int intWidth) { m_grid->setColWidth(intCol, intWidth); }

QString ctlGrid::GetText(int intRow, int intCol) const { return m_grid->TextMatrix(intRow, intCol); }

void ctlGrid::SetText(int intRow, int intCol, const QString &strText)
{
    m_grid->setTextMatrix(intRow, intCol, strText);
    // With "#" in the top-left, SetText(3, 2, ...) also writes "3" in column 0.
    if (intRow > 0 && m_grid->TextMatrix(0, 0) == QLatin1String("#"))
        m_grid->setTextMatrix(intRow, 0, QString::number(intRow));
}

QString ctlGrid::TextEntry() const { return m_entry->text(); }
void ctlGrid::setTextEntry(const QString &value) { m_entry->setText(value); }

void ctlGrid::checkColumn(const QVector<bool> &setting, int col) const
{
    if (col < 0 || col >= setting.size())
        throw std::out_of_range("Subscript out of range");
}

void ctlGrid::SetColumnBrowse(int intCol, bool blnBrowse)
{
    checkColumn(m_columnBrowse, intCol);
    m_columnBrowse[intCol] = blnBrowse;
}

void ctlGrid::SetColumnLock(int intCol, bool blnLock)
{
    checkColumn(m_columnLocked, intCol);
    m_columnLocked[intCol] = blnLock;
}

void ctlGrid::ValidateBlank(int intCol, bool blnAllow)
{
    checkColumn(m_columnBlankCheck, intCol);
    m_columnBlankCheck[intCol] = blnAllow;
}

void ctlGrid::SetColumnFilter(int intCol, int intFilter)
{
    if (!m_columnFilter || intCol < 0 || intCol >= m_columnFilter->size())
        throw std::out_of_range("Subscript out of range");
    (*m_columnFilter)[intCol] = intFilter;
}

// A column outside the vector counts as FilterNone.
int ctlGrid::filterOf(int col) const { return m_columnFilter ? m_columnFilter->value(col, FilterNone) : FilterNone; }

void ctlGrid::SetNextColumn(int Index) { m_nextColumn = Index; }

void ctlGrid::Refresh() { m_grid->viewport()->update(); }
int ctlGrid::CellHeight() const { return m_grid->CellHeight(); }
bool ctlGrid::RowIsVisible(int Index) const { return m_grid->RowIsVisible(Index); }
int ctlGrid::ColPos(int Index) const { return m_grid->ColPos(Index); }
int ctlGrid::RowPos(int Index) const { return m_grid->RowPos(Index); }
QString ctlGrid::FormatString() const { return m_grid->FormatString(); }
void ctlGrid::setFormatString(const QString &value) { m_grid->setFormatString(value); }

void ctlGrid::hideEntry(bool browseToo)
{
    // Internal keeps this focus move from committing. Focus goes to the grid only when a part
    // being hidden holds it.
    Internal internal(this);
    if (m_entry->hasFocus() || (browseToo && m_browse->hasFocus()))
        m_grid->setFocus(Qt::OtherFocusReason);
    m_entry->hide();
    if (browseToo)
        m_browse->hide();
}

void ctlGrid::ShowEntry(const QString &strShowText)
{
    bool cancel = false;
    emit EnterCell(cancel);
    if (cancel) {
        // A cancelled entry hides the box but leaves the browse button as it is.
        hideEntry(false);
        return;
    }
    emit FocusEntry();
    hideEntry();
    const int row = Row();
    const int col = Col();
    // Locked or out-of-range cells get FocusEntry but no box.
    if (m_columnLocked.value(col, false) || row >= Rows() || col >= Cols())
        return;

    Internal internal(this);
    // Scrolling comes first so that cellRect gives the cell's visible place.
    m_grid->scrollTo(m_grid->model()->index(row, col));
    const QRect cell = m_grid->cellRect(row, col).translated(m_grid->geometry().topLeft());
    m_entry->setFont(m_grid->cellFont(row, col));
    if (m_columnBrowse.value(col, false)) {
        // The button is square at the cell height, at least 16 and never wider than the cell. A
        // 100×20 cell gets a 20-wide button and an 80-wide box; a 10-wide cell gets a 10-wide
        // button and no room for the box.
        const int buttonWidth = std::min(cell.width(), std::max(16, cell.height()));
        m_entry->setGeometry(cell.left(), cell.top(), cell.width() - buttonWidth, cell.height());
        m_browse->setGeometry(cell.left() + cell.width() - buttonWidth, cell.top(), buttonWidth, cell.height());
        m_browse->show();
        m_browse->raise();
    } else {
        m_entry->setGeometry(cell);
    }
    m_entry->setText(!strShowText.isEmpty() ? strShowText : GetText(row, col));
    m_entry->show();
    m_entry->raise();
    m_entry->setFocus(Qt::OtherFocusReason);
    // Clears the next-column choice and last key left from the previous cell.
    m_nextColumn = -1;
    m_lastKey = 0;
    m_entry->selectAll();
}

void ctlGrid::gridClick()
{
    // After an Enter commit, the advance moves the current cell first and the box then opens on
    // the new cell.
    if (m_advancePending) {
        m_advancePending = false;
        AdvanceCell();
    }
    // Clears the first-focus flag so the grid's next FocusIn does not open the box again.
    m_firstFocusPending = false;
    ShowEntry();
}

void ctlGrid::AdvanceCell()
{
    // Fixed columns are never entered. A grid whose columns are all fixed, or that has no rows,
    // does not move.
    const int firstCol = m_grid->FixedCols();
    const int lastCol = Cols() - 1;
    if (firstCol > lastCol || Rows() == 0)
        return;
    const int startRow = Row();
    const int startCol = Col();
    const int rowsBefore = Rows();
    const int columnsPerRow = lastCol - firstCol + 1;
    int freshCells = 0;  // cells looked at in rows this advance added

    int row = startRow;
    int col = startCol;
    // SetNextColumn(N) sets col to N - 1 so the step below lands on N. For example, 3 gives 2,
    // then 3.
    if (m_nextColumn != -1) {
        col = m_nextColumn - 1;
        m_nextColumn = -1;
    }
    for (;;) {
        // From the last column, the advance wraps to the first editable column of the next row,
        // adding a row when it is on the last one.
        if (col >= lastCol) {
            if (row >= Rows() - 1)
                setRows(Rows() + 1);
            ++row;
            col = firstCol;
        } else {
            col = std::max(col + 1, firstCol);
        }
        // Past one full pass over a row of its own making, no cell will ever open: stop where the
        // advance began rather than add rows for ever.
        if (row >= rowsBefore && ++freshCells > columnsPerRow) {
            if (Rows() > rowsBefore)
                setRows(rowsBefore);
            m_grid->setRowCol(std::min(startRow, Rows() - 1), startCol);
            return;
        }
        if (m_columnLocked.value(col, false))
            continue;
        m_grid->setRowCol(row, col);
        bool cancel = false;
        // Cancel skips this cell. The handler may move Row, Col or the next column, and the loop
        // reads them back.
        emit EnterCell(cancel);
        if (!cancel)
            return;
        row = Row();
        col = Col();
        if (m_nextColumn != -1) {
            col = m_nextColumn - 1;
            m_nextColumn = -1;
        }
    }
}

bool ctlGrid::validateEntry(bool byEnter)
{
    if (!m_columnFilter)
        return false;  // no columns set up yet: nothing to commit into
    // The first validation is refused once; the next one commits.
    if (m_firstValidationPending) {
        m_firstValidationPending = false;
        return false;
    }
    const QString text = m_entry->text();
    // An empty entry on a column that is not blank-checked commits without asking the host.
    if (!text.isEmpty() || m_columnBlankCheck.value(Col(), false)) {
        bool cancel = false;
        // While the host's handler runs, focusChanged ignores focus moves. Reset clears the flag
        // on every exit, an exception included.
        m_validating = true;
        struct Reset {
            bool &flag;
            ~Reset() { flag = false; }
        } reset{m_validating};
        emit ValidateEntry(cancel);
        if (cancel)
            return false;
    }
    const int row = Row();
    const int col = Col();
    // Row and Col are read after the handler, which may have moved them.
    m_grid->setTextMatrix(row, col, committedText(text, filterOf(col)));
    m_entry->clear();
    emit AfterValidate();
    // Only a commit made by the Enter key advances; m_lastKey was set just before in entryKey.
    if (byEnter && m_lastKey == ui::KeyEnter) {
        m_advancePending = true;
        // m_enterMove stops focusChanged from committing on this move. The grid's FocusIn then
        // runs gridClick, which clears m_advancePending.
        m_enterMove = true;
        m_grid->setFocus(Qt::OtherFocusReason);
        m_enterMove = false;
        // Without a focus notice (an inactive window) the advance runs here.
        if (m_advancePending)
            gridClick();
    }
    return true;
}

bool ctlGrid::entryKey(QKeyEvent *event)
{
    // F1 is passed on after the signal.
    if (event->key() == Qt::Key_F1) {
        emit KeyDownF1();
        return false;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_lastKey = ui::KeyEnter;
        validateEntry(true);
        // Enter is eaten whether or not the commit succeeded.
        return true;
    }
    const QString typed = event->text();
    // Keys without exactly one character, such as arrows and modifiers, pass.
    if (typed.size() != 1)
        return false;
    const int code = typed[0].unicode();
    m_lastKey = code;
    if (code <= 32 || code == 127)
        return false;  // space and control keys pass in every column
    // Before Cols is set, every printable key is eaten.
    if (!m_columnFilter)
        return true;  // no columns set up yet
    const int filter = filterOf(Col());
    if (filter == FilterUpperCase) {
        const QChar upper = typed[0].toUpper();
        // An upper-case or caseless character passes unchanged. A lower-case 'a' is eaten and 'A'
        // is inserted in its place.
        if (upper == typed[0])
            return false;
        m_entry->insert(QString(upper));
        return true;
    }
    const QString allowed = allowedKeys(filter);
    if (allowed.isEmpty())
        return false;
    int key = code;
    // A 0 from FilterKey eats the key.
    if (core::FilterKey(allowed, key) == 0)
        return true;
    // With the key as FilterKey left it, a second '.' is eaten when the box already holds one.
    return key == '.' && m_entry->text().contains(QLatin1Char('.'));
}

void ctlGrid::focusChanged(QWidget *old, QWidget *now)
{
    // Ignores moves the control makes itself, moves during validation, moves from outside the
    // control, and notices whose new widget no longer has the focus.
    if (m_internal || m_validating || !inside(old) || now != QApplication::focusWidget())
        return;
    if (inside(now)) {
        const bool toGridOrBrowse = now == m_grid || m_grid->isAncestorOf(now) || now == m_browse;
        // Only a move from the box to a cell or the button commits; moves between other parts do
        // nothing.
        if (old != m_entry || m_enterMove || !toGridOrBrowse)
            return;
        // Leaving the entry box for a cell or the browse button commits it, without the advance.
        if (!validateEntry(false)) {
            // The commit was refused, so the focus returns to the box. The click that caused the
            // move is swallowed, press and release, unless no press comes before the event loop's
            // next turn.
            m_eatPress = true;
            QTimer::singleShot(0, this, [this] { m_eatPress = false; });
            Internal internal(this);
            m_entry->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    // The focus left the control for another control of the window: the entry is only hidden.
    if (now && now->window() == window())
        hideEntry();
}

bool ctlGrid::eventFilter(QObject *watched, QEvent *event)
{
    bool eaten = false;
    // A key whose handling failed is not passed on.
    if (!ui::guard([&] { eaten = filterEvent(watched, event); }))
        return event->type() == QEvent::KeyPress;
    return eaten;
}

bool ctlGrid::filterEvent(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_entry) {
        if (type == QEvent::KeyPress)
            return entryKey(static_cast<QKeyEvent *>(event));
        // Entering the box resets the per-cell state and selects all, so typing replaces the text.
        if (type == QEvent::FocusIn) {
            m_nextColumn = -1;
            m_lastKey = 0;
            m_entry->selectAll();
        }
        return false;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        // Only the viewport and the button eat the press, and the matching release is then eaten
        // too.
        if (m_eatPress && (watched == m_grid->viewport() || watched == m_browse)) {
            m_eatPress = false;
            m_eatRelease = true;
            return true;
        }
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        if (m_eatRelease && (watched == m_grid->viewport() || watched == m_browse)) {
            m_eatRelease = false;
            return true;
        }
        return false;
    }
    if (watched == m_grid) {
        if (type == QEvent::FocusIn) {
            // The grid's focus opens the box at first focus or after an Enter commit, never on the
            // control's own moves.
            if (!m_internal && (m_firstFocusPending || m_advancePending))
                gridClick();
            return false;
        }
        if (type == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Typing on the grid itself opens the entry box; arrows and the like move the cell, and
            // Escape goes on to the window.
            if ((!key->text().isEmpty() && key->key() != Qt::Key_Escape) || key->key() == Qt::Key_Return
                || key->key() == Qt::Key_Enter) {
                gridClick();
                return true;
            }
        }
    }
    return false;
}

void ctlGrid::RemoveRow(int intRow)
{
    hideEntry();
    const int rows = Rows();
    if (intRow < 0 || intRow >= rows)
        throw std::out_of_range("Subscript out of range");
    // The last row is blanked from column 1 and kept, with column 0 left as is.
    if (intRow == rows - 1) {
        for (int c = 1; c < Cols(); ++c)
            m_grid->setTextMatrix(intRow, c, QString());
        return;
    }
    m_grid->RemoveItem(intRow);
    // Rows below the removed one shift up, so the numbers in column 0 are rewritten.
    if (m_grid->TextMatrix(0, 0) == QLatin1String("#"))
        for (int r = 1; r < Rows(); ++r)
            m_grid->setTextMatrix(r, 0, QString::number(r));
}

void ctlGrid::InsertRow(int Index)
{
    hideEntry();
    const int oldLast = Rows() - 1;
    // Index may equal Rows, which appends a row.
    if (Index < 0 || Index > oldLast + 1)
        throw std::out_of_range("Subscript out of range");
    setRows(Rows() + 1);
    // The copy runs bottom-up so each row moves before it is overwritten. With rows 0..4 and Index
    // 2, rows 4→5, 3→4, 2→3, and then row 2 is blanked.
    for (int r = oldLast; r >= Index; --r)
        for (int c = 1; c < Cols(); ++c)
            m_grid->setTextMatrix(r + 1, c, m_grid->TextMatrix(r, c));
    for (int c = 1; c < Cols(); ++c)
        m_grid->setTextMatrix(Index, c, QString());
}

void ctlGrid::SetRowBackColor(int intRow, quint32 intColor)
{
    // The heading row and rows out of range are ignored without an error.
    if (intRow <= 0 || intRow >= Rows())
        return;
    const QColor color = ui::colorFromValue(intColor);
    for (int c = 1; c < Cols(); ++c)
        m_grid->setCellBackColor(intRow, c, color);
    m_grid->setRowCol(intRow, Cols() - 1);
}

} // namespace grid
