#include "platform/ui/FlatButton.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(FlatButton, ArrowDropsDownWithoutAClickAndThePlainStyleHasNone)
{
    ui::FlatButton button(QStringLiteral("cmdOption(5)"), QStringLiteral("Reports"));
    button.setDropDownStyle(true);
    button.show();
    QSignalSpy clicked(&button, &ui::FlatButton::clicked);
    QSignalSpy dropped(&button, &ui::FlatButton::dropDown);
    QTest::mouseClick(button.arrow(), Qt::LeftButton);
    EXPECT_EQ(dropped.size(), 1);
    EXPECT_EQ(clicked.size(), 0);
    QTest::mouseClick(button.button(), Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_EQ(dropped.size(), 1);

    button.setDropDownStyle(false);
    EXPECT_TRUE(button.arrow()->isHidden());
    button.setEnabled(false);
    button.click();
    EXPECT_EQ(clicked.size(), 1) << "a disabled button does not press";
}
