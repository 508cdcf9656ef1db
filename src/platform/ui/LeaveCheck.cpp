#include "LeaveCheck.h"

#include "EventGuard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace ui {

LeaveCheck::LeaveCheck(QWidget *box, std::function<bool()> check, QList<QWidget *> exempt)
    : QObject(box), m_box(box), m_check(std::move(check)), m_exempt(std::move(exempt))
{
    box->installEventFilter(this);
}

bool LeaveCheck::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box || event->type() != QEvent::FocusOut || m_running || !m_box->isVisible())
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    QWidget *next = QApplication::focusWidget();
    // A box shut while it holds the focus (its frame disabled as the screen turns to another tab)
    // is left as surely as by a move to another control, though no control takes the focus.
    const bool shut = !next && !m_box->isEnabled();
    if (!shut && (!next || next == m_box || next->window() != m_box->window() || m_exempt.contains(next)))
        return false;
    m_running = true;
    bool passed = true;
    if (!guard([&] { passed = m_check(); }))
        passed = false;
    m_running = false;
    if (!passed && m_box && !shut)
        m_box->setFocus(Qt::OtherFocusReason);
    return false;
}

void onLeave(QWidget *box, std::function<void()> action, QList<QWidget *> exempt)
{
    new LeaveCheck(
        box,
        [action = std::move(action)] {
            guard(action);
            return true;
        },
        std::move(exempt));
}

} // namespace ui
