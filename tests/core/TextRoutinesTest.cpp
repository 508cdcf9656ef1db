/*
 * Tests the core text routines: reading text as currency units and as doubles, padding, trimming
 * and SQL quoting, date checks that report failures through a prompter, key filters for upper-case
 * entry, and application errors. ScriptedPrompter records each message it is given, so the date
 * test can count messages instead of showing them.
 */
#include "core/TextRoutines.h"
#include "support/ScriptedPrompter.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using db::Money;
using testing_support::ScriptedPrompter;

TEST(TextRoutines, ToCurrencyAndToDouble)
{
    // From the cases, units holds ten-thousandths of the amount: "1,234.56" gives 12345600 =
    // 1234.56 × 10000. Text that is not wholly a number ("abc", "12abc", empty) gives 0 for both
    // routines.
    struct Case { const char *text; std::int64_t units; double number; };
    // 2.00005 is 20000.5 units and rounds down to even 20000; 2.00015 is 20001.5 units and rounds
    // up to 20002.
    const Case cases[] = {
        {"1,234.56", 12345600, 1234.56}, {" -3 ", -30000, -3}, {"abc", 0, 0}, {"", 0, 0}, {"1e2", 1000000, 100},
        {"2.00005", 20000, 2.00005}, {"2.00015", 20002, 2.00015},  // ties to even at four decimals
        {"12abc", 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(core::ToCurrency(QString::fromLatin1(c.text)).units(), c.units) << c.text;
        EXPECT_DOUBLE_EQ(core::ToDouble(QString::fromLatin1(c.text)), c.number) << c.text;
    }
}

TEST(TextRoutines, PaddingTrimmingQuoting)
{
    // PadLeft cuts a longer input to the width, keeping its first characters. It pads with the
    // first character of the pad text only, and returns the input unchanged when the pad text is
    // empty.
    EXPECT_EQ(core::PadLeft(QStringLiteral("123"), QStringLiteral("0"), 8), QStringLiteral("00000123"));
    EXPECT_EQ(core::PadLeft(QStringLiteral("123456789"), QStringLiteral("0"), 8), QStringLiteral("12345678"));
    EXPECT_EQ(core::PadLeft(QStringLiteral("12"), QStringLiteral("xy"), 4), QStringLiteral("xx12"));
    EXPECT_EQ(core::PadLeft(QStringLiteral("12"), QString(), 4), QStringLiteral("12"));
    // The length is taken after trimming both ends, so "ab c" counts 4.
    EXPECT_EQ(core::TrimLen(QStringLiteral("  ab c ")), 4);
    EXPECT_EQ(core::TrimUpper(QStringLiteral(" dela cruz ")), QStringLiteral("DELA CRUZ"));
    // Each single quote is doubled.
    EXPECT_EQ(core::SQLQuote(QStringLiteral("O'Brien's")), QStringLiteral("O''Brien''s"));
    EXPECT_TRUE(core::StartsWithLetter(QStringLiteral("b")));
    EXPECT_FALSE(core::StartsWithLetter(QStringLiteral("9")));
    EXPECT_FALSE(core::StartsWithLetter(QString()));
}

TEST(TextRoutines, IsValidDate)
{
    ScriptedPrompter prompter;
    // Blank text passes, and 1998-01-01 is the earliest date accepted.
    EXPECT_TRUE(core::IsValidDate(QStringLiteral("   ")));
    EXPECT_TRUE(core::IsValidDate(QStringLiteral("01/01/1998")));
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_FALSE(core::IsValidDate(QStringLiteral("12/31/1997")));
    EXPECT_FALSE(core::IsValidDate(QStringLiteral("not a date")));
    // Each rejected date shows exactly one message, "Invalid date!", with the exclamation icon.
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Invalid date!"));
    EXPECT_EQ(prompter.messages[0].icon, ui::Icon::Exclamation);

    // Every form the date routine reads, year first included; the 1998 limit holds in each.
    struct Case {
        const char *text;
        bool valid;
    };
    // Impossible days and months fail as well as dates before 1998, and a trailing time of day is
    // accepted.
    const Case cases[] = {
        {"1998/01/01", true}, {"1998/1/1", true}, {"2026/12/31", true}, {"1997/12/31", false},
        {"1998-01-01", true}, {"1997-12-31", false}, {"1/5/2026", true}, {"01-05-2026", true},
        {"January 5, 2026", true}, {"03/16/2026 2:30 PM", true}, {"2026/02/30", false}, {"13/45/2026", false},
        {"2026/13/01", false},
    };
    for (const Case &c : cases) {
        // The messages are cleared so that each case's count covers that case only.
        prompter.messages.clear();
        EXPECT_EQ(core::IsValidDate(QLatin1String(c.text)), c.valid) << c.text;
        EXPECT_EQ(prompter.messages.size(), c.valid ? 0 : 1) << c.text;
    }
}

TEST(TextRoutines, KeyFilters)
{
    EXPECT_EQ(core::UpperCaseKey('a'), 'A');
    // The apostrophe is mapped to a backtick rather than left as it is.
    EXPECT_EQ(core::UpperCaseKey('\''), '`');
    EXPECT_EQ(core::UpperCaseKey('1'), '1');
    // Accented Latin-1 lower-case letters map to upper case, and upper-case ones stay unchanged.
    EXPECT_EQ(core::UpperCaseKey(0x00F1), 0x00D1);  // ñ
    EXPECT_EQ(core::UpperCaseKey(0x00E9), 0x00C9);  // é
    EXPECT_EQ(core::UpperCaseKey(0x00D1), 0x00D1);

    int code = 'a';
    // A zero return means the key is rejected. The upper-cased code is still written back through
    // the reference.
    EXPECT_EQ(core::FilterKey(core::DigitChars(), code), 0);
    EXPECT_EQ(code, 'A');  // the caller's code is capitalised too
    code = '7';
    EXPECT_EQ(core::FilterKey(core::DigitChars(), code), '7');
    // Backspace, tab, enter and escape pass through whatever set is given.
    for (int control : {8, 9, 13, 27}) {
        code = control;
        EXPECT_EQ(core::FilterKey(core::LetterChars(), code), control);
    }
    code = 'q';
    EXPECT_EQ(core::FilterKey(core::LetterChars(), code), 'Q');

    // A comma or space is refused at the start of a name. One comma is allowed after a surname, a
    // second one is refused, and spaces after it are allowed.
    EXPECT_EQ(core::NameKeyFilter(QString(), ','), 0);
    EXPECT_EQ(core::NameKeyFilter(QStringLiteral("  "), ' '), 0);
    EXPECT_EQ(core::NameKeyFilter(QString(), 'S'), 'S');
    EXPECT_EQ(core::NameKeyFilter(QStringLiteral("SANTOS"), ','), ',');
    EXPECT_EQ(core::NameKeyFilter(QStringLiteral("SANTOS, JUAN"), ','), 0);
    EXPECT_EQ(core::NameKeyFilter(QStringLiteral("SANTOS, JUAN"), ' '), ' ');
}

TEST(TextRoutines, ApplicationErrors)
{
    EXPECT_EQ(core::GetErrorMessage(9999), QStringLiteral("An unknown error has occurred!"));
    try {
        // The raised AppError carries its own number, the source as given, and GetErrorMessage's
        // text for 9999.
        core::RaiseAppError(9999, QStringLiteral("clsDoctorBill:DocCode Property Get"));
        FAIL() << "no error raised";
    } catch (const core::AppError &e) {
        EXPECT_EQ(e.number(), -2147211505);
        EXPECT_EQ(e.source(), QStringLiteral("clsDoctorBill:DocCode Property Get"));
        EXPECT_EQ(e.description(), QStringLiteral("An unknown error has occurred!"));
    }
    // SelectAllText selects the whole contents of the box.
    QLineEdit box(QStringLiteral("ABC"));
    core::SelectAllText(&box);
    EXPECT_EQ(box.selectedText(), QStringLiteral("ABC"));
}
