/*
 * Checks ui::LeaveCheck, which runs a check when the focus leaves a box, and ui::onLeave, which
 * runs an action then. A false result or a thrown db::DbError keeps the focus in the box, and the
 * error adds one message to the ScriptedPrompter. Exempt controls and focus taken by another
 * window run nothing, and an action on leaving never holds the focus. Each test builds a fresh
 * Window with the box focused, then leaves it.
 */
#include "platform/db/DbError.h"
#include "platform/ui/LeaveCheck.h"
#include "support/Clerk.h"
#include "support/ScriptedPrompter.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using testing_support::ScriptedPrompter;

namespace {

// A window of three boxes and a button, in tab order: the checked box, the next box, the button.
struct Window {
    // Declared before the boxes so it already exists when their initialisers make it their parent.
    QDialog window;
    QLineEdit *box = new QLineEdit(&window);
    QLineEdit *next = new QLineEdit(&window);
    QPushButton *exempt = new QPushButton(QStringLiteral("Reject"), &window);
    Window()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(next);
        layout->addWidget(exempt);
        window.show();
        EXPECT_TRUE(testing_support::activate(&window));
        box->setFocus();
    }
    // The clerk presses Tab in the focused control.
    void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
};

} // namespace

TEST(LeaveCheck, AnsweringNoOrFailingKeepsTheFocusInTheBox)
{
    ScriptedPrompter prompter;
    struct Case {
        const char *name;
        std::function<bool()> check;
        bool staysInBox;
        int messages;
    };
    const Case cases[] = {
        {"passed", [] { return true; }, false, 0},
        {"refused", [] { return false; }, true, 0},
        {"failed", []() -> bool { throw db::DbError(QStringLiteral("Invalid object name 'tbMissing'.")); }, true, 1},
    };
    for (const Case &c : cases) {
        // One prompter serves every case, so its record is emptied and each case counts only its
        // own messages.
        prompter.messages.clear();
        Window w;
        int runs = 0;
        new ui::LeaveCheck(w.box, [&] {
            ++runs;
            return c.check();
        });
        // Tab from the box is what leaving means here; runs shows the check ran exactly once for
        // one leave.
        w.tab();
        EXPECT_EQ(runs, 1) << c.name;
        EXPECT_EQ(w.box->hasFocus(), c.staysInBox) << c.name;
        EXPECT_EQ(prompter.messages.size(), c.messages) << c.name;
    }
}

TEST(LeaveCheck, NoCheckForAnExemptControlOrAnotherWindow)
{
    Window w;
    int runs = 0;
    new ui::LeaveCheck(w.box, [&] {
        ++runs;
        return false;
    }, {w.exempt});
    // TabFocusReason makes this look like tabbing onto the exempt button, yet runs stays 0.
    w.exempt->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(w.exempt->hasFocus());
    EXPECT_EQ(runs, 0);

    // Another window taking the focus (a message box, a second window) is no leaving.
    w.box->setFocus();
    QDialog other;
    other.show();
    ASSERT_TRUE(testing_support::activate(&other));
    EXPECT_EQ(runs, 0);
}

TEST(LeaveCheck, AnActionOnLeavingNeverHoldsTheFocus)
{
    ScriptedPrompter prompter;
    Window w;
    int runs = 0;
    ui::onLeave(w.box, [&] {
        ++runs;
        throw db::DbError(QStringLiteral("Invalid object name 'tbMissing'."));
    });
    w.tab();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(w.next->hasFocus());
    EXPECT_EQ(prompter.messages.size(), 1);
}
