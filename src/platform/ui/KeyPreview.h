#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QWidget;

namespace ui {

// Character codes of the keys the data-entry style knows.
enum KeyCode : int { KeyBackspace = 8, KeyTab = 9, KeyEnter = 13, KeyEscape = 27 };

// A key filter receives a typed key's character code and returns the code to let through, or 0 to
// swallow the key.
using KeyFilter = std::function<int(int code)>;

// Sees every key typed in a window before its controls do: Enter moves to the next control,
// Escape runs the window's escape action, and per-field filters change or swallow keys.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    explicit KeyPreview(QWidget *window);
    ~KeyPreview() override;

    void setEnterMovesOn(bool on) { m_enterMovesOn = on; }
    void setEscapeAction(std::function<void()> action) { m_escape = std::move(action); }
    // Every text field of the window drops the apostrophe key.
    void setDropApostrophe(bool on) { m_dropApostrophe = on; }
    // Every text box of the window takes a typed letter as its capital.
    void setUpperCase(bool on) { m_upperCase = on; }
    void setFilter(QWidget *field, KeyFilter filter);
    // A field that acts on Enter itself (the entry grid's box): Enter reaches it unchanged.
    static void keepEnter(QWidget *field);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QWidget *target, QKeyEvent *event);

    QPointer<QWidget> m_window;
    QHash<QWidget *, KeyFilter> m_filters;
    std::function<void()> m_escape;
    bool m_enterMovesOn = true;
    bool m_dropApostrophe = false;
    bool m_upperCase = false;
    bool m_resending = false;
};

} // namespace ui
