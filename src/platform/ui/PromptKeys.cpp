#include "PromptKeys.h"

#include "MessageBox.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace ui {

namespace {

class HeldKeys : public QObject, public QAbstractNativeEventFilter {
public:
    HeldKeys() : QObject(qApp) { qApp->installNativeEventFilter(this); }
    ~HeldKeys() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        const auto *key = static_cast<const xcb_key_press_event_t *>(message);
        // The keys given to the prompt come back through the X server: a key that reaches the
        // prompt before they are all back is given after them.
        if (m_given > 0 && m_prompt && key->event == xcb_window_t(m_prompt->winId())) {
            if (event->response_type & 0x80) {
                --m_given;
                return false;
            }
            give(*key);
            xcb_flush(connection());
            return true;
        }
        QWidget *prompt = promptWaitingForFocus();
        if (!prompt)
            return false;
        // A key sent to the prompt goes to it unless keys typed before it are held; a release whose
        // press was not held goes where it was meant.
        if (m_prompt != prompt || m_held.isEmpty()) {
            if (key->event == xcb_window_t(prompt->winId()) || kind == XCB_KEY_RELEASE)
                return false;
        }
        if (m_prompt != prompt) {
            m_held.clear();
            m_given = 0;
            m_prompt = prompt;
            prompt->installEventFilter(this);
        }
        if (m_held.size() < 256)
            m_held.append(*key);
        return true;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_prompt)
            return false;
        if (event->type() == QEvent::WindowActivate)
            giveHeldKeys();
        else if (event->type() == QEvent::Hide) {
            m_held.clear();
            m_given = 0;
        }
        return false;
    }

private:
    static xcb_connection_t *connection()
    {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->connection() : nullptr;
    }

    // The held keys are sent again to the prompt's window: they come back after its focus, and go
    // to it.
    void giveHeldKeys()
    {
        const QList<xcb_key_press_event_t> keys = std::exchange(m_held, {});
        if (keys.isEmpty() || !connection() || !m_prompt)
            return;
        for (const xcb_key_press_event_t &key : keys)
            give(key);
        xcb_flush(connection());
    }

    void give(xcb_key_press_event_t key)
    {
        const auto window = xcb_window_t(m_prompt->winId());
        key.event = window;
        key.child = XCB_NONE;
        xcb_send_event(connection(), false, window, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char *>(&key));
        ++m_given;
    }

    QList<xcb_key_press_event_t> m_held;
    int m_given = 0;  // given to the prompt, not yet back
    QPointer<QWidget> m_prompt;
};

} // namespace

QWidget *promptWaitingForFocus()
{
    QWidget *prompt = QApplication::activeModalWidget();
    if (!prompt || !prompt->isVisible() || qobject_cast<MessageDialog *>(prompt) || QApplication::activePopupWidget())
        return nullptr;
    if (QApplication::activeWindow() == prompt || QGuiApplication::focusWindow() == prompt->windowHandle())
        return nullptr;
    return prompt;
}

void installPromptKeyHolding()
{
    static QPointer<HeldKeys> installed;
    if (!installed && QGuiApplication::platformName() == QLatin1String("xcb"))
        installed = new HeldKeys;
}

} // namespace ui
