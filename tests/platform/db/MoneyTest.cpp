/*
 * Checks db::Money, an amount held as a signed 64-bit count of ten-thousandths called units, so
 * 12.5 is 125000. The tests cover parsing text, reading doubles and variants, rounding under each
 * named rule, exact arithmetic and formatting. Failures surface in two ways: parse returns an
 * empty optional, while overflowing arithmetic, rounding under Rounding::Never and unreadable
 * variants throw db::DbError.
 */
#include "platform/db/DbError.h"
#include "platform/db/Money.h"

#include <gtest/gtest.h>

using db::Money;
using db::Rounding;

TEST(Money, ParsesDecimalTextExactly)
{
    struct Case { const char *text; std::int64_t units; };
    // A fifth decimal is rounded half to even. 2.67505 is 26750.5 units, a tie that keeps the even
    // 26750. 2.67515 is 26751.5 units and goes to 26752.
    const Case cases[] = {
        {"0", 0}, {"12.5", 125000}, {" -3 ", -30000}, {"+7.0001", 70001}, {".25", 2500},
        {"1234567890.1234", 12345678901234}, {"2.67505", 26750}, {"2.67515", 26752},  // ties to even
        {"-2.67505", -26750},
        // Long fractions (found by fuzzing: overflowed): digits past the kept ones still break a tie.
        {"8888888888.888444444444444444844444444444444", 88888888888884}, {"0.00005000000000000000000000001", 1},
        {"0.000050000000000000000000000000", 0},
    };
    for (const Case &c : cases) {
        auto m = Money::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(m.has_value()) << c.text;
        EXPECT_EQ(m->units(), c.units) << c.text;
    }
    // Empty, sign-only, grouped, exponent and trailing-garbage text each yield no value rather
    // than zero.
    for (const char *bad : {"", " ", "-", "1,000", "1e3", "abc", "1.2.3", "12a"})
        EXPECT_FALSE(Money::parse(QString::fromLatin1(bad)).has_value()) << bad;
    // Under Rounding::Never, text that would need a fifth decimal is refused instead of rounded.
    EXPECT_FALSE(Money::parse(QStringLiteral("1.00001"), Rounding::Never).has_value());
}

TEST(Money, RoundingRulesAreExplicit)
{
    // At two places 2.125 sits exactly halfway, so the modes part: half-even keeps 2.12, half-away
    // gives 2.13 (and -2.13 for the negative), and toward-zero truncates to 2.12.
    const Money m = *Money::parse(QStringLiteral("2.125"));
    EXPECT_EQ(m.rounded(2, Rounding::HalfEven).toString(2), QStringLiteral("2.12"));
    EXPECT_EQ(m.rounded(2, Rounding::HalfAwayFromZero).toString(2), QStringLiteral("2.13"));
    EXPECT_EQ((-m).rounded(2, Rounding::HalfAwayFromZero).toString(2), QStringLiteral("-2.13"));
    EXPECT_EQ(m.rounded(2, Rounding::TowardZero).toString(2), QStringLiteral("2.12"));
    EXPECT_THROW(m.rounded(2, Rounding::Never), db::DbError);
    // A double is read as the decimal it prints as, so 2.675 is not 2.67499999...
    EXPECT_EQ(Money::fromDouble(2.675).rounded(2, Rounding::HalfAwayFromZero).toString(2), QStringLiteral("2.68"));
    // The double sum is not exactly 0.3, yet it still lands on 3000 units.
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2).units(), 3000);
    // Any amount read back as a double is its own units again, to the last ten-thousandth.
    std::uint64_t seed = 12345;
    for (int i = 0; i < 100000; ++i) {
        // A 64-bit linear congruential step; unsigned overflow wraps modulo 2^64, so the sequence
        // is repeatable.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps 50 bits and the modulus holds magnitudes below 10^15 units, at most
        // fifteen significant digits, which a double carries through a decimal round trip. Odd
        // iterations are negated.
        const std::int64_t units = std::int64_t(seed >> 14) % 999999999999999LL * (i % 2 ? -1 : 1);
        ASSERT_EQ(Money::fromDouble(double(units) / Money::Scale).units(), units);
    }
    // Negative zero reads as plain zero units.
    EXPECT_EQ(Money::fromDouble(-0.0).units(), 0);
}

TEST(Money, ArithmeticStaysExact)
{
    Money total;
    for (int i = 0; i < 1000; ++i)
        total += *Money::parse(QStringLiteral("0.1"));
    // Each 0.1 is 1000 units, so a thousand additions give exactly 1,000,000 units with no binary
    // drift.
    EXPECT_EQ(total, Money::fromInt(100));
    const Money price = *Money::parse(QStringLiteral("1500.50"));
    // 1500.50 × 0.12 is exactly 180.06. A third of 1500.50 is 500.1666…, which rounds to 500.1667
    // at the fourth place.
    EXPECT_EQ(price.multiplied(0.12, Rounding::HalfAwayFromZero).toPlainString(), QStringLiteral("180.06"));
    EXPECT_EQ(price.multiplied(1.0 / 3.0, Rounding::HalfEven).toPlainString(), QStringLiteral("500.1667"));
    EXPECT_EQ(Money::fromInt(10).divided(3, Rounding::HalfEven).toPlainString(), QStringLiteral("3.3333"));
    // Adding 10000 units to INT64_MAX - 1 leaves the 64-bit range, so it throws instead of
    // wrapping.
    EXPECT_THROW(Money::fromUnits(INT64_MAX - 1) + Money::fromInt(1), db::DbError);
    // The range is the server's: its minimum is one ten-thousandth further out than its maximum.
    const Money bottom = *Money::parse(QStringLiteral("-922337203685477.5808"));
    // INT64_MIN units is -9223372036854775808, which reads as -922337203685477.5808.
    EXPECT_EQ(bottom.units(), INT64_MIN);
    EXPECT_EQ(bottom.toString(4, true), QStringLiteral("-922,337,203,685,477.5808"));
    EXPECT_THROW(bottom - Money::fromUnits(1), db::DbError);
    EXPECT_FALSE(Money::parse(QStringLiteral("-922337203685477.5809")).has_value());
    // The positive counterpart would need INT64_MAX + 1 units, one beyond the largest amount.
    EXPECT_FALSE(Money::parse(QStringLiteral("922337203685477.5808")).has_value());
    EXPECT_THROW(Money::fromInt(1).divided(0, Rounding::HalfEven), db::DbError);
}

TEST(Money, Text)
{
    const Money m = *Money::parse(QStringLiteral("-1234567.8"));
    EXPECT_EQ(m.toString(2, true), QStringLiteral("-1,234,567.80"));
    // At zero places the .8 carries into the ones digit, giving -1234568, and grouping is turned
    // off.
    EXPECT_EQ(m.toString(0, false), QStringLiteral("-1234568"));
    // toPlainString drops trailing zeros and separators, and zero prints as 0 with no decimal
    // point.
    EXPECT_EQ(m.toPlainString(), QStringLiteral("-1234567.8"));
    EXPECT_EQ(Money().toPlainString(), QStringLiteral("0"));
    EXPECT_EQ(Money::fromUnits(1).toPlainString(), QStringLiteral("0.0001"));
    // A null variant reads as zero, while unparseable text throws rather than yielding an empty
    // amount.
    EXPECT_EQ(Money::fromVariant(QVariant()).units(), 0);
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("15.25"))).units(), 152500);
    EXPECT_THROW(Money::fromVariant(QVariant(QStringLiteral("abc"))), db::DbError);
}
