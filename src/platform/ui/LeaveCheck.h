#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace ui {

// The check a box runs when the focus leaves it for another control of its window; the one
// "check on leaving a box" of every window. A check that answers false keeps the focus in the box,
// and so does a failure inside it (shown as every handler's failure is). A box disabled while it
// holds the focus is left too: its check runs, and nothing can keep the focus there. Focus taken by a message
// box, a pop-up or another window runs no check, nor does a move to one of the exempt controls,
// leaving a hidden box, or leaving while the check runs. Owned by the box.
class LeaveCheck : public QObject {
    Q_OBJECT
public:
    LeaveCheck(QWidget *box, std::function<bool()> check, QList<QWidget *> exempt = {});

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_box;
    std::function<bool()> m_check;
    QList<QWidget *> m_exempt;
    bool m_running = false;
};

// A leave check whose action moves the focus itself where it must: neither its answer nor its
// failure holds the focus.
void onLeave(QWidget *box, std::function<void()> action, QList<QWidget *> exempt = {});

} // namespace ui
