/*
 * Turns report values into cell text by pattern, and turns a pattern into a spreadsheet's number
 * format. formatValue picks the path: an empty pattern gives a default for each value type; a
 * pattern with d, M, y, h, H, m or s and no '#' or '0' formats a date through the C locale; a
 * pattern with '#' or '0' is split by parseSection into sections that formatNumber fills from the
 * digits absoluteDigits gives. A pattern with neither is shown as itself.
 */
#include "ValueFormat.h"

#include "platform/db/Money.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlValue.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace reportengine {

namespace {

// One section of a number pattern: the literal text around the placeholders, the fewest whole
// digits ('0's before the point), the fewest and most decimals ('0's, then '0's plus '#'s after
// it), and whether a ',' asks for thousands groups.
struct NumberSection {
    QString prefix, suffix;
    int minInt = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
};

// Splits at the first and last '#' or '0'. "$#,##0.00 CR" gives prefix "$", suffix " CR",
// grouping, minInt 1 and exactly two decimals; "0.0##" gives one to three decimals. A section with
// no placeholder keeps all of its text as prefix, with one whole digit and no decimals.
NumberSection parseSection(const QString &s)
{
    NumberSection n;
    int first = -1, last = -1;
    for (int i = 0; i < s.size(); ++i)
        if (s[i] == QLatin1Char('#') || s[i] == QLatin1Char('0')) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0) {
        n.prefix = s;
        return n;
    }
    // The number part may also take a ',' or '.' inside.
    n.prefix = s.left(first);
    n.suffix = s.mid(last + 1);
    const QString pattern = s.mid(first, last - first + 1);
    const int point = int(pattern.indexOf(QLatin1Char('.')));
    const QString whole = point < 0 ? pattern : pattern.left(point);
    const QString frac = point < 0 ? QString() : pattern.mid(point + 1);
    n.grouping = whole.contains(QLatin1Char(','));
    n.minInt = int(whole.count(QLatin1Char('0')));
    n.minDecimals = int(frac.count(QLatin1Char('0')));
    n.maxDecimals = n.minDecimals + int(frac.count(QLatin1Char('#')));
    return n;
}

// Puts a ',' before each run of three digits counted from the right: for "1234567" (n 7) commas go
// before indices 1 and 4, giving "1,234,567".
QString group(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    out.reserve(n + n / 3);
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

// Digits of |value| with maxDecimals places, from money exactly or from a double.
QString absoluteDigits(const QVariant &v, int maxDecimals, bool *negative, bool *isZero)
{
    QString text;
    // Money, and doubles wanted with four places or fewer, go through db::Money, rounded half away
    // from zero to at most four places; a double wanted with more places is printed by
    // QString::number.
    if (v.metaType() == QMetaType::fromType<db::Money>() || maxDecimals <= 4) {
        db::Money m;
        if (v.metaType() == QMetaType::fromType<db::Money>()) {
            m = v.value<db::Money>();
        } else {
            const double d = v.toDouble();
            // A double that is not finite, or is 9e14 or more in size, skips money and is printed
            // as it stands with maxDecimals places; it is never reported as zero.
            if (!std::isfinite(d) || std::fabs(d) >= 9e14) {
                *negative = d < 0;
                text = QString::number(std::fabs(d), 'f', maxDecimals);
                *isZero = false;
                return text;
            }
            m = db::Money::fromDouble(d, db::Rounding::HalfAwayFromZero);
        }
        // isZero lets the caller tell a value that rounds to nothing, such as -0.004 at two
        // places, from a true negative, so no minus sign or negative section is shown for it.
        const db::Money r = m.rounded(std::min(maxDecimals, 4), db::Rounding::HalfAwayFromZero);
        *negative = r.isNegative();
        *isZero = r.isZero();
        text = (r.isNegative() ? -r : r).toString(std::min(maxDecimals, 4), false);
        return text;
    }
    const double d = v.toDouble();
    // Here the zero test reads the printed digits, so a value that prints as all zeros counts as
    // zero.
    text = QString::number(std::fabs(d), 'f', maxDecimals);
    *negative = d < 0;
    *isZero = text.toDouble() == 0;
    return text;
}

// Fills one section of a pattern split at the first ';'. Worked: -1234.5 with
// "#,##0.00;(#,##0.00)" gives digits "1234.50", negative, so the second section is used: "1,234"
// and "50" wrapped as "(1,234.50)". With "#,##0.00" alone it gives "-1,234.50".
QString formatNumber(const QVariant &v, const QString &pattern)
{
    const int semi = int(pattern.indexOf(QLatin1Char(';')));
    const NumberSection pos = parseSection(semi < 0 ? pattern : pattern.left(semi));
    const bool hasNegative = semi >= 0;
    const NumberSection neg = hasNegative ? parseSection(pattern.mid(semi + 1)) : pos;
    // Round with the positive section first to know the sign of what is shown.
    bool negative = false, zero = false;
    QString text = absoluteDigits(v, pos.maxDecimals, &negative, &zero);
    const NumberSection &sec = negative && !zero ? neg : pos;
    // The negative section may want other decimals, so its digits are worked out again.
    if (&sec != &pos)
        text = absoluteDigits(v, sec.maxDecimals, &negative, &zero);
    const int point = int(text.indexOf(QLatin1Char('.')));
    QString whole = point < 0 ? text : text.left(point);
    QString frac = point < 0 ? QString() : text.mid(point + 1);
    // Trailing zeros past the section's fewest decimals go first, then leading zeros: "0.0##"
    // shows 2.5 as "2.5" and 2.125 as "2.125".
    while (frac.size() > sec.minDecimals && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    // With no '0' before the point, a lone zero whole part is dropped when decimals follow: "#.##"
    // shows 0.5 as ".5".
    if (whole == QLatin1String("0") && sec.minInt == 0 && !frac.isEmpty())
        whole.clear();
    while (whole.size() < sec.minInt)
        whole.prepend(QLatin1Char('0'));
    if (sec.grouping)
        whole = group(whole);
    QString out = whole;
    if (!frac.isEmpty())
        out += QLatin1Char('.') + frac;
    out = sec.prefix + out + sec.suffix;
    // A second section shows the sign in its own literal text, so a minus is added only when there
    // is no second section.
    if (negative && !zero && !hasNegative)
        out.prepend(QLatin1Char('-'));
    return out;
}

// Takes a date-time as it is and a date at midnight; a text is read as "MM/dd/yyyy", then in the
// form db::parseStoredDateTime reads. Anything else sets ok to false.
QDateTime toDateTime(const QVariant &v, bool *ok)
{
    *ok = true;
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        QDate d = QDate::fromString(s, QStringLiteral("MM/dd/yyyy"));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
        const QDateTime dt = db::parseStoredDateTime(s);
        if (dt.isValid())
            return dt;
    }
    *ok = false;
    return {};
}

// Passes numbers and money through unchanged. A text counts only when db::Money::parse accepts it,
// and it then becomes money, so it is formatted exactly.
bool toNumber(const QVariant &v, QVariant *out)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float:
        *out = v;
        return true;
    default:
        break;
    }
    if (v.metaType() == QMetaType::fromType<db::Money>()) {
        *out = v;
        return true;
    }
    if (v.metaType().id() == QMetaType::QString) {
        if (auto m = db::Money::parse(v.toString())) {
            *out = QVariant::fromValue(*m);
            return true;
        }
    }
    return false;
}

} // namespace

// Any '#' or '0' makes a pattern a number pattern, even one that also holds date letters.
// Otherwise it is a date pattern only when it has one of d M y h H m s, so "AP" alone is not one.
bool isDatePattern(const QString &pattern)
{
    bool date = false;
    for (QChar c : pattern) {
        if (c == QLatin1Char('#') || c == QLatin1Char('0'))
            return false;
        if (QStringLiteral("dMyhHms").contains(c))
            date = true;
    }
    return date;
}

QString formatValue(const QVariant &value, const QString &pattern)
{
    // Null and invalid values print as empty, whatever the pattern.
    if (!value.isValid() || value.isNull())
        return {};
    if (pattern.isEmpty()) {
        if (value.metaType() == QMetaType::fromType<db::Money>())
            return formatNumber(value, QStringLiteral("#,##0.00"));
        switch (value.metaType().id()) {
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("MM/dd/yyyy"));
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            // A date-time at midnight is shown as a date alone.
            if (dt.time() == QTime(0, 0))
                return dt.toString(QStringLiteral("MM/dd/yyyy"));
            // The C locale keeps AM/PM and month names in one form, whatever the system locale.
            return QLocale::c().toString(dt, QStringLiteral("MM/dd/yyyy hh:mm AP"));
        }
        case QMetaType::Double:
        case QMetaType::Float:
            return db::plainNumberText(value.toDouble());
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        default:
            return value.toString();
        }
    }
    if (isDatePattern(pattern)) {
        bool ok = false;
        const QDateTime dt = toDateTime(value, &ok);
        // A value that cannot be read as a date is shown as its own text rather than formatted.
        if (!ok)
            return value.toString();
        return QLocale::c().toString(dt, pattern);
    }
    bool numeric = false;
    for (QChar c : pattern)
        if (c == QLatin1Char('#') || c == QLatin1Char('0'))
            numeric = true;
    if (!numeric)
        return pattern;  // a constant text
    QVariant n;
    // Booleans count as 1 and 0 so a number pattern can show them.
    if (value.metaType().id() == QMetaType::Bool)
        n = value.toBool() ? 1 : 0;
    else if (!toNumber(value, &n))
        return value.toString();
    return formatNumber(n, pattern);
}

// Only date patterns change: M becomes m, H becomes h, and AP or ap becomes AM/PM, so "MM/dd/yyyy
// hh:mm AP" becomes "mm/dd/yyyy hh:mm AM/PM". A number pattern passes through unchanged.
QString spreadsheetFormat(const QString &pattern)
{
    if (!isDatePattern(pattern))
        return pattern;
    QString out;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (pattern.mid(i, 2) == QLatin1String("AP") || pattern.mid(i, 2) == QLatin1String("ap")) {
            out += QLatin1String("AM/PM");
            ++i;
        } else if (c == QLatin1Char('M')) {
            out += QLatin1Char('m');
        } else if (c == QLatin1Char('H')) {
            out += QLatin1Char('h');
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace reportengine
