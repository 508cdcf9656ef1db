#pragma once

#include <QMdiArea>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace testing_support {

// The main window as large as a small screen's (1024x600) whatever the display, and laid out.
[[nodiscard]] inline ::testing::AssertionResult sizeAsSmallScreen(QWidget &main)
{
    const QSize small(1024, 600);
    main.showNormal();
    main.resize(small);
    if (!QTest::qWaitFor([&] { return main.size() == small; }))
        return ::testing::AssertionFailure() << "the main window stays " << main.width() << "x" << main.height();
    QCoreApplication::processEvents();
    return ::testing::AssertionSuccess();
}

// The control, scrolled to in its window's scroll area, shows whole within what the clerk sees of
// the workspace: inside the scroll area's viewport, the viewport inside the workspace's, and the
// control not squeezed below the height it needs.
[[nodiscard]] inline ::testing::AssertionResult reachable(QMdiArea &workspace, QScrollArea &scroll, QWidget *control)
{
    if (!control)
        return ::testing::AssertionFailure() << "no such control";
    const std::string name = control->objectName().toStdString();
    if (!control->isVisible())
        return ::testing::AssertionFailure() << name << " is hidden";
    // Laid out as it stands, then scrolled to the whole control (ensureWidgetVisible would settle
    // for a box's text cursor).
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    const QPoint centre = control->mapTo(scroll.widget(), control->rect().center());
    scroll.ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1, control->height() / 2 + 1);
    QCoreApplication::processEvents();
    QWidget *viewport = scroll.viewport();
    const QRect inViewport(control->mapTo(viewport, QPoint(0, 0)), control->size());
    if (!viewport->rect().contains(inViewport))
        return ::testing::AssertionFailure() << name << " lies outside the scroll area's view at " << inViewport.x() << "," << inViewport.y();
    const QRect seen(viewport->mapTo(workspace.viewport(), QPoint(0, 0)), viewport->size());
    if (!workspace.viewport()->rect().contains(seen))
        return ::testing::AssertionFailure() << "the scroll area's view runs past the workspace";
    if (control->height() < control->minimumSizeHint().height())
        return ::testing::AssertionFailure() << name << " is squeezed to " << control->height() << " pixels";
    return ::testing::AssertionSuccess();
}

} // namespace testing_support
