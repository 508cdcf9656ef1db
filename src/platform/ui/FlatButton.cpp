#include "FlatButton.h"

#include <QMouseEvent>
#include <QStyleOptionToolButton>

namespace ui {

FlatButton::FlatButton(const QString &objectName, const QString &text, QWidget *parent) : QToolButton(parent)
{
    setObjectName(objectName);
    setText(text);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMouseTracking(true);
}

void FlatButton::setDropDownStyle(bool on)
{
    m_dropDown = on;
    setPopupMode(on ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    updateGeometry();
    update();
}

QRect FlatButton::arrowRect() const
{
    if (!m_dropDown)
        return {};
    QStyleOptionToolButton option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
}

void FlatButton::mousePressEvent(QMouseEvent *event)
{
    // The arrow part has no menu of its own: the owner pops up what it wants.
    if (m_dropDown && event->button() == Qt::LeftButton && arrowRect().contains(event->position().toPoint())) {
        event->accept();
        emit dropDown();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void FlatButton::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved();
    QToolButton::mouseMoveEvent(event);
}

void FlatButton::enterEvent(QEnterEvent *event)
{
    emit mouseMoved();
    QToolButton::enterEvent(event);
}

} // namespace ui
