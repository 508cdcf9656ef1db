#include "Dialogs.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/ScreenPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMetaProperty>
#include <QPointer>

namespace core {

namespace {

struct Seam {
    QHash<QString, DialogFactory> factories;  // by lower-case name
    QHash<QString, Placement> placements;
    QHash<QString, QPointer<QWidget>> modeless;
    QPointer<QMdiArea> workspace;
    DialogObserver observer;
};

Seam &seam()
{
    static Seam s;
    return s;
}

QString key(const QString &name) { return name.trimmed().toLower(); }

void applyProperties(QWidget *w, const DialogProperties &properties)
{
    for (const auto &p : properties)
        w->setProperty(p.first.toUtf8().constData(), p.second);
}

QVariantMap readProperties(const QWidget *w)
{
    QVariantMap out;
    const QMetaObject *mo = w->metaObject();
    // Only the window's own declared properties, not QWidget's.
    for (int i = QWidget::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        out.insert(QString::fromLatin1(p.name()), p.read(w));
    }
    for (const QByteArray &n : w->dynamicPropertyNames())
        out.insert(QString::fromUtf8(n), w->property(n.constData()));
    return out;
}

// A child window's frame follows the window inside it: the window hidden by itself hides its
// frame, shown again shows it, and gone (closed, unloaded) takes its frame along. No empty frame
// stays on the workspace or in the Window menu. A window the frame hides (the frame minimized or
// shaded) keeps its frame.
class FrameFollower : public QObject {
public:
    FrameFollower(QMdiSubWindow *frame, QWidget *window) : QObject(window), m_frame(frame)
    {
        window->installEventFilter(this);
        QObject::connect(window, &QObject::destroyed, frame, &QObject::deleteLater);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Hide && event->type() != QEvent::ShowToParent)
            return false;
        // A frame being taken apart is no longer a QMdiSubWindow: it is left alone.
        auto *frame = qobject_cast<QMdiSubWindow *>(m_frame.data());
        if (!frame)
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Hide && window->isHidden() && frame->isVisible() && !frame->isMinimized() && !frame->isShaded())
            frame->hide();
        else if (event->type() == QEvent::ShowToParent && frame->isHidden())
            frame->show();
        return false;
    }

private:
    QPointer<QWidget> m_frame;
};

// The window a child was opened from is the active one again when the child goes (closed, or
// hidden by itself): the workspace alone would turn to the child on top, the finder say.
class OpenerReturn : public QObject {
public:
    OpenerReturn(QMdiSubWindow *frame, QMdiSubWindow *opener, QMdiArea *workspace)
        : QObject(frame), m_opener(opener), m_workspace(workspace)
    {
        frame->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Hide || static_cast<QWidget *>(watched)->isVisible() || !m_workspace)
            return false;
        QMetaObject::invokeMethod(
            m_workspace.data(),
            [workspace = m_workspace, opener = m_opener] {
                if (workspace && opener && opener->isVisible() && workspace->subWindowList().contains(opener.data()))
                    workspace->setActiveSubWindow(opener);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QMdiSubWindow> m_opener;
    QPointer<QMdiArea> m_workspace;
};

// A workspace window opening takes the focus on the control it chose, else on the first one Tab
// reaches, as a window of its own does: the workspace alone would pick the first control that takes
// a click (a read-only box), and only once the window system has answered.
void giveFirstFocus(QWidget &window)
{
    const auto tabStop = [&window](QWidget *c) {
        return c && window.isAncestorOf(c) && (c->focusPolicy() & Qt::TabFocus) && c->isVisible() && c->isEnabled();
    };
    QWidget *chosen = window.focusWidget();
    if (!tabStop(chosen)) {
        chosen = nullptr;
        for (QWidget *c = window.nextInFocusChain(); c && c != &window && !chosen; c = c->nextInFocusChain())
            if (tabStop(c) && !c->focusProxy())
                chosen = c;
    }
    if (chosen && QApplication::focusWidget() != chosen)
        chosen->setFocus(Qt::TabFocusReason);
}

} // namespace

void registerDialog(const QString &name, DialogFactory factory, Placement placement)
{
    seam().factories.insert(key(name), std::move(factory));
    seam().placements.insert(key(name), placement);
}

void unregisterDialog(const QString &name)
{
    seam().factories.remove(key(name));
    seam().placements.remove(key(name));
}

bool hasDialog(const QString &name) { return seam().factories.contains(key(name)); }

QStringList registeredDialogs()
{
    QStringList names = seam().factories.keys();
    names.sort();
    return names;
}

QWidget *openWindow(const QString &name) { return seam().modeless.value(key(name)).data(); }

void setDialogWorkspace(QMdiArea *workspace) { seam().workspace = workspace; }

QMdiArea *dialogWorkspace() { return seam().workspace; }

void setDialogObserver(DialogObserver observer) { seam().observer = std::move(observer); }

DialogRegistrations DialogRegistrations::current()
{
    DialogRegistrations r;
    r.m_factories = seam().factories;
    r.m_placements = seam().placements;
    r.m_observer = seam().observer;
    return r;
}

void DialogRegistrations::restore() const
{
    seam().factories = m_factories;
    seam().placements = m_placements;
    seam().observer = m_observer;
}

void setWindowMenus(QWidget *window, const QList<QMenu *> &menus)
{
    QVariantList list;
    for (QMenu *m : menus)
        list << QVariant::fromValue(static_cast<QObject *>(m));
    window->setProperty("windowMenus", list);
}

QList<QMenu *> windowMenus(const QWidget *window)
{
    QList<QMenu *> menus;
    for (const QVariant &v : window->property("windowMenus").toList())
        if (auto *m = qobject_cast<QMenu *>(v.value<QObject *>()))
            menus << m;
    return menus;
}

void setWindowMenuText(QWidget *window, const QString &text) { window->setProperty("windowMenuText", text); }

QString windowMenuText(const QWidget *window)
{
    const QString text = window->property("windowMenuText").toString();
    return text.isEmpty() ? window->windowTitle() : text;
}

DialogResult openDialog(const QString &name, const DialogProperties &properties, OpenMode mode)
{
    Seam &s = seam();
    if (s.observer)
        s.observer(name, properties, mode);
    const auto factory = s.factories.value(key(name));
    DialogResult result;
    if (!factory)
        return result;

    if (mode == OpenMode::Modeless) {
        QPointer<QWidget> &slot = s.modeless[key(name)];
        if (QWidget *open = slot.data()) {
            applyProperties(open, properties);
            QWidget *frame = qobject_cast<QMdiSubWindow *>(open->parentWidget()) ? open->parentWidget() : open;
            open->show();
            frame->show();
            frame->raise();
            if (auto *sub = qobject_cast<QMdiSubWindow *>(frame); sub && s.workspace)
                s.workspace->setActiveSubWindow(sub);
            else
                frame->activateWindow();
            result.opened = true;
            return result;
        }
        QWidget *w = factory();
        if (!w)
            return result;
        w->setAttribute(Qt::WA_DeleteOnClose);
        slot = w;
        applyProperties(w, properties);
        if (s.workspace && s.placements.value(key(name)) == Placement::Workspace) {
            QMdiSubWindow *opener = s.workspace->activeSubWindow();
            QMdiSubWindow *sub = s.workspace->addSubWindow(w);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            new FrameFollower(sub, w);
            if (opener)
                new OpenerReturn(sub, opener, s.workspace);
            sub->show();
            // The new window has the keys at once: the clerk types into it as it shows.
            s.workspace->setActiveSubWindow(sub);
            giveFirstFocus(*w);
            ui::keepWithinWorkspace(*sub);
        } else {
            ui::keepWithinScreen(*w);
            w->show();
        }
        result.opened = true;
        return result;
    }

    QWidget *w = factory();
    if (!w)
        return result;
    std::unique_ptr<QWidget> owner(w);
    applyProperties(w, properties);
    result.opened = true;
    if (auto *dialog = qobject_cast<QDialog *>(w)) {
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        ui::keepWithinScreen(*dialog);
        result.code = ui::execModal(*dialog);
    }
    result.properties = readProperties(w);
    return result;
}

} // namespace core
