#pragma once

#include "QtPrinters.h"

#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QQueue>
#include <QTest>

#include <functional>

namespace testing_support {

// Stands in for every message box, input prompt and modal dialog while it lives: answers what the
// test queued (OK / empty input when nothing was queued) and records what was shown.
class ScriptedPrompter : public ui::Prompter {
public:
    ScriptedPrompter() { ui::setPrompter(this); }
    ~ScriptedPrompter() override { ui::setPrompter(nullptr); }

    void answer(ui::Answer a) { m_answers.enqueue(a); }
    void type(const QString &text) { m_inputs.enqueue(text); }
    // Handles the next modal dialog: fill it in and return its result code (QDialog::Accepted...).
    void onDialog(std::function<int(QDialog &)> handler) { m_dialogs.enqueue(std::move(handler)); }

    ui::Answer message(const ui::Message &m) override
    {
        messages.append(m);
        if (!m_answers.isEmpty())
            return m_answers.dequeue();
        return m.buttons == ui::Buttons::YesNo || m.buttons == ui::Buttons::YesNoCancel ? ui::Answer::Yes : ui::Answer::OK;
    }
    QString input(const ui::InputRequest &r) override
    {
        inputs.append(r);
        return m_inputs.isEmpty() ? QString() : m_inputs.dequeue();
    }
    int modal(QDialog &dialog) override
    {
        dialogs.append(dialog.objectName());
        const QPointer<QWidget> before = QApplication::activeWindow();
        const QPointer<QWidget> focus = QApplication::focusWidget();
        const int result = m_dialogs.isEmpty() ? int(QDialog::Rejected) : m_dialogs.dequeue()(dialog);
        // As a modal dialog ends: it goes, the window it was opened over is the active one again and
        // the focus is back where it was in that window.
        if (dialog.isVisible())
            dialog.hide();
        QCoreApplication::processEvents();
        if (before && before != &dialog && before->isVisible()) {
            const QWidget *now = QApplication::focusWidget();
            if (QApplication::activeWindow() != before || !now || now->window() != before) {
                before->activateWindow();
                (void)QTest::qWaitForWindowActive(before);
            }
            QWidget *back = before->focusWidget() ? before->focusWidget() : focus.data();
            if (back && back->window() == before && back->isVisible() && back->isEnabled() && QApplication::focusWidget() != back)
                back->setFocus(Qt::ActiveWindowFocusReason);
        }
        return result;
    }

    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }

    QList<ui::Message> messages;
    QList<ui::InputRequest> inputs;
    QStringList dialogs;

private:
    QQueue<ui::Answer> m_answers;
    QQueue<QString> m_inputs;
    QQueue<std::function<int(QDialog &)>> m_dialogs;
};

} // namespace testing_support
