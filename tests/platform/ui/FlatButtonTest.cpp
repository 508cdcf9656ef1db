/*
 * Checks that ui::FlatButton in its drop-down style splits into a body and an arrow area,
 * arrowRect. By mouse and by keys, the body emits clicked and the arrow area emits dropDown, while
 * the plain style has no arrow area and drops nothing down. Signal spies count each signal, so
 * every expectation reads as a running total.
 */
#include "platform/ui/FlatButton.h"
#include "support/Clerk.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(FlatButton, ArrowDropsDownWithoutAClickAndThePlainStyleHasNone)
{
    ui::FlatButton button(QStringLiteral("cmdOption(5)"), QStringLiteral("Reports"));
    button.resize(120, 60);
    button.setDropDownStyle(true);
    button.show();
    QSignalSpy clicked(&button, &ui::FlatButton::clicked);
    QSignalSpy dropped(&button, &ui::FlatButton::dropDown);
    // The click below aims at the arrow's centre, so an empty rectangle would leave nothing to
    // test; ASSERT stops the test there.
    ASSERT_FALSE(button.arrowRect().isEmpty());
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.arrowRect().center());
    EXPECT_EQ(dropped.size(), 1);
    EXPECT_EQ(clicked.size(), 0);
    // (5, 5) lies outside the arrow area of this 120x60 button, so it counts as a body click and
    // the dropDown total stays 1.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_EQ(dropped.size(), 1);

    // The plain style: the whole button clicks.
    button.setDropDownStyle(false);
    EXPECT_TRUE(button.arrowRect().isEmpty());
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(115, 30));
    EXPECT_EQ(clicked.size(), 2);
    EXPECT_EQ(dropped.size(), 1);
}

// The drop-down part opens by keys too, as a drop-down box does: Alt+Down or F4 on the focused
// button; Enter and Space press the button itself. The plain style drops nothing down.
TEST(FlatButton, TheDropDownPartOpensByKeys)
{
    QWidget window;
    auto *button = new ui::FlatButton(QStringLiteral("cmdStatementOfAccounts(4)"), QStringLiteral("Summary"), &window);
    button->setGeometry(10, 10, 120, 60);
    button->setDropDownStyle(true);
    ASSERT_TRUE(testing_support::activate(&window));
    button->setFocus();
    QSignalSpy clicked(button, &ui::FlatButton::clicked);
    QSignalSpy dropped(button, &ui::FlatButton::dropDown);
    testing_support::press(Qt::Key_Down, Qt::AltModifier);
    testing_support::press(Qt::Key_F4);
    // One dropDown comes from Alt+Down and one from F4; neither counts as a click.
    EXPECT_EQ(dropped.size(), 2);
    EXPECT_EQ(clicked.size(), 0);
    testing_support::press(Qt::Key_Return);
    testing_support::press(Qt::Key_Space);
    EXPECT_EQ(clicked.size(), 2);
    // The menu point is the button's bottom-left corner on screen: local (0, 60) for this
    // 60-pixel-high button.
    EXPECT_EQ(button->dropDownPoint(), button->mapToGlobal(QPoint(0, button->height())));

    button->setDropDownStyle(false);
    testing_support::press(Qt::Key_Down, Qt::AltModifier);
    testing_support::press(Qt::Key_F4);
    EXPECT_EQ(dropped.size(), 2);
}
