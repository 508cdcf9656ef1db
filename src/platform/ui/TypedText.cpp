#include "TypedText.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace ui {

namespace {

bool isControl(QChar c, bool severalLines)
{
    return c.category() == QChar::Other_Control && !(severalLines && c == u'\n');
}

const char *const kCleaned = "billingCleansTypedText";

// A one-line box: what an edit brought in is taken out again, the cursor kept where it was.
void keepClean(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString clean = withoutControlCharacters(text, false);
        if (clean == text)
            return;
        const int cursor = edit->cursorPosition();
        const int kept = int(withoutControlCharacters(text.left(cursor), false).size());
        edit->setText(clean);
        edit->setCursorPosition(kept);
    });
}

// A box of several lines: the characters are taken out of its document, as one more step of the
// edit that brought them.
template <typename Edit>
void keepClean(Edit *edit)
{
    QObject::connect(edit, &Edit::textChanged, edit, [edit] {
        QTextDocument *doc = edit->document();
        const QString text = doc->toPlainText();
        QList<int> at;
        for (int i = 0; i < text.size(); ++i)
            if (isControl(text[i], true))
                at.push_back(i);
        if (at.isEmpty())
            return;
        QTextCursor cursor(doc);
        cursor.joinPreviousEditBlock();
        for (qsizetype i = at.size() - 1; i >= 0; --i) {
            cursor.setPosition(at[i]);
            cursor.setPosition(at[i] + 1, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        cursor.endEditBlock();
    });
}

class Cleaning : public QObject {
public:
    Cleaning() : QObject(qApp) { qApp->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every box is polished once before it is first shown.
        if (event->type() != QEvent::Polish || watched->property(kCleaned).toBool())
            return false;
        if (auto *line = qobject_cast<QLineEdit *>(watched))
            keepClean(line);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(watched))
            keepClean(plain);
        else if (auto *rich = qobject_cast<QTextEdit *>(watched))
            keepClean(rich);
        else
            return false;
        watched->setProperty(kCleaned, true);
        return false;
    }
};

} // namespace

QString withoutControlCharacters(const QString &text, bool severalLines)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!isControl(c, severalLines))
            out += c;
    return out;
}

void installTypedTextCleaning()
{
    static QPointer<Cleaning> installed;
    if (!installed)
        installed = new Cleaning;
}

} // namespace ui
