#pragma once

#include "QtPrinters.h"

#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QQueue>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace testing_support {

// What is wrong with how a shown message box shows its text; empty when the whole text is there:
// the text laid out in its label's room, the label inside the box, the box on the screen.
inline QString messageCut(const ui::MessageDialog &box)
{
    const QLabel *label = box.textLabel();
    if (!label || !label->isVisible())
        return QStringLiteral("no text shown");
    QTextDocument doc;
    doc.setDefaultFont(label->font());
    doc.setDocumentMargin(0);
    doc.setHtml(label->text());
    const QRect room = label->contentsRect();
    doc.setTextWidth(room.width());
    if (doc.idealWidth() > room.width() + 1)
        return QStringLiteral("a word wider than the label: %1 > %2").arg(doc.idealWidth()).arg(room.width());
    if (doc.size().height() > room.height() + 1)
        return QStringLiteral("the text needs %1 points of height, the label has %2").arg(doc.size().height()).arg(room.height());
    // The label lies inside the box as the box is on the screen (a window manager may size it).
    const QRect inBox(label->mapTo(&box, QPoint(0, 0)), label->size());
    if (!box.rect().contains(inBox))
        return QStringLiteral("the label (%1 wide) is cut by the box (%2 wide)").arg(inBox.right()).arg(box.width());
    if (box.size() != box.minimumSize())
        return QStringLiteral("the box is %1x%2, its text needs %3x%4")
            .arg(box.width()).arg(box.height()).arg(box.minimumWidth()).arg(box.minimumHeight());
    const QRect screen = box.screen()->availableGeometry();
    if (!screen.contains(box.frameGeometry()))
        return QStringLiteral("the box leaves the screen");
    return QString();
}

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
    // The handlers no dialog has taken yet, dropped; how many there were.
    qsizetype dropDialogHandlers() { return std::exchange(m_dialogs, {}).size(); }
    // From now on (or until turned off) the messages are shown in the program's real message box
    // and the clerk answers them there by keys: Enter on the focused (default) button, or for a
    // queued answer Tab to its button, then Enter. Each box is checked to show its whole text;
    // what was cut is listed in cut.
    void showMessages(bool on = true) { m_show = on; }
    // Runs `meanwhile` once, while the message of that text is shown (before it is answered).
    void whileShown(const QString &text, std::function<void()> meanwhile) { m_whileShown.enqueue({text, std::move(meanwhile)}); }

    ui::Answer message(const ui::Message &m) override
    {
        messages.append(m);
        if (!m_whileShown.isEmpty() && m_whileShown.head().first == m.text)
            m_whileShown.dequeue().second();
        if (m_show)
            return answerShown(m);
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
    QStringList cut;

private:
    ui::Answer answerShown(const ui::Message &m)
    {
        std::optional<ui::Answer> wanted;
        if (!m_answers.isEmpty())
            wanted = m_answers.dequeue();
        QTimer watch;
        int waited = 0;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *box = qobject_cast<ui::MessageDialog *>(QApplication::activeModalWidget());
            if (!box || !box->isActiveWindow() || !box->focusWidget()) {
                if ((waited += 10) > 10000) {
                    watch.stop();
                    ADD_FAILURE() << "the message box never became the active window: " << m.text.toStdString();
                    if (box)
                        box->reject();
                }
                return;
            }
            watch.stop();
            const QString wrong = messageCut(*box);
            if (!wrong.isEmpty())
                cut << m.text + QStringLiteral(": ") + wrong;
            for (int i = 0; wanted && i < box->buttons().size(); ++i) {
                auto *on = qobject_cast<QPushButton *>(QApplication::focusWidget());
                if (on && ui::MessageDialog::answerOf(on) == *wanted)
                    break;
                QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Tab);
            }
            QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Return);
        });
        watch.start(10);
        return ui::windowPrompter().message(m);
    }

    bool m_show = false;
    QQueue<ui::Answer> m_answers;
    QQueue<QString> m_inputs;
    QQueue<std::function<int(QDialog &)>> m_dialogs;
    QQueue<std::pair<QString, std::function<void()>>> m_whileShown;
};

} // namespace testing_support
