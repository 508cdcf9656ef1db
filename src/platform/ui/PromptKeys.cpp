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
        QWidget *prompt = promptWaitingForFocus();
        const auto *key = static_cast<const xcb_key_press_event_t *>(message);
        if (!prompt || key->event == xcb_window_t(prompt->winId()))
            return false;
        // A release whose press was not held goes where it was meant.
        if (kind == XCB_KEY_RELEASE && m_held.isEmpty())
            return false;
        if (m_prompt != prompt) {
            m_held.clear();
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
        else if (event->type() == QEvent::Hide)
            m_held.clear();
        return false;
    }

private:
    // The held keys are sent again to the prompt's window: they come back after its focus, and go
    // to it.
    void giveHeldKeys()
    {
        const QList<xcb_key_press_event_t> keys = std::exchange(m_held, {});
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (keys.isEmpty() || !x11 || !m_prompt)
            return;
        xcb_connection_t *connection = x11->connection();
        const auto window = xcb_window_t(m_prompt->winId());
        for (xcb_key_press_event_t key : keys) {
            key.event = window;
            key.child = XCB_NONE;
            xcb_send_event(connection, false, window, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char *>(&key));
        }
        xcb_flush(connection);
    }

    QList<xcb_key_press_event_t> m_held;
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
