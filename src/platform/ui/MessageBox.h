#pragma once

#include <QString>

#include <functional>

class QDialog;
class QMessageBox;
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

Answer msgBox(const QString &text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
              const QString &title = QString(), int defaultButton = 1);
inline Answer msgBox(const QString &text, Icon icon, const QString &title = QString())
{
    return msgBox(text, Buttons::OK, icon, title);
}
// A plain message as the message box shows it: line breaks kept, and a line wrapped only at its
// blanks, never inside a word, a path or an option such as "--employee".
QString messageHtml(const QString &text);
// Puts a plain message into a message box that way; shown, the box holds the whole text.
void setMessageText(QMessageBox &box, const QString &text);

QString inputBox(const QString &prompt, const QString &title = QString(), const QString &defaultText = QString());
int execModal(QDialog &dialog);

} // namespace ui
