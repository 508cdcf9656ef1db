#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QWidget;

namespace ui {

// Message boxes, input prompts and modal dialogs are raised through one seam, so that a test can
// state the answer and read what was shown.
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Message {
    QString text;
    QString title;  // the program's title when none was given
    Icon icon = Icon::None;
    Buttons buttons = Buttons::OK;
    int defaultButton = 1;  // 1 to 3, in the order the buttons stand
};

struct InputRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer message(const Message &m) = 0;
    // The typed text; empty text when cancelled, as the classic input box gives.
    virtual QString input(const InputRequest &r) = 0;
    // Runs a dialog modally; its result code.
    virtual int modal(QDialog &dialog) = 0;
};

// The program's title: the caption of message boxes given none.
QString programTitle();
void setProgramTitle(const QString &title);

// Replaces the prompter (tests); nullptr restores the one that shows real windows.
void setPrompter(Prompter *prompter);
Prompter &prompter();
// The prompter that shows real windows, whichever is set.
Prompter &windowPrompter();

Answer msgBox(const QString &text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
              const QString &title = QString(), int defaultButton = 1);
inline Answer msgBox(const QString &text, Icon icon, const QString &title = QString())
{
    return msgBox(text, Buttons::OK, icon, title);
}
// A plain message as the message box shows it: line breaks kept, and a line wrapped only at its
// blanks, never inside a word, a path or an option such as "--employee".
QString messageHtml(const QString &text);

// The window a message is shown in: its icon, its text wrapped at the blanks in a label sized for
// the whole text before the window is shown (so a window manager maps it whole), and its buttons
// in order, the default one focused. Enter presses the focused button; Escape and the close box
// give the cancelling answer (Cancel, else No, else the first). The window's size is fixed.
class MessageDialog : public QDialog {
    Q_OBJECT
public:
    explicit MessageDialog(const Message &m, QWidget *parent = nullptr);

    QLabel *textLabel() const { return m_text; }
    const QList<QPushButton *> &buttons() const { return m_buttons; }
    // The answer of a button ("answer" property of each button too).
    static Answer answerOf(const QPushButton *button);
    // The answer given; the cancelling one until a button is pressed.
    Answer answer() const { return m_answer; }

    void reject() override;

protected:
    // Y and N answer a Yes/No question, as the letters underlined on its buttons.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_text = nullptr;
    QList<QPushButton *> m_buttons;
    Answer m_answer;
    Answer m_cancelling;
};

QString inputBox(const QString &prompt, const QString &title = QString(), const QString &defaultText = QString());
int execModal(QDialog &dialog);
// Puts the window the clerk was in back in front, with the focus where it was when that control
// still takes it.
void returnFocus(const QPointer<QWidget> &window, const QPointer<QWidget> &focus);

} // namespace ui
