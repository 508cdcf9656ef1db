#include "MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

QString messageHtml(const QString &text)
{
    // A word joiner after each hyphen and slash: the layout may then break a line at blanks only.
    static const QRegularExpression breakable(QStringLiteral("([-/\\\\])"));
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QStringList words;
        for (const QString &word : line.split(QLatin1Char(' ')))
            words << (word.isEmpty() ? QStringLiteral("&nbsp;") : word.toHtmlEscaped().replace(breakable, QStringLiteral("\\1&#x2060;")));
        lines << words.join(QLatin1Char(' '));
    }
    return QStringLiteral("<p>") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
}

void setMessageText(QMessageBox &box, const QString &text)
{
    box.setTextFormat(Qt::RichText);
    box.setText(messageHtml(text));
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int most = screen ? screen->availableGeometry().width() - 200 : 1200;
    // A little to spare: the label lays rich text out a few points wider than the plain measure.
    label->setMinimumWidth(std::min(widest + 2 * label->margin() + 2 * metrics.averageCharWidth(), std::max(most, 300)));
}

namespace {

QString &titleStore()
{
    static QString title;
    return title;
}

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

class WindowPrompter : public Prompter {
public:
    Answer message(const Message &m) override
    {
        QMessageBox box(toQt(m.icon), m.title, QString(), QMessageBox::NoButton, QApplication::activeWindow());
        setMessageText(box, m.text);
        QList<std::pair<QMessageBox::StandardButton, Answer>> order;
        switch (m.buttons) {
        case Buttons::OK:
            order = {{QMessageBox::Ok, Answer::OK}};
            break;
        case Buttons::OKCancel:
            order = {{QMessageBox::Ok, Answer::OK}, {QMessageBox::Cancel, Answer::Cancel}};
            break;
        case Buttons::AbortRetryIgnore:
            order = {{QMessageBox::Abort, Answer::Abort}, {QMessageBox::Retry, Answer::Retry}, {QMessageBox::Ignore, Answer::Ignore}};
            break;
        case Buttons::YesNoCancel:
            order = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}};
            break;
        case Buttons::YesNo:
            order = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
            break;
        case Buttons::RetryCancel:
            order = {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
            break;
        }
        for (const auto &b : order)
            box.addButton(b.first);
        const int def = std::clamp(m.defaultButton, 1, int(order.size())) - 1;
        box.setDefaultButton(order[def].first);
        const auto clicked = QMessageBox::StandardButton(box.exec());
        for (const auto &b : order)
            if (b.first == clicked)
                return b.second;
        // Closed by the window's close box: the cancelling answer, or the only one.
        for (const auto &b : order)
            if (b.second == Answer::Cancel || b.second == Answer::No)
                return b.second;
        return order.front().second;
    }

    QString input(const InputRequest &r) override
    {
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), r.title, r.prompt, QLineEdit::Normal, r.defaultText, &ok);
        return ok ? text : QString();
    }

    int modal(QDialog &dialog) override { return dialog.exec(); }
};

Prompter *&current()
{
    static Prompter *p = nullptr;
    return p;
}

} // namespace

QString programTitle()
{
    if (titleStore().isEmpty())
        return QApplication::applicationDisplayName();
    return titleStore();
}

void setProgramTitle(const QString &title) { titleStore() = title; }

void setPrompter(Prompter *p) { current() = p; }

Prompter &prompter()
{
    static WindowPrompter windows;
    return current() ? *current() : windows;
}

Answer msgBox(const QString &text, Buttons buttons, Icon icon, const QString &title, int defaultButton)
{
    Message m;
    m.text = text;
    m.title = title.isEmpty() ? programTitle() : title;
    m.icon = icon;
    m.buttons = buttons;
    m.defaultButton = defaultButton;
    // A message is always shown with the normal pointer; the caller's hourglass comes back after.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const Answer a = prompter().message(m);
    if (busy)
        QApplication::restoreOverrideCursor();
    return a;
}

QString inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    return prompter().input({prompt, title.isEmpty() ? programTitle() : title, defaultText});
}

int execModal(QDialog &dialog) { return prompter().modal(dialog); }

} // namespace ui
