#include "platform/ui/FlatButton.h"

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
    ASSERT_FALSE(button.arrowRect().isEmpty());
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.arrowRect().center());
    EXPECT_EQ(dropped.size(), 1);
    EXPECT_EQ(clicked.size(), 0);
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
