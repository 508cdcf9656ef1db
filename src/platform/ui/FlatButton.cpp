#include "FlatButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace ui {

FlatButton::FlatButton(const QString &objectName, const QString &text, QWidget *parent)
    : QWidget(parent), m_button(new QToolButton(this)), m_arrow(new QToolButton(this))
{
    setObjectName(objectName);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_button->setObjectName(objectName + QStringLiteral("_button"));
    m_button->setAutoRaise(true);
    m_button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_button->setText(text);
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_arrow->setObjectName(objectName + QStringLiteral("_arrow"));
    m_arrow->setAutoRaise(true);
    m_arrow->setArrowType(Qt::DownArrow);
    m_arrow->setFixedWidth(14);
    m_arrow->setVisible(false);
    layout->addWidget(m_button);
    layout->addWidget(m_arrow);
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(m_button), static_cast<QWidget *>(m_arrow)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    connect(m_button, &QToolButton::clicked, this, &FlatButton::clicked);
    connect(m_arrow, &QToolButton::clicked, this, &FlatButton::dropDown);
}

void FlatButton::setText(const QString &text) { m_button->setText(text); }

QString FlatButton::text() const { return m_button->text(); }

void FlatButton::setIcon(const QIcon &icon) { m_button->setIcon(icon); }

void FlatButton::setDropDownStyle(bool on)
{
    m_dropDown = on;
    m_arrow->setVisible(on);
}

void FlatButton::click()
{
    if (isEnabled())
        m_button->click();
}

bool FlatButton::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
        emit mouseMoved();
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
