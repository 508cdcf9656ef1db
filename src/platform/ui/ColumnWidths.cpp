#include "ColumnWidths.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTreeView>

namespace ui {

namespace {

// Columns of this width or less are the design's hidden ones.
constexpr int kHiddenWidth = 2;
// The widest a column is made, in average characters of the list's font.
constexpr int kCapCharacters = 50;

bool rightAligned(const QHeaderView &header, int section)
{
    const QVariant a = header.model() ? header.model()->headerData(section, header.orientation(), Qt::TextAlignmentRole) : QVariant();
    return a.isValid() && (Qt::Alignment(a.toInt()) & Qt::AlignRight);
}

void widen(QAbstractItemView &view, QHeaderView &header)
{
    const int cap = view.fontMetrics().averageCharWidth() * kCapCharacters;
    for (int c = 0; c < header.count(); ++c) {
        if (header.isSectionHidden(c) || header.sectionSize(c) <= kHiddenWidth)
            continue;
        int wanted = std::min(std::max(view.sizeHintForColumn(c), !header.isHidden() ? header.sectionSizeHint(c) : 0), cap);
        // A caption set to the right of its column would touch the next column's, set to its left:
        // a character's room keeps the two apart.
        if (!header.isHidden() && c + 1 < header.count() && rightAligned(header, c) && !rightAligned(header, c + 1))
            wanted += view.fontMetrics().averageCharWidth();
        if (wanted > header.sectionSize(c))
            header.resizeSection(c, wanted);
    }
}

} // namespace

void widenColumnsToContents(QTreeView &view) { widen(view, *view.header()); }
void widenColumnsToContents(QTableView &view) { widen(view, *view.horizontalHeader()); }

void showStartOfText(QLineEdit &box)
{
    // A text put by the program leaves the box unmodified; the clerk's typing modifies it.
    QObject::connect(&box, &QLineEdit::textChanged, &box, [b = &box] {
        if (!b->isModified())
            b->setCursorPosition(0);
    });
}

} // namespace ui
