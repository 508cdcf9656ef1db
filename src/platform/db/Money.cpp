/*
 * Keeps an amount as a signed 64-bit count of ten-thousandths and does its arithmetic exactly.
 * Each sum, product or conversion is widened to __int128 and narrowed back through checked, which
 * throws DbError when the result leaves the int64 range. Each inexact quotient goes through
 * roundRatio under the caller's Rounding. Text, doubles and variants all reach the same decimal
 * parser. Conversions to and from Qt's variant types are registered once, when the program loads.
 */
#include "Money.h"
#include "MoneyConversions.h"

#include "DbError.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <limits>

namespace db {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();  // -922,337,203,685,477.5808, as the server's money

// Every result is narrowed here, so an out-of-range amount becomes a thrown DbError rather than a
// wrapped integer.
std::int64_t checked(__int128 v)
{
    if (v > kMax || v < kMin)
        throw DbError(QStringLiteral("Arithmetic overflow error converting expression to data type money."));
    return std::int64_t(v);
}

// Callers raise 10 only to powers of 40 or less, so the __int128 result never overflows.
__int128 pow10(int n)
{
    __int128 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

} // namespace

std::int64_t roundRatio(__int128 num, __int128 den, Rounding rounding)
{
    if (den == 0)
        throw DbError(QStringLiteral("Divide by zero error encountered."));
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // A negative denominator has already been flipped above, so q truncates toward zero and r
    // carries num's sign. For example, -25/10 gives q=-2 and r=-5, so twice=10 equals den.
    // HalfEven keeps -2 because it is even, while HalfAwayFromZero moves it to -3.
    __int128 q = num / den;
    __int128 r = num % den;  // same sign as num
    if (r == 0)
        return checked(q);
    const bool negative = num < 0;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    bool away = false;
    switch (rounding) {
    case Rounding::Never:
        throw DbError(QStringLiteral("The amount has more than four decimal places."));
    case Rounding::TowardZero:
        away = false;
        break;
    case Rounding::HalfAwayFromZero:
        away = twice >= den;
        break;
    case Rounding::HalfEven:
        away = twice > den || (twice == den && (q % 2) != 0);
        break;
    }
    if (away)
        q += negative ? -1 : 1;
    return checked(q);
}

Money Money::fromInt(std::int64_t whole)
{
    return fromUnits(checked(__int128(whole) * Scale));
}

Money Money::fromDouble(double value, Rounding rounding)
{
    if (!std::isfinite(value))
        throw DbError(QStringLiteral("Arithmetic overflow error converting expression to data type money."));
    // Here the value is split exactly into mantissa*2^exponent with a 53-bit mantissa. A
    // non-negative exponent means a value of at least 2^53, which is already past the range. In
    // that case pow10(40) pushes checked to throw rather than shifting further.
    if (std::fabs(value) >= 1.0e11) {
        // Fifteen digits would drop decimals a double of this size still carries: its exact value.
        // The double nearest to either end of the range stands for that end.
        static const double top = double(kMax) / double(Scale);
        if (value == top || value == -top)
            return fromUnits(value > 0 ? kMax : -kMax);
        int exponent = 0;
        const double fraction = std::frexp(value, &exponent);
        const __int128 mantissa = __int128(std::ldexp(fraction, 53));
        exponent -= 53;
        if (exponent >= 0)
            return fromUnits(checked(exponent > 20 ? pow10(40) : (mantissa * Scale) << exponent));
        return fromUnits(roundRatio(mantissa * Scale, __int128(1) << -exponent, rounding));
    }
    // A double that is the nearest one to a whole number of units (any amount read back as a
    // double) is that number: its fifteen digits below would give the same, with no decimal to round.
    const double scaled = std::round(value * Scale);
    if (scaled / Scale == value)
        return fromUnits(std::int64_t(scaled));
    // Reduce to 15 significant digits first, so 2.675 is read as the decimal it was typed as.
    char buf[64];
    // The double for 2.675 is 2.67499999…; printed to 15 significant digits it becomes "2.675",
    // which parses to 26750 units exactly.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    QString text = QString::fromLatin1(buf);
    if (text.contains(QLatin1Char('e')) || text.contains(QLatin1Char('E'))) {
        // Outside the plain range: tiny values round to zero, huge ones overflow.
        if (std::fabs(value) < 1.0)
            return Money();
        throw DbError(QStringLiteral("Arithmetic overflow error converting expression to data type money."));
    }
    auto m = parse(text, rounding);
    if (!m)
        throw DbError(QStringLiteral("Arithmetic overflow error converting expression to data type money."));
    return *m;
}

// Returns nullopt on an empty or non-decimal string, or on overflow. A lone "." or "-" fails
// because it has no digits, and only ASCII digits are accepted. For example, "1.23456" under
// HalfAwayFromZero gives num=123456 and fracDigits=5. roundRatio then divides by 10: 12345
// remainder 6, which rounds up to 12346 units.
std::optional<Money> Money::parse(const QString &input, Rounding rounding)
{
    const QString text = input.trimmed();
    int i = 0;
    const int n = int(text.size());
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    __int128 whole = 0;
    __int128 frac = 0;
    int fracDigits = 0;
    int digits = 0;
    bool point = false;
    bool sticky = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        ++digits;
        const int d = c.unicode() - '0';
        if (!point) {
            whole = whole * 10 + d;
            if (whole > kMax)
                return std::nullopt;
        } else if (fracDigits < 19) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (d != 0) {
            sticky = true;  // digits past the 19th count only as "more than the digits kept"
        }
    }
    // An appended 1 marks the dropped tail as nonzero. An exact half followed by further digits is
    // then rounded as above half, not as a tie.
    if (sticky) {
        frac = frac * 10 + 1;
        ++fracDigits;
    }
    if (digits == 0)
        return std::nullopt;
    __int128 num = whole * pow10(fracDigits) + frac;
    if (negative)
        num = -num;
    try {
        const std::int64_t units = fracDigits <= 4 ? checked(num * pow10(4 - fracDigits))
                                                   : roundRatio(num, pow10(fracDigits - 4), rounding);
        return fromUnits(units);
    } catch (const DbError &) {
        return std::nullopt;
    }
}

Money Money::fromVariant(const QVariant &value, Rounding rounding)
{
    // A missing or null value counts as zero. Whole numbers and booleans convert exactly, while
    // doubles use fromDouble. Anything else is read as text, and text that does not parse throws.
    if (!value.isValid() || value.isNull())
        return Money();
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromInt(value.toLongLong());
    case QMetaType::Bool:
        return fromInt(value.toBool() ? 1 : 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble(), rounding);
    default:
        break;
    }
    if (auto m = parse(value.toString(), rounding))
        return *m;
    throw DbError(QStringLiteral("Cannot convert a char value to money. The char value has incorrect syntax."));
}

// Drops trailing fraction zeros and a bare point, so "12.5000" becomes "12.5". A "-0" becomes "0".
QString trimmedDecimal(QString s)
{
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString Money::toPlainString() const { return trimmedDecimal(toString(4, false)); }

// The amount is first rounded half away from zero to the shown decimals, so the truncating
// divisions below only strip zeros. For example, -12345678 units at 2 decimals become 12345700 in
// absolute terms. That yields whole 1234 and frac 5700, then 57, for "-1,234.57" with grouping.
// The unsigned negation also handles kMin.
QString Money::toString(int decimals, bool grouping) const
{
    decimals = std::clamp(decimals, 0, 4);
    const std::int64_t r = rounded(decimals, Rounding::HalfAwayFromZero).units();
    const bool negative = r < 0;
    const unsigned long long absUnits = negative ? 0ULL - (unsigned long long)r : (unsigned long long)r;
    const unsigned long long whole = absUnits / Scale;
    unsigned long long frac = absUnits % Scale;
    for (int k = decimals; k < 4; ++k)
        frac /= 10;
    QString w = QString::number(whole);
    if (grouping) {
        for (int pos = int(w.size()) - 3; pos > 0; pos -= 3)
            w.insert(pos, QLatin1Char(','));
    }
    QString out = negative ? QStringLiteral("-") + w : w;
    if (decimals > 0)
        out += QLatin1Char('.') + QStringLiteral("%1").arg(frac, decimals, 10, QLatin1Char('0'));
    return out;
}

Money Money::rounded(int decimals, Rounding rounding) const
{
    decimals = std::clamp(decimals, 0, 4);
    // For example, at 2 decimals the step is 100. 26750 units give 267.5 steps, which
    // HalfAwayFromZero makes 268, and so 26800 units.
    const __int128 step = pow10(4 - decimals);
    return fromUnits(checked(__int128(roundRatio(m_units, step, rounding)) * step));
}

Money Money::operator+(Money o) const { return fromUnits(checked(__int128(m_units) + o.m_units)); }
Money Money::operator-(Money o) const { return fromUnits(checked(__int128(m_units) - o.m_units)); }
Money Money::operator*(std::int64_t factor) const { return fromUnits(checked(__int128(m_units) * factor)); }

Money Money::multiplied(double factor, Rounding rounding) const
{
    // The factor is taken as the decimal it prints as (15 significant digits), then applied exactly.
    if (!std::isfinite(factor))
        throw DbError(QStringLiteral("Arithmetic overflow error converting expression to data type money."));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", factor);
    const char *p = buf;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    // The printed digits become an integer over a power of ten, with any exponent moving the
    // point. "0.075" gives 75/1000, "1e-05" gives 1/100000, and "1.5e+20" gives 15 times 10^19.
    __int128 num = 0;
    int decimals = 0;
    bool point = false;
    int exponent = 0;
    for (; *p; ++p) {
        if (*p == '.') {
            point = true;
        } else if (*p == 'e' || *p == 'E') {
            exponent = std::atoi(p + 1);
            break;
        } else {
            num = num * 10 + (*p - '0');
            if (point)
                ++decimals;
        }
    }
    decimals -= exponent;
    __int128 den = 1;
    if (decimals >= 0) {
        // A factor this small leaves no unit in any int64 amount, so the result is zero.
        if (decimals > 30)
            return Money();
        den = pow10(decimals);
    } else {
        num *= pow10(-decimals);
    }
    if (negative)
        num = -num;
    return fromUnits(roundRatio(__int128(m_units) * num, den, rounding));
}

Money Money::multiplied(Money factor, Rounding rounding) const
{
    // Both operands are in units, so their product is divided by Scale once to stay in units.
    return fromUnits(roundRatio(__int128(m_units) * factor.m_units, Scale, rounding));
}

Money Money::divided(std::int64_t divisor, Rounding rounding) const
{
    // A divisor of zero throws divide-by-zero from roundRatio. A negative divisor flips both signs
    // there.
    return fromUnits(roundRatio(m_units, divisor, rounding));
}

void registerMoneyConversions()
{
    // The static initializer runs the registration once, however often this is called. Text may
    // carry thousands commas, and text that does not parse converts to zero rather than failing.
    static const bool done = [] {
        QMetaType::registerConverter<double, Money>([](double d) { return Money::fromDouble(d); });
        QMetaType::registerConverter<int, Money>([](int i) { return Money::fromInt(i); });
        QMetaType::registerConverter<QString, Money>(
            [](const QString &s) { return Money::parse(QString(s).remove(QLatin1Char(',')).trimmed()).value_or(Money()); });
        QMetaType::registerConverter<Money, double>([](Money m) { return m.toDouble(); });
        return true;
    }();
    (void)done;
}

namespace {
// Every program and test that links the money type sees the same conversions.
[[maybe_unused]] const bool kConversionsRegistered = (registerMoneyConversions(), true);
} // namespace

} // namespace db
