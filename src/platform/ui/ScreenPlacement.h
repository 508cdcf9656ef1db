#pragma once

class QMdiSubWindow;
class QWidget;

namespace ui {

// A top-level window stands within its screen's available geometry each time it is shown: no
// larger than that area (as far as its minimum size allows) and moved in so that its frame, the
// title bar first, is in sight. Kept for the window's life.
void keepWithinScreen(QWidget &window);

// A workspace child window stands within the workspace's view: moved in, its title bar first,
// and no larger than the view as far as its minimum size allows.
void keepWithinWorkspace(QMdiSubWindow &frame);

} // namespace ui
