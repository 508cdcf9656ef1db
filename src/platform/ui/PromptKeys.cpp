#include "PromptKeys.h"

#include "EventGuard.h"
#include "MessageBox.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace ui {

namespace {

// A key given again carries this in its modifier state, with the number of its giving in the mouse
// button bits (a key event's text and modifiers never read them).
constexpr uint16_t kGiven = 0x8000;
constexpr uint16_t kGivingBits = 0x1f00;
constexpr int kGivingShift = 8;

// A key as it reaches a window: when it was typed, which key, press or release, and which giving.
struct Mark {
    uint32_t time = 0;
    uint32_t code = 0;
    bool press = false;
    uint16_t giving = 0;  // 0 for the key the X server sent
    bool operator==(const Mark &) const = default;
};

Mark markOf(const xcb_key_press_event_t &key)
{
    const bool given = (key.response_type & 0x80) && (key.state & kGiven);
    return {key.time, key.detail, (key.response_type & 0x7f) == XCB_KEY_PRESS, uint16_t(given ? key.state & (kGiven | kGivingBits) : 0)};
}

Mark markOf(const QKeyEvent &key)
{
    const auto state = uint16_t(key.nativeModifiers());
    return {uint32_t(key.timestamp()), key.nativeScanCode(), key.type() != QEvent::KeyRelease,
            uint16_t(state & kGiven ? state & (kGiven | kGivingBits) : 0)};
}

// A key on its way to a window: sent on, or given again, and not yet seen arriving.
struct Sent {
    xcb_key_press_event_t key;  // as typed
    Mark mark;                  // as it will arrive
    quint64 serial;
};

// A key taken back: if it arrives after all, it is swallowed (it is given again).
struct TakenBack {
    Mark mark;
    quint64 before;  // a key sent from this serial on arrives after it
};

bool takesTheFocus(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Tool
           && !w->testAttribute(Qt::WA_ShowWithoutActivating) && !w->testAttribute(Qt::WA_DontShowOnScreen);
}

// Every key the X server sends goes on one at a time, each once the one before it has reached its
// window: a key whose handling opens or closes a window has done so before the next key is given,
// and the next goes to the window that has the focus then. Qt reads the X events ahead of handling
// them, so the keys after the first are held here and given again through the X server in turn;
// keys already sent on towards a window that a prompt then blocks, or that closes, are taken back
// and given again once the focus has settled.
class TypeAhead : public QObject, public QAbstractNativeEventFilter {
public:
    TypeAhead() : QObject(qApp)
    {
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { pumpSoon(); });
        m_valve.setSingleShot(true);
        m_valve.setInterval(1500);
        connect(&m_valve, &QTimer::timeout, this, [this] { ui::guard([this] { openValve(); }); });
    }
    ~TypeAhead() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        const auto &key = *static_cast<const xcb_key_press_event_t *>(message);
        if (markOf(key).giving != 0)
            return false;  // given again: it is on its way already
        // Keys typed before a message shows never answer it.
        if (messageWaitingForFocus())
            return true;
        if (!m_waiting.isEmpty() || !m_sent.isEmpty() || !settled() || !keysWindow(key)) {
            if (m_waiting.size() < 1024)
                m_waiting.append(key);
            pumpSoon();
            return true;
        }
        m_sent.append({key, markOf(key), ++m_serial});
        m_valve.start();
        return false;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            if (watched->isWindowType() && event->spontaneous())
                return arrived(*static_cast<QKeyEvent *>(event));
            break;
        case QEvent::Close:
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->isWindow())
                handFocusBack(w);
            break;
        case QEvent::Show:
        case QEvent::Hide:
            if (auto *w = qobject_cast<QWidget *>(watched); w && takesTheFocus(w))
                windowChanged(w, event->type() == QEvent::Show);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static xcb_connection_t *connection()
    {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->connection() : nullptr;
    }

    static bool messageWaitingForFocus()
    {
        auto *message = qobject_cast<MessageDialog *>(QApplication::activeModalWidget());
        return message && message->isVisible() && QGuiApplication::focusWindow() != message->windowHandle();
    }

    // A window closing with the focus gives it to the window it was opened over before it goes:
    // keys typed meanwhile reach that window, not the window system's nowhere between the two.
    static void handFocusBack(QWidget *closing)
    {
        QWindow *window = closing->windowHandle();
        QWindow *back = window ? window->transientParent() : nullptr;
        if (!back || !back->isVisible() || QGuiApplication::focusWindow() != window || !connection())
            return;
        xcb_set_input_focus(connection(), XCB_INPUT_FOCUS_PARENT, xcb_window_t(back->winId()), XCB_CURRENT_TIME);
        xcb_flush(connection());
    }

    // The window a key goes to now: a list or menu that is open, else the focus window; while the
    // window system has given the focus to no window yet, the shown window the key was typed in.
    static QWindow *keysWindow(const xcb_key_press_event_t &key)
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup->windowHandle();
        if (QWindow *focus = QGuiApplication::focusWindow())
            return focus->isVisible() ? focus : nullptr;
        for (QWindow *w : QGuiApplication::topLevelWindows())
            if (w->handle() && xcb_window_t(w->winId()) == key.event && w->isVisible()
                && (!QGuiApplication::modalWindow() || QGuiApplication::modalWindow() == w))
                return w;
        return nullptr;
    }

    // The focus has come to rest on a shown window (a prompt or a window just opened has it), or
    // a list or menu has the keys.
    bool settled() const
    {
        if (QApplication::activePopupWidget())
            return true;
        QWindow *focus = QGuiApplication::focusWindow();
        if (focus && !focus->isVisible())
            return false;
        if (m_opening && m_opening->isVisible() && m_opening->windowHandle() != focus)
            return false;
        QWidget *modal = QApplication::activeModalWidget();
        return !modal || !modal->isVisible() || (focus && modal->windowHandle() == focus);
    }

    // A key reaching a window: the one sent on arrives, and the next may go; one taken back is
    // swallowed.
    bool arrived(QKeyEvent &key)
    {
        const Mark mark = markOf(key);
        const bool override = key.type() == QEvent::ShortcutOverride;
        for (qsizetype i = 0; i < m_takenBack.size(); ++i) {
            if (m_takenBack[i].mark != mark)
                continue;
            // Its press comes again after the override: the mark stays for it.
            if (override) {
                key.accept();
                return true;
            }
            m_takenBack.removeAt(i);
            return true;
        }
        // The press that follows its own override has arrived already.
        if (m_overridden && *m_overridden == mark && !override) {
            m_overridden.reset();
            return false;
        }
        m_overridden.reset();
        for (qsizetype i = 0; i < m_sent.size(); ++i) {
            if (m_sent[i].mark != mark)
                continue;
            const quint64 serial = m_sent[i].serial;
            m_sent.remove(0, i + 1);
            // What was taken back before this key was sent has arrived, or never will.
            m_takenBack.removeIf([serial](const TakenBack &t) { return t.before <= serial; });
            if (override)
                m_overridden = mark;
            if (m_sent.isEmpty())
                m_valve.stop();
            pumpSoon();
            break;
        }
        return false;
    }

    // A window opening or closing: the keys sent on but not arrived went towards the window that
    // had the focus before; they are taken back and given again once the focus settles. Keys typed
    // before a message shows are dropped.
    void windowChanged(QWidget *window, bool shown)
    {
        if (shown)
            m_opening = window;
        else if (m_opening == window)
            m_opening = nullptr;
        const bool message = shown && qobject_cast<MessageDialog *>(window);
        if (!m_sent.isEmpty()) {
            QList<xcb_key_press_event_t> again;
            for (const Sent &s : std::as_const(m_sent)) {
                m_takenBack.append({s.mark, m_serial + 1});
                again.append(s.key);
            }
            m_sent.clear();
            m_valve.stop();
            if (!message)
                m_waiting = again + m_waiting;
        }
        if (message)
            m_waiting.clear();
        pumpSoon();
    }

    void pumpSoon()
    {
        if (m_pumpPosted)
            return;
        m_pumpPosted = true;
        QMetaObject::invokeMethod(this, [this] {
            m_pumpPosted = false;
            ui::guard([this] { pump(); });
        }, Qt::QueuedConnection);
    }

    // The next key typed goes to the window that has the focus now.
    void pump()
    {
        if (!m_sent.isEmpty() || m_waiting.isEmpty() || !connection())
            return;
        if (m_opening && (!m_opening->isVisible() || m_opening->isActiveWindow()))
            m_opening = nullptr;
        if (!settled()) {
            if (!m_valve.isActive())
                m_valve.start();
            return;
        }
        QWindow *to = keysWindow(m_waiting.first());
        if (!to) {
            if (!m_valve.isActive())
                m_valve.start();
            return;
        }
        xcb_key_press_event_t key = m_waiting.takeFirst();
        const xcb_key_press_event_t typed = key;
        m_giving = uint16_t((m_giving + 1) & (kGivingBits >> kGivingShift));
        key.state = uint16_t((key.state & ~(kGiven | kGivingBits)) | kGiven | (m_giving << kGivingShift));
        const auto window = xcb_window_t(to->winId());
        key.event = window;
        key.child = XCB_NONE;
        key.response_type = uint8_t((key.response_type & 0x7f) | 0x80);
        m_sent.append({typed, markOf(key), ++m_serial});
        xcb_send_event(connection(), false, window, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char *>(&key));
        xcb_flush(connection());
        m_valve.start();
    }

    // A key that never arrives (an input method took it, its window went) holds up no other, and
    // a window that never takes the focus holds no key.
    void openValve()
    {
        m_sent.clear();
        m_opening = nullptr;
        pumpSoon();
    }

    QList<xcb_key_press_event_t> m_waiting;  // typed, not yet given
    QList<Sent> m_sent;
    QList<TakenBack> m_takenBack;
    std::optional<Mark> m_overridden;
    QPointer<QWidget> m_opening;  // shown, not yet given the focus
    quint64 m_serial = 0;
    uint16_t m_giving = 0;
    bool m_pumpPosted = false;
    QTimer m_valve;
};

} // namespace

void installPromptKeyHolding()
{
    static QPointer<TypeAhead> installed;
    if (!installed && QGuiApplication::platformName() == QLatin1String("xcb"))
        installed = new TypeAhead;
}

} // namespace ui
