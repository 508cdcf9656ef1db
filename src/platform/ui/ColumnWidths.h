#pragma once

class QTableView;
class QTreeView;

namespace ui {

// Widens each shown column of a list or a table to what it holds, its heading included: a column is
// never narrowed, and a hidden one (width 0) stays hidden.
void widenColumnsToContents(QTreeView &view);
void widenColumnsToContents(QTableView &view);

} // namespace ui
