/*
 * Implements a flat tool button with text under its icon, an optional arrow part that raises
 * dropDown() instead of opening a menu, and a linked caption label that forwards the pointer
 * through an event filter. Presses on the arrow and the Alt+Down or F4 keys are taken before the
 * base class sees them. Each pointer entry or move, on the button or its caption, raises
 * mouseMoved().
 */
#include "FlatButton.h"

#include <QKeyEvent>
#include <QLabel>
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
    // MenuButtonPopup makes the style reserve the arrow sub-control that arrowRect() asks for;
    // updateGeometry lets layouts resize for the wider button.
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

QPoint FlatButton::dropDownPoint() const { return mapToGlobal(QPoint(0, height())); }

void FlatButton::setCaption(QLabel *caption)
{
    // Only the previous caption loses the filter, so a replaced label stops clicking the button;
    // QPointer leaves m_caption null if that label was deleted.
    if (m_caption)
        m_caption->removeEventFilter(this);
    m_caption = caption;
    if (!caption)
        return;
    caption->setMouseTracking(true);
    caption->setCursor(cursor());
    caption->installEventFilter(this);
}

bool FlatButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_caption) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
            emit mouseMoved();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A left press or double-click is swallowed so the label reacts to nothing; the click
            // itself comes on release, as a button's does.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                return true;
            break;
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton)
                break;
            // A release dragged off the label is still swallowed but clicks nothing.
            if (isEnabled() && m_caption->rect().contains(mouse->position().toPoint()))
                click();
            return true;
        }
        default:
            break;
        }
    }
    return QToolButton::eventFilter(watched, event);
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

void FlatButton::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is masked so that Alt with the number-pad Down arrow also counts as
    // Alt+Down.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool dropKey = (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier) || (event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier);
    if (m_dropDown && dropKey && isEnabled()) {
        event->accept();
        emit dropDown();
        return;
    }
    QToolButton::keyPressEvent(event);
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
