/*
 * Checks core's text and number helpers against tables of cases: which strings count as numbers
 * and their plain form, what a clerk's typed amount accepts, the VAT inside a VAT-inclusive
 * amount, plain text for doubles, number and date patterns, and date parsing into statement
 * values. Each loop tags a failing expectation with its input, so the failing row is named.
 */
#include "core/Numbers.h"

#include <gtest/gtest.h>

using db::Money;

TEST(Numbers, NumericTextAndLeadingNumber)
{
    struct Case { const char *text; const char *plain; };  // nullptr: not numeric
    const Case cases[] = {
        {"1,234.50", "1234.5"}, {" -3 ", "-3"}, {"+0.50", "0.5"}, {"1e3", "1000"}, {"2.5E-2", "0.025"},
        {".5", "0.5"}, {"5.", "5"}, {"-0", "0"}, {"", nullptr}, {"  ", nullptr}, {"abc", nullptr},
        {"12abc", nullptr}, {",5", nullptr}, {"1.2.3", nullptr}, {"1e", nullptr}, {"-", nullptr}, {"4567B", nullptr},
    };
    for (const Case &c : cases) {
        const auto plain = core::numericText(QString::fromLatin1(c.text));
        // When a plain form is expected, value_or substitutes a marker, so an unexpected refusal
        // prints as a mismatch instead of reading an empty optional.
        if (c.plain)
            EXPECT_EQ(plain.value_or(QStringLiteral("<none>")), QString::fromLatin1(c.plain)) << c.text;
        else
            EXPECT_FALSE(plain.has_value()) << c.text;
    }
    // leadingNumber reads only the numeric prefix and takes no thousands separator: "1,234" stops
    // at the comma giving 1, " -3.5.2" skips the space and stops at the second point giving -3.5,
    // and text with no leading digits gives 0.
    EXPECT_EQ(core::leadingNumber(QStringLiteral("12abc")), 12);
    EXPECT_EQ(core::leadingNumber(QStringLiteral("1,234")), 1);
    EXPECT_EQ(core::leadingNumber(QStringLiteral(" -3.5.2")), -3.5);
    EXPECT_EQ(core::leadingNumber(QStringLiteral("abc")), 0);
}

TEST(Numbers, TypedAmountTakesOnlyWhatAClerkMeans)
{
    struct Case { const char *text; const char *amount; };  // amount nullptr: refused
    const Case cases[] = {
        {"1,234.50", "1234.5"}, {" -5 ", "-5"}, {"+12", "12"}, {".25", "0.25"}, {"7.", "7"},
        {"100.0050", "100.005"},
        // Up to the ceiling of a typed amount, either way; beyond it refused (the money range too,
        // never wrapped round to a negative amount).
        {"999,999,999.99", "999999999.99"}, {"-999999999.99", "-999999999.99"}, {"999,999,999.9900", "999999999.99"},
        {"999,999,999.9901", nullptr}, {"1,000,000,000", nullptr}, {"-999,999,999.991", nullptr},
        {"922,337,203,685,477.5807", nullptr}, {"922,337,203,685,477.5808", nullptr}, {"999,999,999,999,999.9999", nullptr},
        {"0", "0"}, {"12,345,678", "12345678"},
        {"1e3", nullptr}, {"1e309", nullptr}, {"NaN", nullptr}, {"inf", nullptr}, {"$5", nullptr},
        {"(5)", nullptr}, {"5-", nullptr}, {"1 000", nullptr}, {"1,2,3", nullptr}, {"12,34", nullptr},
        {"1234,567", nullptr}, {",123", nullptr}, {"12abc", nullptr}, {"", nullptr}, {".", nullptr},
        {"-", nullptr}, {"1.23456", nullptr}, {"9999999999999999", nullptr},
        {"99999999999999999", nullptr}, {"1.2.3", nullptr},
    };
    // Three outcomes per row: a refused case must give no value, an accepted one must match in
    // plain form, and an accepted one that came back empty is reported without dereferencing it.
    for (const auto &c : cases) {
        const auto got = core::typedAmount(QString::fromLatin1(c.text));
        if (!c.amount)
            EXPECT_FALSE(got.has_value()) << c.text;
        else if (got)
            EXPECT_EQ(got->toPlainString(), QString::fromLatin1(c.amount)) << c.text;
        else
            ADD_FAILURE() << c.text << " was not read";
    }
    // Other scripts' digits and a NUL are not amounts.
    EXPECT_FALSE(core::typedAmount(QString::fromUtf8("\u0661\u0662")).has_value());
    // Fullwidth digits are refused just as Arabic-Indic ones are, and a NUL at either end of
    // otherwise valid digits refuses the whole text.
    EXPECT_FALSE(core::typedAmount(QString::fromUtf8("\uff11\uff12")).has_value());
    EXPECT_FALSE(core::typedAmount(QString(QChar(0)) + QStringLiteral("5")).has_value());
    EXPECT_FALSE(core::typedAmount(QStringLiteral("5") + QChar(0)).has_value());
}

TEST(Numbers, VatInsideAVatInclusiveAmountRoundedOnceToTheCentavo)
{
    struct Case { const char *amount, *vat; };
    // The cases fit a VAT of 12/112 of the amount: 112 gives 12, and 7579 gives 812.0357…, which
    // rounds to 812.04. Rounding once matters: 1234.565 gives 132.2748… and so 132.27, whereas
    // rounding the amount first to 1234.57 would give 132.275… and so 132.28.
    const Case cases[] = {
        {"7579", "812.04"}, {"112", "12"}, {"100", "10.71"}, {"0", "0"},
        // 107.205 and 0.045 exactly: the even centavo.
        {"1000.58", "107.2"}, {"0.42", "0.04"}, {"1000.30", "107.18"},
        // A sub-centavo amount: still one rounding of its VAT.
        {"1234.565", "132.27"}, {"1.165", "0.12"},
        {"999999999.99", "107142857.14"}, {"-7579", "-812.04"},
    };
    for (const Case &c : cases) {
        // value() throws if a case string fails to parse, so a mistyped case fails loudly rather
        // than testing a default amount.
        const Money amount = Money::parse(QString::fromLatin1(c.amount)).value();
        EXPECT_EQ(core::vatOf(amount).toPlainString(), QString::fromLatin1(c.vat)) << c.amount;
    }
}

TEST(Numbers, PlainNumberText)
{
    EXPECT_EQ(core::plainNumber(0.0), QStringLiteral("0"));
    EXPECT_EQ(core::plainNumber(-2.50), QStringLiteral("-2.5"));
    // 0.1 + 0.2 is not exactly 0.3 as a double, so "0.3" shows the value is cut to 15 significant
    // digits before it is written.
    EXPECT_EQ(core::plainNumber(0.1 + 0.2), QStringLiteral("0.3"));
    // Small values are written out in full with no exponent.
    EXPECT_EQ(core::plainNumber(1e-7), QStringLiteral("0.0000001"));
    // Only 15 significant digits survive; the rest of the integer part is written as zeros.
    EXPECT_EQ(core::plainNumber(123456789012345678.0), QStringLiteral("123456789012346000"));
}

TEST(Numbers, FormatPatterns)
{
    struct Case { const char *value; const char *pattern; const char *text; };
    // A "#" drops a digit that a "0" would keep, so zero under "###,###.00" is just ".00". Halves
    // round away from zero in both signs (2.345 to 2.35, -2.345 to -2.35). A value that rounds to
    // zero loses its sign. Sections after ";" give the negative and then the zero form.
    const Case cases[] = {
        {"1234.5", "#,##0.00", "1,234.50"},   {"0", "#,##0.00", "0.00"},      {"-1234.567", "#,##0.00", "-1,234.57"},
        {"0", "###,###.00", ".00"},           {"1234.5", "###,###.00", "1,234.50"},
        {"1234.5", "#######0.00", "1234.50"}, {"2.345", "0.00", "2.35"},      {"-2.345", "0.00", "-2.35"},
        {"2.5", "0", "3"},                    {"-0.001", "0.00", "0.00"},     {"1500", "P #,##0.00", "P 1,500.00"},
        {"-5", "#,##0.00;(#,##0.00)", "(5.00)"}, {"0", "#,##0.00;(#,##0.00);\"-\"", "-"},
    };
    for (const Case &c : cases) {
        const Money m = *Money::parse(QString::fromLatin1(c.value));
        EXPECT_EQ(core::formatNumber(m, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text)) << c.value << " " << c.pattern;
    }
    // A double is reduced to 15 digits first, so 1.005 rounds as typed.
    EXPECT_EQ(core::formatNumber(1.005, QStringLiteral("0.00")), QStringLiteral("1.01"));
    EXPECT_EQ(core::formatNumber(2.675, QStringLiteral("#,##0.00")), QStringLiteral("2.68"));
}

TEST(Numbers, DatePatternsAndGeneralDate)
{
    // Day 5 and month 1 differ, so a swapped month and day would show, and hour 14 shows whether
    // 12-hour or 24-hour output was used.
    const QDateTime dt(QDate(2008, 1, 5), QTime(14, 7, 9));
    struct Case { const char *pattern; const char *text; };
    // Pattern letters are case-insensitive, "mm" means month in a date but minutes after an hour,
    // "Nn" is minutes, and "hh" gives 02 with AM/PM but 14 without it.
    const Case cases[] = {
        {"MM/dd/yyyy", "01/05/2008"}, {"mm/dd/yyyy", "01/05/2008"}, {"MM/DD/YYYY", "01/05/2008"},
        {"hh:mm AM/PM", "02:07 PM"},  {"Hh:Nn AM/PM", "02:07 PM"},  {"yyyy/mm/dd", "2008/01/05"},
        {"MMMM dd, yyyy", "January 05, 2008"}, {"hh:mm:ss", "14:07:09"}, {"mmm d", "Jan 5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(core::formatDate(dt, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text)) << c.pattern;
    // The general form drops the time only at exact midnight; half past midnight still prints as
    // 12:30:00 AM.
    EXPECT_EQ(core::generalDate(dt), QStringLiteral("1/5/2008 2:07:09 PM"));
    EXPECT_EQ(core::generalDate(QDateTime(QDate(2008, 1, 5), QTime(0, 0))), QStringLiteral("1/5/2008"));
    EXPECT_EQ(core::generalDate(QDateTime(QDate(2008, 1, 5), QTime(0, 30))), QStringLiteral("1/5/2008 12:30:00 AM"));
}

TEST(Numbers, ParseDate)
{
    struct Case { const char *text; QDateTime expected; };
    const Case cases[] = {
        {"01/05/2008", QDateTime(QDate(2008, 1, 5), QTime(0, 0))},
        {"1/5/2008 2:07:09 PM", QDateTime(QDate(2008, 1, 5), QTime(14, 7, 9))},
        {"12/31/2026 23:59:59.99", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 990))},
        {"1/5/2008 12:30 AM", QDateTime(QDate(2008, 1, 5), QTime(0, 30))},
        {"2026-03-04 08:00:00", QDateTime(QDate(2026, 3, 4), QTime(8, 0))},
        {"January 5, 2008", QDateTime(QDate(2008, 1, 5), QTime(0, 0))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(core::parseDate(QString::fromLatin1(c.text)).value_or(QDateTime()), c.expected) << c.text;
    // Refused: month 13, a February 30, hour 25, and a 24-hour hour with PM.
    for (const char *bad : {"", "13/01/2008", "2/30/2008", "abc", "1/5/2008 25:00", "1/5/2008 13:00 PM"})
        EXPECT_FALSE(core::parseDate(QString::fromLatin1(bad)).has_value()) << bad;

    // As a statement's value: the text as written, the date typed for the server.
    for (const Case &c : cases) {
        // A parsed date keeps its text as written in the rendered statement while its bound value
        // is the typed QDateTime.
        const db::SqlValue v = core::dateValue(QString::fromLatin1(c.text));
        EXPECT_EQ(v.render(), QStringLiteral("'%1'").arg(QLatin1String(c.text)));
        EXPECT_EQ(v.toVariant(), QVariant(c.expected)) << c.text;
    }
    // Text that does not parse as a date is passed on as a plain string value.
    EXPECT_EQ(core::dateValue(QStringLiteral("13/01/2008")).toVariant(), QVariant(QStringLiteral("13/01/2008")));
}
