#include "platform/ui/DatePicker.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

struct Typed {
    const char *start;  // the box's date before typing, MM/dd/yyyy
    const char *keys;   // what the clerk types, the month section selected
    const char *shown;  // what the box shows afterwards
};

QDate mdy(const char *text) { return QDate::fromString(QLatin1String(text), QStringLiteral("MM/dd/yyyy")); }

class DatePickerTyping : public ::testing::TestWithParam<Typed> {};

TEST_P(DatePickerTyping, ShowsTheDateTyped)
{
    const Typed c = GetParam();
    ui::DatePicker picker;
    picker.setDate(mdy(c.start));
    picker.show();
    picker.setFocus();
    picker.setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(&picker, QLatin1String(c.keys));
    EXPECT_EQ(picker.date(), mdy(c.shown)) << c.keys;
    EXPECT_EQ(picker.findChild<QLineEdit *>()->text(), QLatin1String(c.shown)) << c.keys;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DatePickerTyping,
    ::testing::Values(
        // Full dates, with and without separators, and one-digit month and day.
        Typed{"06/15/2025", "12/31/2026", "12/31/2026"},
        Typed{"06/15/2025", "12312026", "12/31/2026"},
        Typed{"06/15/2025", "01/02/2026", "01/02/2026"},
        Typed{"06/15/2025", "1/5/2026", "01/05/2026"},
        Typed{"06/15/2025", "3/9/2024", "03/09/2024"},
        Typed{"06/15/2025", "11/3/2027", "11/03/2027"},
        Typed{"06/15/2025", "2-7-2026", "02/07/2026"},
        Typed{"06/15/2025", "04/5/2026", "04/05/2026"},
        // An impossible month or day keeps what the section showed before.
        Typed{"06/15/2025", "13/45/2026", "06/15/2026"},
        Typed{"06/15/2025", "00/00/2026", "06/15/2026"},
        Typed{"01/20/2026", "02/30/2026", "02/20/2026"},
        // February 29 waits for its year.
        Typed{"01/20/2026", "02/29/2028", "02/29/2028"},
        Typed{"01/20/2026", "02/29/2027", "02/20/2027"},
        // A month change keeps the day when it fits, and a typed day that fits after all.
        Typed{"01/31/2026", "04/30/2026", "04/30/2026"},
        // A year of fewer than four digits changes nothing; letters are ignored.
        Typed{"06/15/2025", "07/04/26", "07/04/2025"},
        Typed{"06/15/2025", "0a7/0x4/2b026", "07/04/2026"}),
    [](const ::testing::TestParamInfo<Typed> &info) {
        std::string name = "Case" + std::to_string(info.index) + "_";
        for (const char *k = info.param.keys; *k; ++k)
            name += std::isalnum(static_cast<unsigned char>(*k)) ? *k : '_';
        return name;
    });

TEST(DatePicker, ArrowsStepTheSectionAndTheLimitsHold)
{
    ui::DatePicker picker(QStringLiteral("dtpReportDate"), nullptr);
    EXPECT_EQ(picker.objectName(), QStringLiteral("dtpReportDate"));
    EXPECT_TRUE(picker.calendarPopup());
    picker.setDate(QDate(2026, 12, 15));
    picker.show();
    picker.setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&picker, Qt::Key_Up);
    EXPECT_EQ(picker.date(), QDate(2026, 12, 16));
    // Typing after an arrow starts the section afresh.
    QTest::keyClicks(&picker, QStringLiteral("09"));
    EXPECT_EQ(picker.date(), QDate(2026, 12, 9));

    // A box that accepts no date after a limit keeps its date when a later one is typed.
    picker.setMaximumDate(QDate(2026, 12, 12));
    picker.setDate(QDate(2026, 12, 10));
    picker.setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(&picker, QStringLiteral("12/25/2026"));
    EXPECT_EQ(picker.date(), QDate(2026, 12, 10));
    picker.setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(&picker, QStringLiteral("12/11/2026"));
    EXPECT_EQ(picker.date(), QDate(2026, 12, 11));
}

} // namespace
