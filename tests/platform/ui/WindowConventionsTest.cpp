#include "platform/db/DbError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeyPreview.h"
#include "support/ScriptedPrompter.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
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
    first->setFocus();
    QApplication::setActiveWindow(&window);

    QTest::keyClicks(first, QStringLiteral("ab'9c"));
    EXPECT_EQ(first->text(), QStringLiteral("ABC"));
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClicks(second, QStringLiteral("o'neil"));
    EXPECT_EQ(second->text(), QStringLiteral("oneil"));
    QTest::keyClick(second, Qt::Key_Escape);
    EXPECT_TRUE(escaped);
}
