#include "platform/companions/clsCurrentUser.h"
#include "platform/db/DbError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeyPreview.h"
#include "support/Clerk.h"
#include "support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using testing_support::ScriptedPrompter;

TEST(MessageBox, UntitledMessagesCarryTheProgramTitle)
{
    ScriptedPrompter prompter;
    ui::setProgramTitle(QStringLiteral("BILLING"));
    prompter.answer(ui::Answer::No);
    EXPECT_EQ(ui::msgBox(QStringLiteral("Proceed?"), ui::Buttons::YesNo, ui::Icon::Question), ui::Answer::No);
    ui::msgBox(QStringLiteral("Saved"), ui::Icon::Information, QStringLiteral("Message"));
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("BILLING"));
    EXPECT_EQ(prompter.messages[0].icon, ui::Icon::Question);
    EXPECT_EQ(prompter.messages[1].title, QStringLiteral("Message"));
}

namespace {

// What is wrong with how a shown message box shows its text; empty when the whole text is there.
QString textCutIn(QMessageBox &box)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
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
    const QRect screen = box.screen()->availableGeometry();
    if (!screen.contains(box.frameGeometry()))
        return QStringLiteral("the box leaves the screen");
    return QString();
}

} // namespace

// Every message, short or long, one line or several, a question or a notice, is shown whole on the
// real message box: wrapped at its blanks, as tall as it needs, within the screen.
TEST(MessageBox, EveryMessageIsShownWhole)
{
    QWidget owner;
    owner.resize(400, 300);
    ASSERT_TRUE(testing_support::activate(&owner));
    struct Case {
        QString text;
        ui::Buttons buttons;
    };
    const QString folder = QStringLiteral("/home/clerk/.local/share/billing-station/databases");
    const Case cases[] = {
        {QStringLiteral("Invalid user"), ui::Buttons::OK},
        {QStringLiteral("Data has been successfully saved!"), ui::Buttons::OK},
        {QStringLiteral("Discount Successfully Saved!"), ui::Buttons::OK},
        {QStringLiteral("Please click <Update Bill> or <Adjust Bill> button to activate the menu!"), ui::Buttons::OK},
        {QStringLiteral("Patient has a PENDING REQUEST!.\nPlease follow up the ER Department to clear the patient."), ui::Buttons::OK},
        {QStringLiteral("Do you want to close the patient's account? The bill can no longer be adjusted once it is closed."), ui::Buttons::YesNo},
        // The first start's message, with the commands to type under the whole folder.
        {companions::noLoginUserMessage(QStringLiteral("embedded:") + folder), ui::Buttons::OK},
        {QStringLiteral("The statement could not be printed because the printer did not answer. ").repeated(8), ui::Buttons::RetryCancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString cut = QStringLiteral("the box was not shown");
        QTimer::singleShot(0, [&cut] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            cut = textCutIn(*box);
            box->buttons().constFirst()->click();
        });
        ui::msgBox(c.text, c.buttons, ui::Icon::Information);
        EXPECT_EQ(cut, QString());
    }
}

TEST(EventGuard, AFailureIsShownRolledBackAndThePointerRestored)
{
    ScriptedPrompter prompter;
    int cleanups = 0;
    ui::setFailureCleanup([&] { ++cleanups; });
    const bool ok = ui::guard([] {
        ui::Hourglass busy;
        QApplication::setOverrideCursor(Qt::WaitCursor);  // a second one left behind by the handler
        throw db::DbError(QStringLiteral("Invalid object name 'tbMissing'."));
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(cleanups, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Invalid object name 'tbMissing'."));
    EXPECT_EQ(prompter.messages[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(ui::guard([] {}));
    EXPECT_EQ(cleanups, 1);
    ui::setFailureCleanup(nullptr);
}

TEST(KeyPreview, EnterMovesOnFiltersChangeKeysAndApostrophesAreDropped)
{
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    ui::KeyPreview preview(&window);
    preview.setDropApostrophe(true);
    preview.setFilter(first, [](int code) { return code >= 'a' && code <= 'z' ? code - 32 : (code == '9' ? 0 : code); });
    bool escaped = false;
    preview.setEscapeAction([&] { escaped = true; });
    window.show();
    ASSERT_TRUE(testing_support::activate(&window));
    first->setFocus();

    QTest::keyClicks(first, QStringLiteral("ab'9c"));
    EXPECT_EQ(first->text(), QStringLiteral("ABC"));
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClicks(second, QStringLiteral("o'neil"));
    EXPECT_EQ(second->text(), QStringLiteral("oneil"));
    QTest::keyClick(second, Qt::Key_Escape);
    EXPECT_TRUE(escaped);
}
