#include "MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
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

namespace {

// Lays a shown message box out around its whole text: wrapped at blanks to a readable width (never
// narrower than the longest word), as tall as the wrapped text, and the box within the screen.
void fitText(QMessageBox &box, const QString &text)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QLayout *layout = box.layout();
    if (!label || !layout)
        return;
    label->setWordWrap(true);
    const QFontMetrics metrics(label->font());
    // A little to spare: the label lays rich text out a few points wider than the plain measure.
    const int spare = 2 * label->margin() + 2 * metrics.averageCharWidth();
    int widest = 0;
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    int longestLine = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        longestLine = std::max(longestLine, metrics.horizontalAdvance(line));
    const int readable = std::max(widest, std::min(longestLine, 60 * metrics.averageCharWidth())) + spare;

    const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    auto place = [&](int width) {
        label->setMinimumSize(width, label->heightForWidth(width));
        layout->invalidate();
        layout->activate();
        return layout->totalMinimumSize();
    };
    QSize size = place(readable);
    // The box's frame and the icon beside the text stay on the screen too.
    const int room = area.width() - 40;
    if (size.width() > room)
        size = place(std::max(readable - (size.width() - room), 80));
    size.setHeight(std::min(size.height(), area.height() - 40));
    box.setFixedSize(size);
    QRect frame = box.frameGeometry();
    frame.moveCenter(box.parentWidget() ? box.parentWidget()->window()->frameGeometry().center() : area.center());
    frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width())));
    frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height())));
    box.move(frame.topLeft());
}

// The box sizes itself when it is shown (its text left unwrapped); the text is fitted after that.
class TextFitter : public QObject {
public:
    TextFitter(QMessageBox &box, const QString &text) : QObject(&box), m_box(box), m_text(text) { box.installEventFilter(this); }
    void setText(const QString &text) { m_text = text; }

private:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_box && event->type() == QEvent::ShowToParent)
            fitText(m_box, m_text);
        return QObject::eventFilter(watched, event);
    }
    QMessageBox &m_box;
    QString m_text;
};

} // namespace

void setMessageText(QMessageBox &box, const QString &text)
{
    box.setTextFormat(Qt::RichText);
    box.setText(messageHtml(text));
    TextFitter *fitter = nullptr;
    for (QObject *child : box.children())
        if ((fitter = dynamic_cast<TextFitter *>(child)))
            break;
    if (fitter)
        fitter->setText(text);
    else
        new TextFitter(box, text);
    if (box.isVisible())
        fitText(box, text);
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
