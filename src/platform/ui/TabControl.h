#pragma once

#include <QTabWidget>

#include <functional>

namespace ui {

// A tab control whose selection handler runs before the keyboard focus enters the new page: a
// page's controls never see the focus before the page is loaded. The focus that was on the page
// left waits on the tab bar while the handler runs, then goes into the page shown at the end (the
// page's last focused control, else its first), unless the handler placed it itself. The handler
// runs under the event guard.
class TabControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget *parent = nullptr);

    // Runs on every change of the selected tab, by the clerk (mouse, keys) or by the program.
    void setSelectionHandler(std::function<void(int)> handler) { m_handler = std::move(handler); }

private:
    void parkFocus();
    void selected(int index);
    void settleFocus();

    std::function<void(int)> m_handler;
    bool m_parked = false;
};

} // namespace ui
