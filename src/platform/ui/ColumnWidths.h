#pragma once

class QLineEdit;
class QTableView;
class QTreeView;

namespace ui {

// The one rule of every list and grid: each shown column is widened to its heading and its widest
// value, up to a cap of some fifty characters (a longer value is cut rather than the list made
// wider than a screen). A column is never narrowed, and a hidden one (a width of a pixel or two at
// most) stays hidden. Run it once the list is filled.
void widenColumnsToContents(QTreeView &view);
void widenColumnsToContents(QTableView &view);

// A box shows the start of its text, not its end, whenever the program (not the clerk typing)
// puts a text in it.
void showStartOfText(QLineEdit &box);

} // namespace ui
