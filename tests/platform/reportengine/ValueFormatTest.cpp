/*
 * Checks that formatValue renders money, numbers, strings, dates and empty values through display
 * patterns, and that spreadsheetFormat translates those patterns for spreadsheet cells. The first
 * test runs a table of cases through one loop; the second checks three translations directly.
 */
#include "platform/db/Money.h"
#include "platform/reportengine/ValueFormat.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

using db::Money;
using reportengine::formatValue;

// Money counts units of which 10000 make one: 5000 units under "0.00" gives "0.50", and -50 units
// (-0.005) goes to "-0.01" while -49 rounds to zero and drops its sign.
TEST(ValueFormat, PatternsGiveWhatTheClerkExpects)
{
    // One row: the value, the pattern (empty for the type's default) and the exact text expected.
    struct Case {
        QVariant value;
        const char *pattern;
        const char *expected;
    };
    // Text that does not read as a number, such as "n/a", comes back unchanged, and an empty
    // QVariant gives an empty string whatever the pattern.
    const Case cases[] = {
        {QVariant::fromValue(Money::fromUnits(12345678905)), "#,##0.00", "1,234,567.89"},  // .8905 rounds half up
        {QVariant::fromValue(Money::fromUnits(-50)), "#,##0.00", "-0.01"},
        {QVariant::fromValue(Money::fromUnits(-49)), "#,##0.00", "0.00"},                  // no "-0.00"
        {QVariant::fromValue(Money::fromUnits(-12345000)), "#,##0.00;(#,##0.00)", "(1,234.50)"},
        {QVariant::fromValue(Money::fromUnits(5000)), "0.00", "0.50"},
        {QVariant::fromValue(Money::fromUnits(5000)), "#,##0", "1"},
        {QVariant::fromValue(Money::fromUnits(15000)), "0.0##", "1.5"},
        {QVariant::fromValue(Money::fromUnits(10000000)), "P #,##0.00", "P 1,000.00"},
        {QVariant(2.675), "0.00", "2.68"},       // the decimal written, not the binary below it
        {QVariant(qlonglong(1234567)), "#,##0", "1,234,567"},
        {QVariant(0.5), "#.00", ".50"},
        {QVariant(QStringLiteral("1250.5")), "#,##0.00", "1,250.50"},
        {QVariant(QStringLiteral("n/a")), "#,##0.00", "n/a"},
        {QVariant(QDate(2026, 3, 5)), "MM/dd/yyyy", "03/05/2026"},
        {QVariant(QDateTime(QDate(2026, 3, 5), QTime(14, 7))), "MMMM d, yyyy hh:mm AP", "March 5, 2026 02:07 PM"},
        {QVariant(QStringLiteral("2026-03-05 08:00:00")), "M/d/yy", "3/5/26"},
        {QVariant(), "#,##0.00", ""},
        // Defaults without a pattern.
        {QVariant::fromValue(Money::fromUnits(12345000)), "", "1,234.50"},
        {QVariant(QDateTime(QDate(2026, 3, 5), QTime(0, 0))), "", "03/05/2026"},
        {QVariant(12.5), "", "12.5"},
        {QVariant(true), "", "True"},
    };
    // The failure message names the pattern and the value so the failing row can be found.
    for (const Case &c : cases)
        EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.pattern)).toStdString(), std::string(c.expected))
            << c.pattern << " on " << c.value.toString().toStdString();
}

// Qt's month "MM" becomes lowercase "mm" and "AP" becomes "AM/PM"; a numeric pattern passes
// through as written.
TEST(ValueFormat, SpreadsheetFormatsFollowThePattern)
{
    EXPECT_EQ(reportengine::spreadsheetFormat(QStringLiteral("MM/dd/yyyy")), QStringLiteral("mm/dd/yyyy"));
    EXPECT_EQ(reportengine::spreadsheetFormat(QStringLiteral("hh:mm AP")), QStringLiteral("hh:mm AM/PM"));
    EXPECT_EQ(reportengine::spreadsheetFormat(QStringLiteral("#,##0.00")), QStringLiteral("#,##0.00"));
}
