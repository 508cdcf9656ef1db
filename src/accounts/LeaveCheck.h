#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace accounts {

// The check a box runs when the focus leaves it for another control of its window. A refused check
// keeps the focus in the box. Focus taken by a message box or another window runs no check, nor does
// a move to one of the exempt controls.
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

} // namespace accounts
