/*
 * Checks that text typed, pasted with Ctrl+V or committed by an input method loses its control
 * characters. A one-line QLineEdit keeps none, while QPlainTextEdit and QTextEdit keep line breaks
 * only. The fixture builds the three boxes in one activated window, and paste and commit act on
 * whichever box has the focus, so each test sets the focus first. A last test calls
 * ui::withoutControlCharacters directly, its second argument saying whether line breaks stay.
 */
#include "platform/ui/TypedText.h"
#include "support/Clerk.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using testing_support::activate;
using testing_support::focused;
using testing_support::noWidget;
using testing_support::typeKeys;

namespace {

// A window with a box of one line and boxes of several lines, typed into as a clerk does: keys,
// a paste by Ctrl+V and a text an input method commits, each through the window that has the focus.
class TypedText : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        line = new QLineEdit(&window);
        plain = new QPlainTextEdit(&window);
        rich = new QTextEdit(&window);
        layout->addWidget(line);
        layout->addWidget(plain);
        layout->addWidget(rich);
        ASSERT_TRUE(activate(&window));
    }

    static void paste(const QString &text)
    {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(noWidget, Qt::Key_V, Qt::ControlModifier);
    }
    static void commit(const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(focused(), &event);
    }

    QWidget window;
    QLineEdit *line = nullptr;
    QPlainTextEdit *plain = nullptr;
    QTextEdit *rich = nullptr;
};

// NUL, tab, CR LF, DEL, ESC and U+0085 sit between the letters C to G; in a one-line box only
// CDEFG survives.
const QString kDirty = QStringLiteral("C") + QChar(0) + QStringLiteral("D\tE\r\nF") + QChar(0x7f) + QChar(0x1b) + QChar(0x85)
    + QStringLiteral("G");

} // namespace

TEST_F(TypedText, ABoxOfOneLineKeepsNoControlCharacterAndTheCursorStaysWhereTheTextWent)
{
    line->setFocus();
    typeKeys(QStringLiteral("AB"));
    paste(kDirty);
    EXPECT_EQ(line->text(), QStringLiteral("ABCDEFG"));
    typeKeys(QStringLiteral("H"));
    commit(QStringLiteral("I") + QChar(0) + QStringLiteral("J"));
    EXPECT_EQ(line->text(), QStringLiteral("ABCDEFGHIJ"));
    // Pasted in the middle, the cursor ends after what was kept of the paste.
    QTest::keyClick(noWidget, Qt::Key_Home);
    QTest::keyClick(noWidget, Qt::Key_Right);
    paste(QStringLiteral("x") + QChar(0) + QStringLiteral("y"));
    typeKeys(QStringLiteral("z"));
    EXPECT_EQ(line->text(), QStringLiteral("AxyzBCDEFGHIJ"));
}

TEST_F(TypedText, BoxesOfSeveralLinesKeepTheirLineBreaksOnly)
{
    for (QWidget *box : {static_cast<QWidget *>(plain), static_cast<QWidget *>(rich)}) {
        box->setFocus();
        ASSERT_EQ(focused(), box);
        typeKeys(QStringLiteral("AB"));
        QTest::keyClick(noWidget, Qt::Key_Tab);
        paste(QStringLiteral("C") + QChar(0) + QStringLiteral("D\tE\nF") + QChar(0x7f) + QChar(0x1b) + QChar(0x85) + QStringLiteral("G"));
        QTest::keyClick(noWidget, Qt::Key_Return);
        commit(QStringLiteral("H") + QChar(1) + QStringLiteral("I"));
        // Both kinds offer toPlainText, but on different classes, so the box is matched to its
        // typed pointer.
        const QString text = box == plain ? plain->toPlainText() : rich->toPlainText();
        // The expected text is AB, no tab from the Tab key, and C to G with only the pasted
        // newline kept. Then comes a newline from Return and HI without its U+0001.
        EXPECT_EQ(text, QStringLiteral("ABCDE\nFG\nHI")) << box->metaObject()->className();
    }
}

TEST(TypedTextRule, OnlyControlCharactersGoAndLineBreaksStayInBoxesOfSeveralLines)
{
    // Without line breaks, NUL, tab, CR, LF and U+009F go, leaving Ñ-1'é plus U+200B, which is not
    // a control character. With line breaks kept, CR LF becomes one LF.
    const QString text = QStringLiteral("Ñ-1") + QChar(0) + QStringLiteral("\t'é\r\n") + QChar(0x9f) + QChar(0x200b);
    EXPECT_EQ(ui::withoutControlCharacters(text, false), QStringLiteral("Ñ-1'é") + QChar(0x200b));
    EXPECT_EQ(ui::withoutControlCharacters(text, true), QStringLiteral("Ñ-1'é\n") + QChar(0x200b));
}
