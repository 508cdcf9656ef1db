/*
 * Builds and runs the program's message boxes, input prompts and modal dialogs through a
 * replaceable Prompter. msgBox and inputBox fill a Message or InputRequest, give it the program's
 * title when no caption is given, and pass it to prompter(): the one set with setPrompter, or else
 * the window prompter. The window prompter records the active window and its focus before showing
 * a MessageDialog or QInputDialog, and restores them afterwards with returnFocus. It also
 * remembers that place for a box raised before the window system has reactivated the window.
 * MessageDialog turns the text into HTML with messageHtml, sizes its label for the whole text
 * before it is shown, and maps its buttons to Answer values.
 */
#include "MessageBox.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>

#include <cmath>

namespace ui {

// Each line is split at single blanks and escaped, and its words are joined again with single
// blanks. An empty word becomes &nbsp;, so runs of blanks survive the HTML layout: "a  b" gives
// "a", "", "b", which becomes "a &nbsp; b". Lines are joined with <br>.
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

// A function-local static, so programTitle and setProgramTitle share one string; while it is
// empty, the application's display name stands in.
QString &titleStore()
{
    static QString title;
    return title;
}

QStyle::StandardPixmap pictureOf(Icon icon)
{
    switch (icon) {
    case Icon::Critical:
        return QStyle::SP_MessageBoxCritical;
    case Icon::Question:
        return QStyle::SP_MessageBoxQuestion;
    case Icon::Exclamation:
        return QStyle::SP_MessageBoxWarning;
    case Icon::Information:
    case Icon::None:
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}

// Buttons are listed in display order. The '&' marks the mnemonic letter that keyPressEvent
// matches. An unlisted value falls back to OK alone, so the list is never empty, which the
// constructor's order.front() needs.
QList<std::pair<QString, Answer>> buttonsOf(Buttons buttons)
{
    const std::pair<QString, Answer> ok{QStringLiteral("OK"), Answer::OK}, cancel{QStringLiteral("Cancel"), Answer::Cancel},
        yes{QStringLiteral("&Yes"), Answer::Yes}, no{QStringLiteral("&No"), Answer::No}, abort{QStringLiteral("&Abort"), Answer::Abort},
        retry{QStringLiteral("&Retry"), Answer::Retry}, ignore{QStringLiteral("&Ignore"), Answer::Ignore};
    switch (buttons) {
    case Buttons::OK:
        return {ok};
    case Buttons::OKCancel:
        return {ok, cancel};
    case Buttons::AbortRetryIgnore:
        return {abort, retry, ignore};
    case Buttons::YesNoCancel:
        return {yes, no, cancel};
    case Buttons::YesNo:
        return {yes, no};
    case Buttons::RetryCancel:
        return {retry, cancel};
    }
    return {ok};
}

// The name of the property under which each button stores its Answer as an int; answerOf reads it
// back.
const char *const kAnswer = "answer";

// The label's width for the whole text: a readable line (at most sixty average characters, or the
// longest line when shorter), never narrower than the widest word, and within the room given.
int textWidth(const QLabel &label, const QString &text, int room)
{
    const QFontMetrics metrics(label.font());
    QTextDocument doc;
    doc.setDefaultFont(label.font());
    doc.setDocumentMargin(0);
    doc.setHtml(label.text());
    // At a width of one pixel every break opportunity is taken, so idealWidth is the widest
    // unbreakable run, which is the widest word (paths and options stay whole).
    doc.setTextWidth(1);
    const int widest = int(std::ceil(doc.idealWidth()));
    int longestLine = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        longestLine = std::max(longestLine, metrics.horizontalAdvance(line));
    // Example: an average character of 7 px and a longest line of 900 px give min(900, 420) = 420;
    // a widest word of 500 px lifts this to 500.
    int width = std::max(widest, std::min(longestLine, 60 * metrics.averageCharWidth()));
    doc.setTextWidth(width);
    // Laid out at that width, a word that cannot break can still make the ideal width larger, so
    // the larger of the two is kept.
    width = std::max(width, int(std::ceil(doc.idealWidth())));
    // A little to spare: the label lays rich text out a point or two wider than the plain measure.
    const QMargins margins = label.contentsMargins();
    width += margins.left() + margins.right() + 2 * label.margin() + 2 * metrics.averageCharWidth();
    return std::min(width, room);
}

} // namespace

MessageDialog::MessageDialog(const Message &m, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MessageDialog"));
    setWindowTitle(m.title);
    setModal(true);

    auto *column = new QVBoxLayout(this);
    // The window takes the layout's size hint and cannot be resized, so the fixed label size below
    // sets the window's size.
    column->setSizeConstraint(QLayout::SetFixedSize);
    auto *row = new QHBoxLayout;
    row->setSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) + 8);
    column->addLayout(row);
    int iconRoom = 0;
    if (m.icon != Icon::None) {
        const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        auto *icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("icon"));
        icon->setPixmap(style()->standardIcon(pictureOf(m.icon), nullptr, this).pixmap(side, side));
        icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        row->addWidget(icon, 0, Qt::AlignTop);
        iconRoom = side + row->spacing();
    }

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setTextFormat(Qt::RichText);
    m_text->setText(messageHtml(m.text));
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);

    // Sized before the window is shown: a window manager then maps it whole at once.
    const QScreen *screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QMargins margins = column->contentsMargins();
    const int frame = 40;  // the window manager's borders, with room to spare
    // Example: a 1920 px area, 11 px side margins and a 32 px icon with 14 px spacing leave 1920 -
    // 40 - 22 - 46 = 1812 px for the text, and never less than 120.
    const int room = std::max(120, area.width() - frame - margins.left() - margins.right() - iconRoom);
    const int width = textWidth(*m_text, m.text, room);
    // The label's height at the chosen width; fixing both keeps the layout from reflowing the text
    // later.
    const int height = m_text->heightForWidth(width);
    m_text->setFixedSize(width, height);
    // The remaining 120 px are left for the buttons and margins; on a 1080 px area the text may
    // stand 920 px tall before it scrolls.
    const int tallest = std::max(120, area.height() - frame - 120);
    if (height > tallest) {
        // Longer than the screen: the text scrolls, whole, in a box as tall as the screen allows.
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(m_text);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The width of the vertical scroll bar is added, so the text keeps the width it was
        // measured at.
        scroll->setFixedSize(width + scroll->verticalScrollBar()->sizeHint().width(), tallest);
        row->addWidget(scroll);
    } else {
        row->addWidget(m_text);
    }

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    column->addLayout(buttonRow);
    const auto order = buttonsOf(m.buttons);
    // Cancel wins; No is taken only while no Cancel has been found; otherwise the first button
    // stays. So YesNoCancel gives Cancel, YesNo gives No, and AbortRetryIgnore gives Abort.
    m_cancelling = order.front().second;
    for (const auto &b : order)
        if (b.second == Answer::Cancel || (b.second == Answer::No && m_cancelling != Answer::Cancel))
            m_cancelling = b.second;
    // Until a button is clicked, answer() reports the cancelling answer.
    m_answer = m_cancelling;
    for (const auto &b : order) {
        auto *button = new QPushButton(b.first, this);
        // The object name drops the mnemonic marker: "&Yes" becomes "Yes", and "OK" stays "OK".
        button->setObjectName(b.first.mid(b.first.startsWith(QLatin1Char('&')) ? 1 : 0));
        button->setProperty(kAnswer, int(b.second));
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this, [this, a = b.second] {
            m_answer = a;
            // The Answer's int becomes the result code, so exec() returns it as well.
            done(int(a));
        });
        buttonRow->addWidget(button);
        m_buttons << button;
    }
    // defaultButton is clamped to 1..count and then made zero-based: 5 with YesNo selects No, and
    // 0 selects the first button.
    QPushButton *def = m_buttons[std::clamp(m.defaultButton, 1, int(m_buttons.size())) - 1];
    def->setDefault(true);
    def->setFocus(Qt::OtherFocusReason);
}

Answer MessageDialog::answerOf(const QPushButton *button) { return Answer(button->property(kAnswer).toInt()); }

void MessageDialog::keyPressEvent(QKeyEvent *event)
{
    // Keypad and Shift are masked out, so "y" and "Y" both match; any other modifier leaves the
    // key to QDialog.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const QString text = event->text();
    if (modifiers == Qt::NoModifier && text.size() == 1 && text[0].isLetter()) {
        // QKeySequence::mnemonic reports the letter after '&' as Alt+letter, so the typed letter
        // is compared in that form. Only Yes and No answer to a bare letter.
        const QKeySequence letter(QKeyCombination(Qt::AltModifier, Qt::Key(text[0].toUpper().unicode())));
        for (QPushButton *b : std::as_const(m_buttons)) {
            const Answer a = answerOf(b);
            if ((a == Answer::Yes || a == Answer::No) && QKeySequence::mnemonic(b->text()) == letter) {
                b->click();
                return;
            }
        }
    }
    // Other keys go to QDialog, which presses the default button on Enter and calls reject on
    // Escape.
    QDialog::keyPressEvent(event);
}

void MessageDialog::reject()
{
    // Escape and the close box both arrive here and end the dialog with the cancelling answer.
    m_answer = m_cancelling;
    done(int(m_cancelling));
}

void returnFocus(const QPointer<QWidget> &window, const QPointer<QWidget> &focus)
{
    // Nothing happens if the window has been destroyed or hidden. The focus goes back only to a
    // control that is still in that window and can take it.
    if (!window || !window->isVisible())
        return;
    if (QApplication::activeWindow() != window)
        window->activateWindow();
    if (focus && focus->window() == window && focus->isVisible() && focus->isEnabled() && focus->focusPolicy() != Qt::NoFocus)
        focus->setFocus(Qt::ActiveWindowFocusReason);
}

namespace {

class WindowPrompter : public Prompter {
public:
    Answer message(const Message &m) override
    {
        const Place place = whereTheClerkIs();
        Answer answer;
        {
            // The box lives in its own scope, so it is destroyed before returnTo reactivates the
            // window underneath.
            MessageDialog box(m, place.window);
            box.exec();
            answer = box.answer();
        }
        returnTo(place);
        return answer;
    }

    QString input(const InputRequest &r) override
    {
        const Place place = whereTheClerkIs();
        bool ok = false;
        const QString text = QInputDialog::getText(place.window, r.title, r.prompt, QLineEdit::Normal, r.defaultText, &ok);
        returnTo(place);
        // A cancelled prompt gives a null string, even if text had been typed.
        return ok ? text : QString();
    }

    int modal(QDialog &dialog) override
    {
        const Place place = whereTheClerkIs();
        const int result = dialog.exec();
        // When the dialog was itself the active window, there is nothing to return to.
        if (place.window != &dialog)
            returnTo(place);
        return result;
    }

private:
    struct Place {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
    };
    // The active window and its focus; while the window a box just left is not active again yet
    // (the window system tells so a moment later), that window and its focus.
    Place whereTheClerkIs() const
    {
        if (QWidget *active = QApplication::activeWindow())
            return {active, QApplication::focusWidget()};
        // The remembered place is used only while its window is still shown.
        if (m_back.window && m_back.window->isVisible())
            return m_back;
        return {};
    }
    void returnTo(const Place &place)
    {
        returnFocus(place.window, place.focus);
        // Remembered so that a box raised next, before the window system reports this window
        // active again, still finds its way back.
        m_back = place;
    }
    Place m_back;
};

Prompter *&current()
{
    // A null pointer means the window prompter is used; the caller keeps ownership of any prompter
    // set here.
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

Prompter &windowPrompter()
{
    // A single instance for the program's lifetime, so its remembered place carries over from one
    // box to the next.
    static WindowPrompter windows;
    return windows;
}

Prompter &prompter() { return current() ? *current() : windowPrompter(); }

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
    // The prompter's answer is taken before the cursor is restored, so a test prompter sees the
    // arrow too.
    const Answer a = prompter().message(m);
    if (busy)
        QApplication::restoreOverrideCursor();
    return a;
}

QString inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    // The braces fill prompt, title and defaultText in InputRequest's member order.
    return prompter().input({prompt, title.isEmpty() ? programTitle() : title, defaultText});
}

// The dialog is run through the current prompter, so a test prompter can decide its result code.
int execModal(QDialog &dialog) { return prompter().modal(dialog); }

} // namespace ui
