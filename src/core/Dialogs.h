#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class QMdiArea;
class QMenu;
class QWidget;

namespace core {

// The window seam: a window of another area, opened by its design name. Each area registers its
// windows; until one is registered, opening it does nothing and the caller goes on.
//
// A window declares its inputs and results as Qt properties under their design names. The caller
// hands the inputs in the order the design sets them; after a modal window closes, every declared
// property is read back into the result.
using DialogProperties = QList<QPair<QString, QVariant>>;

enum class OpenMode { Modal, Modeless };

struct DialogResult {
    bool opened = false;  // false: no such window in this build
    int code = 0;         // a modal dialog's result code
    QVariantMap properties;  // a modal window's declared properties after it closed
};

// Makes a new instance of a window. A modal window must be a QDialog.
using DialogFactory = std::function<QWidget *()>;

// Where a modeless window opens: a child window of the main window's workspace, or a top-level
// window of its own beside the main window.
enum class Placement { Workspace, OwnWindow };

void registerDialog(const QString &name, DialogFactory factory, Placement placement = Placement::Workspace);
void unregisterDialog(const QString &name);
bool hasDialog(const QString &name);
// The names of the registered windows (in lower case, as they are looked up), sorted.
QStringList registeredDialogs();

// Modal: a new instance, run through the prompt seam (ui::execModal), read back and deleted.
// Modeless: one instance per name, a child window of the workspace (a top-level window without one,
// or when registered as its own window); opening it while it is open sets its properties again and
// brings it forward. Either way the window stands within the screen (a child window within the
// workspace), its title bar in sight.
DialogResult openDialog(const QString &name, const DialogProperties &properties = {},
                        OpenMode mode = OpenMode::Modal);

// The modeless instance of a window while it is open; nullptr otherwise.
QWidget *openWindow(const QString &name);

// The main window's workspace, where modeless windows open.
void setDialogWorkspace(QMdiArea *workspace);
QMdiArea *dialogWorkspace();

// What a workspace window adds to the main window: its own menus, shown in the main window's menu
// bar while it is the active child window, and the name the Window menu lists it by (what it shows;
// its title when none was given).
void setWindowMenus(QWidget *window, const QList<QMenu *> &menus);
QList<QMenu *> windowMenus(const QWidget *window);
void setWindowMenuText(QWidget *window, const QString &text);
QString windowMenuText(const QWidget *window);

// Observes every open (tests): the name, the properties in the order they were set, the mode.
using DialogObserver = std::function<void(const QString &, const DialogProperties &, OpenMode)>;
void setDialogObserver(DialogObserver observer);

// The registered windows and the observer as they stand, to be put back later: a test process puts
// them back after each test, so that no test sees the windows another registered.
class DialogRegistrations {
public:
    static DialogRegistrations current();
    void restore() const;

private:
    QHash<QString, DialogFactory> m_factories;
    QHash<QString, Placement> m_placements;
    DialogObserver m_observer;
};

} // namespace core
