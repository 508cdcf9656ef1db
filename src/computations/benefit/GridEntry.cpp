/*
 * Extends grid::ctlGrid with per-row read-only locks, per-column maximum lengths and number
 * filters, and reports keys and mouse presses as signals. After the base grid validates an entry,
 * a numeric column has its text rewritten as a plain amount before EntryCompleted and Change are
 * emitted. ColumnTotal adds up a column using leadingAmount.
 */
#include "GridEntry.h"

#include "core/Numbers.h"
#include "grid/FlexGrid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace computations {

// Skips leading spaces and tabs, takes one sign, then ASCII digits and a single point, stopping at
// the first other character. For example, "  -12.5kg" gives -12.5, and "1,500.00" gives 1 because
// the comma stops it. Text with no digits, such as "-" or ".", gives a zero amount, as does a
// number Money cannot parse.
db::Money leadingAmount(const QString &text)
{
    QString number;
    int i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        number += text[i++];
    bool point = false;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
            digits = true;
        } else if (c == u'.' && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return db::Money();
    return db::Money::parse(number).value_or(db::Money());
}

GridEntry::GridEntry(QWidget *parent) : grid::ctlGrid(parent)
{
    m_entryBox = findChild<QLineEdit *>(QStringLiteral("txtEntry"));
    // Connected first, so that the cell holds its plain amount before the window hears of it.
    connect(this, &grid::ctlGrid::AfterValidate, this, &GridEntry::entryCommitted);
    connect(this, &grid::ctlGrid::EnterCell, this, [this](bool &cancel) {
        // Cancelling here keeps the editor off any row marked by SetRowReadOnly.
        if (m_readOnlyRows.contains(Row()))
            cancel = true;
    });
    connect(this, &grid::ctlGrid::FocusEntry, this, [this] {
        // A length of 0, or a column never set, falls back to 32767.
        m_entryBox->setMaxLength(m_maxLength.value(Col(), 0) > 0 ? m_maxLength.value(Col()) : 32767);
    });
    // The grid already filters the entry box and its viewport through eventFilter below.
}

GridEntry::~GridEntry() = default;

void GridEntry::SetColumnReadOnly(int col, bool readOnly) { SetColumnLock(col, readOnly); }

void GridEntry::SetRowReadOnly(int row, bool readOnly)
{
    if (readOnly)
        m_readOnlyRows.insert(row);
    else
        m_readOnlyRows.remove(row);
}

void GridEntry::SetColumnMaxLength(int col, int length)
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("Subscript out of range");
    // The vector grows to the current column count on demand; columns added later read 0 through
    // value().
    if (m_maxLength.size() < Cols())
        m_maxLength.resize(Cols());
    m_maxLength[col] = length;
}

void GridEntry::SetColumnFilter(int col, int filter)
{
    grid::ctlGrid::SetColumnFilter(col, filter);
    if (m_filter.size() < Cols())
        m_filter.resize(Cols());
    m_filter[col] = filter;
}

void GridEntry::ColumnTotal(int col, int totalRow, int targetCol)
{
    db::Money total;
    // Rows from 1 up to, but not including, totalRow are added, never past the last row; cells of
    // 10.00 and 2.50 put 12.50 in targetCol.
    for (int row = 1; row < totalRow && row < Rows(); ++row)
        total += leadingAmount(GetText(row, col));
    SetText(totalRow, targetCol, core::formatNumber(total, QStringLiteral("#########0.00")));
}

void GridEntry::entryCommitted()
{
    const QString text = GetText(Row(), Col());
    const int filter = m_filter.value(Col(), FilterNone);
    const bool number = filter == FilterSignedNumber || filter == FilterUnsignedNumber;
    // Only non-empty text in a signed or unsigned number column that numericText accepts is
    // rewritten; both signals are emitted in every case.
    if (const auto plain = core::numericText(text); number && plain && !text.isEmpty()) {
        // The grid writes typed amounts grouped ("1,500.00"); cells here hold plain amounts.
        if (const auto amount = db::Money::parse(*plain))
            SetText(Row(), Col(), core::formatNumber(*amount, QStringLiteral("#########0.00")));
    }
    emit EntryCompleted();
    emit Change();
}

bool GridEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_entryBox && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return and Enter both give 13, a single-character key gives that character's code, and
        // any other key gives its Qt key code.
        const int code = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) ? 13
                         : key->text().size() == 1                                   ? key->text()[0].unicode()
                                                                                      : key->key();
        if (code != 13) {
            emit KeyDown(code);
            return grid::ctlGrid::eventFilter(watched, event);
        }
        // m_enterKeyActive is true only while KeyDown and the base filter handle Enter; Reset's
        // destructor clears it on return or on an exception.
        m_enterKeyActive = true;
        struct Reset {
            bool &flag;
            ~Reset() { flag = false; }
        } reset{m_enterKeyActive};
        emit KeyDown(code);
        return grid::ctlGrid::eventFilter(watched, event);
    }
    if (watched == grid()->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int button = mouse->button() == Qt::LeftButton    ? 1
                           : mouse->button() == Qt::RightButton ? 2
                                                                : 4;
        int shift = 0;
        // Modifier bits add up, so Shift with Ctrl gives 3.
        if (mouse->modifiers() & Qt::ShiftModifier)
            shift |= 1;
        if (mouse->modifiers() & Qt::ControlModifier)
            shift |= 2;
        if (mouse->modifiers() & Qt::AltModifier)
            shift |= 4;
        const QPoint at = mouse->position().toPoint();
        // The position is converted by ui::twipsFromPixels, and the press still goes on to the
        // base filter below.
        emit MouseDown(button, shift, ui::twipsFromPixels(at.x()), ui::twipsFromPixels(at.y()));
    }
    return grid::ctlGrid::eventFilter(watched, event);
}

} // namespace computations
