/*
 * Implements an application-wide filter that examines each key press aimed at one window or its
 * descendants. It maps the press to a character code, then may swallow it, turn Enter into Tab, or
 * resend it as a changed character. The resend flag stops the filter from handling the events it
 * sends itself. Per-field filters are removed when their field is destroyed.
 */
#include "KeyPreview.h"

#include "EventGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace ui {

namespace {

// Named keys map to KeyCode values; otherwise one printable character gives its UTF-16 code, and
// anything else (arrows, function keys, Ctrl letters whose text is a control character) gives 0,
// leaving the key alone.
int codeOf(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Backspace:
        return KeyBackspace;
    case Qt::Key_Tab:
        return KeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyEnter;
    case Qt::Key_Escape:
        return KeyEscape;
    default:
        break;
    }
    // An Alt letter is an access key, never a character for the filters.
    if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier)
        return 0;
    const QString text = e->text();
    if (text.size() == 1 && text[0].isPrint())
        return text[0].unicode();
    return 0;
}

const char *const kKeepEnter = "billingKeepsEnter";

bool isTextField(QWidget *w)
{
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w);
}

} // namespace

KeyPreview::KeyPreview(QWidget *window) : QObject(window), m_window(window)
{
    // Installed on the application rather than the window, so a key bound for any child is seen
    // before the child gets it.
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() { qApp->removeEventFilter(this); }

void KeyPreview::keepEnter(QWidget *field) { field->setProperty(kKeepEnter, true); }

void KeyPreview::setFilter(QWidget *field, KeyFilter filter)
{
    m_filters.insert(field, std::move(filter));
    connect(field, &QObject::destroyed, this, [this, field] { m_filters.remove(field); });
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Skips the Tab or changed key that handleKey sends itself, which would otherwise be filtered
    // again.
    if (event->type() != QEvent::KeyPress || m_resending || !m_window)
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target || (target != m_window && !m_window->isAncestorOf(target)))
        return false;
    return handleKey(target, static_cast<QKeyEvent *>(event));
}

bool KeyPreview::handleKey(QWidget *target, QKeyEvent *event)
{
    const int code = codeOf(event);
    if (code == 0)
        return false;
    int result = code;
    if (m_dropApostrophe && code == '\'' && isTextField(target))
        return true;
    // The bound of 32 keeps the named control codes such as 8 or 13 unchanged; 'a' (97) becomes
    // 'A' (65), which differs from the code and so is resent below.
    if (m_upperCase && qobject_cast<QLineEdit *>(target) && result >= 32)
        result = QChar(char16_t(result)).toUpper().unicode();
    // A filter that fails drops the key; the clerk is told.
    if (auto it = m_filters.constFind(target); it != m_filters.constEnd())
        if (!guard([&] { result = (*it)(result); }))
            return true;
    // A filter returning 0 swallows the key.
    if (result == 0)
        return true;

    if (result == KeyEscape && m_escape) {
        guard(m_escape);
        return true;
    }
    if (result == KeyEnter && m_enterMovesOn && !target->property(kKeepEnter).toBool() && !qobject_cast<QAbstractButton *>(target)
        && !qobject_cast<QPlainTextEdit *>(target) && !qobject_cast<QTextEdit *>(target)) {
        // Enter in a single-line field or other control is sent on as Tab, moving the focus;
        // buttons and multi-line boxes keep Enter.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        m_resending = true;
        QApplication::sendEvent(target, &tab);
        m_resending = false;
        return true;
    }
    if (result != code) {
        // The filter changed the key: the control receives the new character instead.
        const QString text = QString(QChar(char16_t(result)));
        // The key value is the upper-case code, matching Qt's key numbering for letters: a changed
        // 'q' is sent as Qt::Key_Q with text "q".
        const int key = QChar(char16_t(result)).toUpper().unicode();
        QKeyEvent changed(QEvent::KeyPress, key, event->modifiers(), text);
        m_resending = true;
        QApplication::sendEvent(target, &changed);
        m_resending = false;
        return true;
    }
    return false;
}

} // namespace ui
