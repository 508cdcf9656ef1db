#pragma once

#include "BillingScreens.h"
#include "Dialogs.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace core {

// The finder's face of a billing screen window. Screen is the window class: it keeps the two
// numbers, loads on its first tab, unloads through unloadScreen() (which runs the leave hook set
// here) and Form_Unload(). A screen with Form_Activate() has it run each time its window becomes
// the active one.
template <typename Screen>
class BillingScreenAdapter : public BillingScreen {
public:
    explicit BillingScreenAdapter(ScreenKind kind) : m_kind(kind), m_form(new Screen) { m_form->setLeaveRegistry(leaveHook()); }
    ~BillingScreenAdapter() override
    {
        if (!m_form)
            return;
        m_form->setLeaveRegistry(nullptr);
        if (!m_unloading) {
            m_form->Form_Unload();
            QWidget *frame = qobject_cast<QMdiSubWindow *>(m_form->parentWidget()) ? m_form->parentWidget() : m_form.data();
            frame->hide();
            frame->deleteLater();
        }
    }
    QWidget *window() override { return m_form; }
    void setAdmissionNumber(const QString &value) override { m_form->setAdmissionNumber(value); }
    void setHospNum(const QString &value) override { m_form->setHospNum(value); }
    void selectFirstTab() override { m_form->selectFirstTab(); }
    QString admissionNumberText() override { return boxText("txtIDNum"); }
    QString roomText() override { return boxText("txtRoom"); }
    void refreshBill() override
    {
        if (m_form && m_form->EntryMode.isEmpty())
            m_form->cmdRefresh_Click();
    }
    void showModeless() override
    {
        // The Window menu lists the screen by the stay it shows.
        const QString name = boxText("txtPatientName(0)").trimmed() + QStringLiteral(", ") + boxText("txtPatientName(1)").trimmed();
        setWindowMenuText(m_form, QStringLiteral("%1 %2 %3").arg(m_kind == ScreenKind::InPatient ? QStringLiteral("In-Patient") : QStringLiteral("Out-Patient"),
                                                                 boxText("txtIDNum").trimmed(), name));
        if (QMdiArea *workspace = dialogWorkspace()) {
            QMdiSubWindow *sub = workspace->addSubWindow(m_form);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            if constexpr (requires(Screen *s) { s->Form_Activate(); }) {
                QPointer<Screen> form = m_form;
                QObject::connect(workspace, &QMdiArea::subWindowActivated, m_form, [form, sub](QMdiSubWindow *active) {
                    if (form && active == sub)
                        form->Form_Activate();
                });
            }
            // Both screens fill the workspace.
            sub->showMaximized();
            workspace->setActiveSubWindow(sub);
            // A screen whose first controls the rights switched off still takes the focus: without
            // it the finder keeps the focus and comes back in front.
            QWidget *focus = m_form->focusWidget();
            if (!focus || !focus->isEnabled() || !focus->isVisible()) {
                for (QWidget *w = m_form->nextInFocusChain(); w && w != m_form.data(); w = w->nextInFocusChain()) {
                    if (m_form->isAncestorOf(w) && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus)) {
                        w->setFocus(Qt::OtherFocusReason);
                        break;
                    }
                }
                workspace->setActiveSubWindow(sub);
            }
        } else {
            m_form->show();
        }
        if constexpr (requires(Screen *s) { s->Form_Activate(); })
            m_form->Form_Activate();
    }
    bool unload() override
    {
        if (!m_form)
            return true;
        m_unloading = true;
        m_form->setLeaveRegistry(nullptr);
        if (m_form->unloadScreen())
            return true;
        m_unloading = false;
        m_form->setLeaveRegistry(leaveHook());
        return false;
    }

private:
    std::function<void()> leaveHook()
    {
        return [form = m_form, kind = m_kind] {
            BillingScreen *open = openBillingScreen(kind);
            if (open && open->window() == form.data())
                forgetBillingScreen(kind);
            // The clerk is back at the patient finder, which fills the workspace again.
            if (QMdiArea *workspace = dialogWorkspace())
                QMetaObject::invokeMethod(workspace->window(), "showLookUpMaximized");
        };
    }

    QString boxText(const char *name) const
    {
        const auto *box = m_form ? m_form->template findChild<QLineEdit *>(QLatin1String(name)) : nullptr;
        return box ? box->text() : QString();
    }

    ScreenKind m_kind;
    QPointer<Screen> m_form;
    bool m_unloading = false;
};

} // namespace core
