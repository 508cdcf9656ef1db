#include "ColumnWidths.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

namespace ui {

namespace {

void widen(QAbstractItemView &view, QHeaderView &header)
{
    for (int c = 0; c < header.count(); ++c) {
        if (header.isSectionHidden(c) || header.sectionSize(c) == 0)
            continue;
        const int wanted = std::max(view.sizeHintForColumn(c), header.isVisible() ? header.sectionSizeHint(c) : 0);
        if (wanted > header.sectionSize(c))
            header.resizeSection(c, wanted);
    }
}

} // namespace

void widenColumnsToContents(QTreeView &view) { widen(view, *view.header()); }
void widenColumnsToContents(QTableView &view) { widen(view, *view.horizontalHeader()); }

} // namespace ui
