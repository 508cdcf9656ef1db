#include "ScreenPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

// The frame a window manager puts around a top-level window: measured on the window once it is
// framed, else on another framed window of the program, else none.
QMargins frameMargins(const QWidget &window)
{
    auto measured = [](const QWidget &w) {
        const QRect frame = w.frameGeometry();
        const QRect inner = w.geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(), frame.bottom() - inner.bottom());
    };
    const QMargins own = measured(window);
    if (!own.isNull() || window.windowFlags().testFlag(Qt::FramelessWindowHint))
        return own;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible() && !other->windowFlags().testFlag(Qt::FramelessWindowHint)) {
            const QMargins m = measured(*other);
            if (!m.isNull())
                return m;
        }
    }
    return {};
}

// The rectangle moved (and cut to size where larger) so that it lies within the area; its top-left
// corner wins where it cannot.
QPoint placedWithin(const QRect &rect, const QRect &area)
{
    QPoint to = rect.topLeft();
    to.setX(std::max(area.left(), std::min(to.x(), area.right() + 1 - rect.width())));
    to.setY(std::max(area.top(), std::min(to.y(), area.bottom() + 1 - rect.height())));
    return to;
}

void fitToScreen(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen || window.isMaximized() || window.isFullScreen())
        return;
    const QRect area = screen->availableGeometry();
    const QMargins m = frameMargins(window);
    const QSize room(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom());
    const QSize size = window.size();
    const QSize fitted(std::max(window.minimumWidth(), std::min(size.width(), room.width())),
                       std::max(window.minimumHeight(), std::min(size.height(), room.height())));
    if (fitted != size)
        window.resize(fitted);
    const QRect frame = window.geometry().marginsAdded(m);
    const QPoint to = placedWithin(frame, area);
    if (to != frame.topLeft())
        window.move(to);  // a top-level window's position is its frame's
}

class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget &window) : QObject(&window) { window.installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            fitToScreen(*window);
            m_framed = false;
        } else if (event->type() == QEvent::Expose && !m_framed && window->isVisible()) {
            // Once the window manager has framed it, its frame is known: checked once more.
            m_framed = true;
            QMetaObject::invokeMethod(this, [w = QPointer<QWidget>(window)] {
                if (w && w->isVisible())
                    fitToScreen(*w);
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_framed = false;
};

} // namespace

void keepWithinScreen(QWidget &window)
{
    if (window.findChild<ScreenKeeper *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new ScreenKeeper(window);
    if (window.isVisible())
        fitToScreen(window);
}

void keepWithinWorkspace(QMdiSubWindow &frame)
{
    QMdiArea *workspace = frame.mdiArea();
    if (!workspace || frame.isMaximized() || frame.isMinimized())
        return;
    const QRect area = workspace->viewport()->rect();
    const QSize size = frame.size();
    const QSize fitted(std::max(frame.minimumWidth(), std::min(size.width(), area.width())),
                       std::max(frame.minimumHeight(), std::min(size.height(), area.height())));
    if (fitted != size)
        frame.resize(fitted);
    const QPoint to = placedWithin(frame.geometry(), area);
    if (to != frame.pos())
        frame.move(to);
}

} // namespace ui
