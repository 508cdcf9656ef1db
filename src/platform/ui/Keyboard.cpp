#include "Keyboard.h"

#include "PromptKeys.h"
#include "TypedText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QMenu>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace ui {

namespace {

bool takesFocus(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->isWindow() && w->focusProxy() == nullptr;
}

class Conventions : public QObject {
public:
    Conventions() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
            if (now) {
                m_last[now->window()] = now;
                return;
            }
            if (old)
                giveFocusBackSoon(old);
        });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // A child window's own Alt letter wins over the main window's menu bar.
            if (ownMnemonic(watched, static_cast<QKeyEvent *>(event))) {
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress:
            if (QAbstractButton *button = ownMnemonic(watched, static_cast<QKeyEvent *>(event))) {
                button->setFocus(Qt::ShortcutFocusReason);
                button->click();
                return true;
            }
            return keyPress(watched, static_cast<QKeyEvent *>(event));
        case QEvent::ReadOnlyChange:
            passOverReadOnly(watched);
            break;
        case QEvent::WindowActivate:
            // A window active again whose control the clerk was in went meanwhile: Qt gives the
            // focus to the window's first control; the clerk's place is near the one left.
            if (auto *window = qobject_cast<QWidget *>(watched); window && window->isWindow()) {
                QWidget *focus = window->focusWidget();
                if (!focus || !focus->isVisible() || !focus->isEnabled())
                    if (QWidget *last = focus ? focus : m_last.value(window).data(); last && last->window() == window)
                        if (QWidget *place = placeNear(last))
                            place->setFocus(Qt::ActiveWindowFocusReason);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool keyPress(QObject *watched, QKeyEvent *event)
    {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier
            && watched == QApplication::focusWidget()) {
            auto *button = qobject_cast<QAbstractButton *>(watched);
            if (button && (qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)) && button->isEnabled()) {
                button->click();
                return true;
            }
        }
        // An Alt letter no control of the window answers (its button hidden or disabled) is no
        // text: a text box, or a list box one may type into, does not take it.
        auto *combo = qobject_cast<QComboBox *>(watched);
        if (modifiers == Qt::AltModifier && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_Z && watched == QApplication::focusWidget()
            && (qobject_cast<QLineEdit *>(watched) || qobject_cast<QTextEdit *>(watched) || qobject_cast<QPlainTextEdit *>(watched)
                || (combo && combo->isEditable())))
            return true;
        if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier)
            if (auto *menu = qobject_cast<QMenu *>(watched))
                if (QMenuBar *bar = barOf(menu)) {
                    menu->close();
                    // The bar keeps the keys after its menu closes; one more Escape gives them back.
                    QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(bar, &leave);
                    return true;
                }
        return false;
    }

    // A read-only box shows what the clerk does not type: Tab and a window's opening pass over it
    // (a click still puts the cursor in it, to copy its text); made editable again, Tab stops there.
    static void passOverReadOnly(QObject *watched)
    {
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (!box)
            return;
        static const char *const kPassed = "billingPassesOverReadOnly";
        if (box->isReadOnly() && box->focusPolicy() == Qt::StrongFocus) {
            box->setFocusPolicy(Qt::ClickFocus);
            box->setProperty(kPassed, true);
        } else if (!box->isReadOnly() && box->property(kPassed).toBool()) {
            box->setFocusPolicy(Qt::StrongFocus);
            box->setProperty(kPassed, false);
        }
    }

    // The button of the focused control's workspace child whose Alt letter the key is; none
    // outside a workspace child (there the toolkit's own letters apply).
    static QAbstractButton *ownMnemonic(QObject *watched, QKeyEvent *event)
    {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if (modifiers != Qt::AltModifier || event->key() < Qt::Key_0 || event->key() > Qt::Key_Z || watched != QApplication::focusWidget())
            return nullptr;
        QWidget *child = static_cast<QWidget *>(watched);
        while (child && !qobject_cast<QMdiSubWindow *>(child->parentWidget()))
            child = child->isWindow() ? nullptr : child->parentWidget();
        if (!child)
            return nullptr;
        const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(event->key())));
        for (QAbstractButton *b : child->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == pressed)
                return b;
        return nullptr;
    }

    // The menu bar a top menu was dropped from; none for a submenu or a menu of its own.
    static QMenuBar *barOf(QMenu *menu)
    {
        if (!menu->menuAction())
            return nullptr;
        for (QObject *o : menu->menuAction()->associatedObjects())
            if (auto *bar = qobject_cast<QMenuBar *>(o))
                return bar;
        return nullptr;
    }

    // Where the focus goes back to near the control given: to it while it takes the focus, else to
    // the next control (in the tab order) of its nearest part still shown.
    static QWidget *placeNear(QWidget *from)
    {
        if (takesFocus(from))
            return from;
        for (QWidget *around = from->parentWidget(); around; around = around->parentWidget()) {
            if (!around->isVisible() || !around->isEnabled())
                continue;
            for (QWidget *next = from->nextInFocusChain(); next && next != from; next = next->nextInFocusChain())
                if (around->isAncestorOf(next) && takesFocus(next))
                    return next;
            if (around->isWindow())
                break;
        }
        return nullptr;
    }

    // Once what runs now is done (a tab change after a save, say), a focus left nowhere in the
    // active window goes back near the control given.
    void giveFocusBackSoon(QWidget *from)
    {
        QTimer::singleShot(0, this, [from = QPointer<QWidget>(from)] {
            QWidget *window = QApplication::activeWindow();
            if (!from || !window || from->window() != window || QApplication::focusWidget() || QApplication::activePopupWidget())
                return;
            if (QWidget *place = placeNear(from))
                place->setFocus(Qt::OtherFocusReason);
        });
    }

    QHash<QWidget *, QPointer<QWidget>> m_last;
};

} // namespace

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

void installKeyboardConventions()
{
    static QPointer<Conventions> installed;
    if (!installed)
        installed = new Conventions;
    installTypedTextCleaning();
    installPromptKeyHolding();
}

} // namespace ui

