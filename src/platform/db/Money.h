#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace db {

// How a value with more than four decimals is brought to four.
enum class Rounding {
    HalfEven,          // the currency conversion's rule (banker's)
    HalfAwayFromZero,  // format patterns
    TowardZero,
    Never              // throws when rounding would be needed
};

// Fixed-point amount with four decimals, as the server's money type.
// Stored as a count of ten-thousandths; double never carries money.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { Money m; m.m_units = units; return m; }
    static Money fromInt(std::int64_t whole);
    static Money fromDouble(double value, Rounding rounding = Rounding::HalfEven);
    // Exact decimal text: optional blanks, sign, digits, one point. Empty optional when not such text
    // or when more than four decimals would need rounding under Rounding::Never.
    static std::optional<Money> parse(const QString &text, Rounding rounding = Rounding::HalfEven);
    // Converts what the database hands back (integer, double, text, Money) to money; null gives zero.
    static Money fromVariant(const QVariant &value, Rounding rounding = Rounding::HalfEven);

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / double(Scale); }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }

    // Plain text: no grouping, trailing zeros dropped, "0" for zero ("12.5", "-3", "0.0001").
    QString toPlainString() const;
    // Fixed decimals (0..4), rounded half away from zero, optional thousands grouping.
    QString toString(int decimals = 2, bool grouping = false) const;

    Money rounded(int decimals, Rounding rounding) const;

    Money operator-() const { return fromUnits(-m_units); }
    Money operator+(Money o) const;
    Money operator-(Money o) const;
    Money &operator+=(Money o) { *this = *this + o; return *this; }
    Money &operator-=(Money o) { *this = *this - o; return *this; }
    Money operator*(std::int64_t factor) const;
    // Multiplies by a rate or a quantity and rounds the result to four decimals.
    Money multiplied(double factor, Rounding rounding) const;
    Money multiplied(Money factor, Rounding rounding) const;
    Money divided(std::int64_t divisor, Rounding rounding) const;

    friend constexpr bool operator==(Money a, Money b) { return a.m_units == b.m_units; }
    friend constexpr auto operator<=>(Money a, Money b) { return a.m_units <=> b.m_units; }

private:
    std::int64_t m_units = 0;
};

// Decimal text without trailing zeros after the point ("12.50" -> "12.5", "3.000" -> "3", "-0" -> "0").
QString trimmedDecimal(QString text);

// Rounds units * num / den to an integer under the given rule (exact, 128-bit).
std::int64_t roundRatio(__int128 num, __int128 den, Rounding rounding);

} // namespace db

Q_DECLARE_METATYPE(db::Money)
