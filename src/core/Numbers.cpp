/*
 * Reads and writes numbers and dates as text, in the conventions of the billing screens and
 * reports. On input, free text is reduced to plain decimal, clerk-typed quantities and amounts are
 * checked against strict shapes, a leading number is read the classic way, and ISO and US
 * month-first dates are parsed. On output, number patterns of up to three ';' sections (positive,
 * negative, zero) are split, parsed into a NumberSection and applied to exact decimal text; date
 * patterns expand their tokens, and generalDate chooses among three patterns. Doubles are first
 * cut to 15 significant digits and go through Money when small enough.
 */
#include "Numbers.h"

#include "platform/db/SqlValue.h"
#include "platform/db/Vat.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <cstdio>

namespace core {

using db::Money;
using db::Rounding;

namespace {

// Only space and tab count as blanks here; line breaks do not.
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Moves the decimal point of digits "12345" with `pointAt` integer digits by `shift` places.
QString placeDecimal(QString digits, int pointAt)
{
    // For digits "12345": pointAt 3 gives "123.45", pointAt -1 gives "0.012345", and pointAt 7
    // gives "1234500".
    if (pointAt <= 0) {
        digits = QString(-pointAt, QLatin1Char('0')) + digits;
        pointAt = 0;
    }
    if (pointAt >= digits.size())
        digits += QString(pointAt - digits.size(), QLatin1Char('0'));
    QString whole = digits.left(pointAt);
    QString frac = digits.mid(pointAt);
    // Leading zeros are dropped but a lone "0" stays, and trailing fraction zeros go: "00120" with
    // pointAt 3 gives "1.2".
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    return frac.isEmpty() ? whole : whole + QLatin1Char('.') + frac;
}

// English names for formatDate, indexed from January and from Monday, which matches
// QDate::dayOfWeek starting at 1 for Monday.
const char *const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char *const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

} // namespace

// Returns the plain decimal text of a number, or nullopt. Blanks at either end are ignored; one
// sign, integer digits with commas, an optional fraction and an optional exponent are read. "
// -1,234.50e2 " gives "-123450".
std::optional<QString> numericText(const QString &input)
{
    int i = 0;
    const int n = int(input.size());
    while (i < n && isBlank(input[i]))
        ++i;
    int end = n;
    while (end > i && isBlank(input[end - 1]))
        --end;
    if (i >= end)
        return std::nullopt;
    bool negative = false;
    if (input[i] == QLatin1Char('+') || input[i] == QLatin1Char('-')) {
        negative = input[i] == QLatin1Char('-');
        ++i;
    }
    QString digits;
    int intDigits = 0;
    bool sawDigit = false;
    // Integer part: digits with thousands separators between them.
    while (i < end && (isDigit(input[i]) || input[i] == QLatin1Char(','))) {
        if (input[i] == QLatin1Char(',')) {
            // Only a comma before any digit is refused; later commas are accepted anywhere and not
            // checked for group size, so "1,2,3" reads as 123.
            if (!sawDigit)
                return std::nullopt;
        } else {
            digits += input[i];
            ++intDigits;
            sawDigit = true;
        }
        ++i;
    }
    if (i < end && input[i] == QLatin1Char('.')) {
        ++i;
        while (i < end && isDigit(input[i])) {
            digits += input[i];
            sawDigit = true;
            ++i;
        }
    }
    // A digit is needed somewhere: ".", "-" and ".e5" are refused, while ".5" gives "0.5" and "5."
    // gives "5".
    if (!sawDigit)
        return std::nullopt;
    int exponent = 0;
    if (i < end && (input[i] == QLatin1Char('e') || input[i] == QLatin1Char('E'))) {
        ++i;
        bool expNegative = false;
        if (i < end && (input[i] == QLatin1Char('+') || input[i] == QLatin1Char('-'))) {
            expNegative = input[i] == QLatin1Char('-');
            ++i;
        }
        if (i >= end || !isDigit(input[i]))
            return std::nullopt;
        while (i < end && isDigit(input[i])) {
            exponent = exponent * 10 + (input[i].unicode() - '0');
            // The cap bounds how many zeros placeDecimal pads on.
            if (exponent > 400)
                return std::nullopt;
            ++i;
        }
        if (expNegative)
            exponent = -exponent;
    }
    if (i != end)
        return std::nullopt;
    QString plain = placeDecimal(digits, intDigits + exponent);
    // "-0" and "-0.00" both give "0", never a negative zero.
    if (negative && plain != QLatin1String("0"))
        plain.prepend(QLatin1Char('-'));
    return plain;
}

bool IsNumeric(const QString &text) { return numericText(text).has_value(); }

// A whole quantity: an optional sign, then 1 to 12 digits and nothing else, within qint32. "-15"
// gives -15, while "12.0" and "1,000" give nullopt. Twelve digits always fit in toLongLong.
std::optional<int> typedQuantity(const QString &input)
{
    QString text = input.trimmed();
    bool negative = false;
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) {
        negative = text.startsWith(QLatin1Char('-'));
        text.remove(0, 1);
    }
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    for (QChar c : text)
        if (!isDigit(c))
            return std::nullopt;
    const qint64 value = negative ? -text.toLongLong() : text.toLongLong();
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return int(value);
}

// An amount as a clerk types it: an optional sign; integer digits either without commas or in
// comma groups of exactly three after a first group of one to three; then up to four decimals.
// "1,234.5" passes; "12,34" and "1234,567" fail.
std::optional<Money> typedAmount(const QString &input)
{
    const QString text = input.trimmed();
    int i = 0;
    const int n = int(text.size());
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    QString whole;
    int group = 0;         // digits since the last comma
    bool grouped = false;  // a comma was seen
    while (i < n && (isDigit(text[i]) || text[i] == QLatin1Char(','))) {
        if (text[i] == QLatin1Char(',')) {
            // A comma needs digits before it: at most three before the first comma, and exactly
            // three between commas.
            if (whole.isEmpty() || (grouped ? group != 3 : group > 3))
                return std::nullopt;
            grouped = true;
            group = 0;
        } else {
            whole += text[i];
            ++group;
        }
        ++i;
    }
    if (grouped && group != 3)
        return std::nullopt;
    QString fraction;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(text[i]))
            fraction += text[i++];
        if (fraction.size() > 4)
            return std::nullopt;
    }
    if (i != n || (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    // The text has a clerk's shape; money reads its digits, the range included.
    const std::optional<Money> amount =
        Money::parse((negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') + fraction, Rounding::Never);
    // The most a clerk types for one amount (a line's price or amount, a payment, a share): more
    // than a hospital ever bills on one line, and within it the embedded engine stores and reads back
    // every amount to the ten-thousandth.
    constexpr Money ceiling = Money::fromUnits(9'999'999'999'900);  // 999,999,999.99
    // Amounts beyond the ceiling in either direction are refused, as is anything Money::parse
    // rejects.
    if (!amount || *amount > ceiling || *amount < Money::fromUnits(-ceiling.units()))
        return std::nullopt;
    return amount;
}

// Reads the number at the start of the text. Leading blanks and line breaks are skipped, then one
// sign is read, then digits with at most one point; blanks between digits are skipped and anything
// else ends the number. "  1 234.5abc" gives 1234.5, and text with no digits gives 0.
double leadingNumber(const QString &text)
{
    QString s;
    int i = 0;
    const int n = int(text.size());
    while (i < n && (isBlank(text[i]) || text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r')))
        ++i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        s += text[i++];
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isDigit(c))
            s += c;
        else if (c == QLatin1Char('.') && !point) {
            point = true;
            s += c;
        } else if (isBlank(c))
            continue;  // the classic reading skips blanks between digits
        else
            break;
    }
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : 0.0;
}

// Cuts a double to 15 significant digits through text, so 0.1 + 0.2 becomes 0.3; NaN and the
// infinities become 0.
double reduceTo15(double value)
{
    if (!std::isfinite(value))
        return 0.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return std::strtod(buf, nullptr);
}

QString plainNumber(double value) { return db::plainNumberText(value); }
QString plainNumber(Money value) { return value.toPlainString(); }

db::Money discountOf(db::Money amount, double rate, db::Rounding rounding) { return db::discountOf(amount, rate, rounding); }

db::Money vatOf(db::Money inclusive) { return db::vatOf(inclusive); }

namespace {

// One parsed pattern section: literal text before and after the digit run, and the counts its
// placeholders ask for.
struct NumberSection {
    QString prefix;
    QString suffix;
    int intZeros = 0;      // '0' placeholders before the point
    int decimals = 0;      // placeholders after the point
    int minDecimals = 0;   // '0' placeholders after the point
    bool grouping = false;
    bool hasPoint = false;
    bool hasDigits = false;
};

// Splits on ';' outside double quotes; a backslash carries the next character with it, so "\;"
// stays inside its section. Quotes and backslashes are kept for parseSection.
QStringList splitSections(const QString &pattern)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(';') && !quoted) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
        if (c == QLatin1Char('\\') && i + 1 < pattern.size())
            cur += pattern[++i];
    }
    out << cur;
    return out;
}

// Literals before the first placeholder form the prefix, and literals after the digit run form the
// suffix. "#,##0.00" gives grouping, intZeros 1, decimals 2 and minDecimals 2; "0.0#" gives
// decimals 2 and minDecimals 1.
NumberSection parseSection(const QString &s)
{
    NumberSection sec;
    bool afterPoint = false;
    bool inDigits = false;
    bool doneDigits = false;
    QString literal;
    auto flushLiteral = [&] {
        if (literal.isEmpty())
            return;
        if (!sec.hasDigits)
            sec.prefix += literal;
        else
            sec.suffix += literal;
        literal.clear();
    };
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"')) {
            const int close = int(s.indexOf(QLatin1Char('"'), i + 1));
            literal += s.mid(i + 1, close < 0 ? -1 : close - i - 1);
            i = close < 0 ? int(s.size()) : close;
            // A quoted or escaped literal inside the digit run ends it, and placeholders after it
            // are copied as literal text.
            if (inDigits)
                doneDigits = true;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < s.size()) {
            literal += s[++i];
            if (inDigits)
                doneDigits = true;
            continue;
        }
        const bool placeholder = c == QLatin1Char('#') || c == QLatin1Char('0');
        // A comma before any placeholder is literal text; a comma after the point is taken into
        // the digit run but adds nothing.
        if ((placeholder || c == QLatin1Char('.') || (c == QLatin1Char(',') && inDigits)) && !doneDigits) {
            if (!inDigits)
                flushLiteral();
            inDigits = true;
            sec.hasDigits = sec.hasDigits || placeholder;
            if (c == QLatin1Char('.')) {
                afterPoint = true;
                sec.hasPoint = true;
            } else if (c == QLatin1Char(',')) {
                if (!afterPoint)
                    sec.grouping = true;
            } else if (afterPoint) {
                ++sec.decimals;
                if (c == QLatin1Char('0'))
                    sec.minDecimals = sec.decimals;
            } else if (c == QLatin1Char('0')) {
                ++sec.intZeros;
            }
            continue;
        }
        if (inDigits)
            doneDigits = true;
        literal += c;
    }
    // With no placeholder at all, every literal becomes the prefix, and formatSections prints it
    // with at most a sign.
    if (!sec.hasDigits) {
        sec.prefix += literal;
        literal.clear();
    }
    flushLiteral();
    return sec;
}

// Formats a non-negative amount given as plain decimal text.
QString formatMagnitude(const QString &plain, const NumberSection &sec)
{
    // "1234.5" with "#,##0.00" gives "1,234.50". A whole part of "0" is dropped, so "0.5" with
    // "#.##" gives ".5" and with "0.00" gives "0.50".
    QString whole = plain.section(QLatin1Char('.'), 0, 0);
    QString frac = plain.section(QLatin1Char('.'), 1, 1);
    if (whole == QLatin1String("0"))
        whole.clear();
    if (whole.size() < sec.intZeros)
        whole = QString(sec.intZeros - whole.size(), QLatin1Char('0')) + whole;
    if (sec.grouping)
        for (int pos = int(whole.size()) - 3; pos > 0; pos -= 3)
            whole.insert(pos, QLatin1Char(','));
    // Pads or cuts the fraction to the section's decimals; the value was already rounded to that
    // many places, so the cut drops only zeros.
    frac = frac.leftJustified(sec.decimals, QLatin1Char('0'), true);
    while (frac.size() > sec.minDecimals && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    QString out = whole;
    // A point is written only when fraction digits remain or the section requires zeros after it,
    // so 5 with "0." gives "5".
    if (!frac.isEmpty() || (sec.hasPoint && sec.minDecimals > 0))
        out += QLatin1Char('.') + frac;
    return out;
}

// A non-empty second section formats negatives with no minus of its own, and a non-empty third
// formats zero; otherwise the first section is used, with a minus added for negatives. The minus
// is also dropped when the rounded value is "0", so -0.004 with "0.00" gives "0.00".
QString formatSections(const QString &absPlain, bool negative, bool zero, const QString &pattern,
                       const std::function<QString(int decimals)> &roundedAbs)
{
    const QStringList sections = splitSections(pattern);
    QString sectionText = sections.value(0);
    bool writeSign = negative;
    if (negative && sections.size() >= 2 && !sections[1].isEmpty()) {
        sectionText = sections[1];
        writeSign = false;
    } else if (zero && sections.size() >= 3 && !sections[2].isEmpty()) {
        sectionText = sections[2];
    }
    Q_UNUSED(absPlain);
    const NumberSection sec = parseSection(sectionText);
    if (!sec.hasDigits)
        return (writeSign ? QStringLiteral("-") : QString()) + sec.prefix + sec.suffix;
    // Rounding waits until the section is chosen, because each section can ask for a different
    // number of decimals.
    const QString rounded = roundedAbs(sec.decimals);
    const bool roundsToZero = rounded == QLatin1String("0");
    return (writeSign && !roundsToZero ? QStringLiteral("-") : QString()) + sec.prefix + formatMagnitude(rounded, sec) + sec.suffix;
}

} // namespace

QString formatNumber(Money value, const QString &pattern)
{
    const Money abs = value.isNegative() ? -value : value;
    return formatSections(abs.toPlainString(), value.isNegative(), value.isZero(), pattern, [&](int decimals) {
        if (decimals >= 4)
            return abs.toPlainString();
        return abs.rounded(decimals, Rounding::HalfAwayFromZero).toPlainString();
    });
}

QString formatNumber(double value, const QString &pattern)
{
    // Values under the bound whose pattern asks for no more than four decimals are formatted
    // through Money, the same way as amounts. Patterns with five or more decimals, and larger
    // values, take the double path below.
    value = reduceTo15(value);
    if (std::fabs(value) < 9.0e14) {
        const Money m = Money::fromDouble(value, Rounding::HalfAwayFromZero);
        // Four decimals hold every pattern the system uses; more come from the double itself.
        if (!pattern.contains(QLatin1String(".00000")) && !pattern.contains(QLatin1String(".#####")))
            return formatNumber(m, pattern);
    }
    const double abs = std::fabs(value);
    // Rounds with printf to the chosen section's decimals, then prints the result as plain text.
    return formatSections(plainNumber(abs), value < 0, value == 0, pattern, [&](int decimals) {
        char buf[512];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, abs);
        return plainNumber(std::strtod(buf, nullptr));
    });
}

// Expands pattern tokens without regard to case: y, d, m (month or minute), h, n, s and the AM/PM
// markers. Text in double quotes or after a backslash is copied, and so is any other character; an
// invalid value gives empty text.
QString formatDate(const QDateTime &value, const QString &pattern)
{
    if (!value.isValid())
        return QString();
    const QDate d = value.date();
    const QTime t = value.time();
    // The twelve-hour clock applies to every h as soon as any AM/PM marker appears anywhere in the
    // pattern.
    const bool twelveHour = pattern.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive)
                            || pattern.contains(QLatin1String("A/P"), Qt::CaseInsensitive)
                            || pattern.contains(QLatin1String("AMPM"), Qt::CaseInsensitive);
    enum class Last { None, Hour, Other };
    Last last = Last::None;
    QString out;
    const int n = int(pattern.size());
    auto runOf = [&](int i) {
        const QChar c = pattern[i].toLower();
        int j = i;
        while (j < n && pattern[j].toLower() == c)
            ++j;
        return j - i;
    };
    // Is the next date-time token after position i a seconds token?
    auto secondsFollow = [&](int i) {
        for (int j = i; j < n; ++j) {
            const QChar c = pattern[j].toLower();
            if (c == QLatin1Char('s'))
                return true;
            if (c.isLetter())
                return false;
        }
        return false;
    };
    for (int i = 0; i < n;) {
        const QChar raw = pattern[i];
        const QChar c = raw.toLower();
        if (raw == QLatin1Char('"')) {
            const int close = int(pattern.indexOf(QLatin1Char('"'), i + 1));
            out += pattern.mid(i + 1, close < 0 ? -1 : close - i - 1);
            i = close < 0 ? n : close + 1;
            continue;
        }
        if (raw == QLatin1Char('\\') && i + 1 < n) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        // "AM/PM" and "A/P" follow the case of their first letter, so "am/pm" writes "am" or "pm";
        // "AMPM" always writes upper case.
        if (pattern.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            const bool upper = raw.isUpper();
            const QString ap = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += upper ? ap : ap.toLower();
            i += 5;
            continue;
        }
        if (pattern.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            const QString ap = t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += raw.isUpper() ? ap : ap.toLower();
            i += 3;
            continue;
        }
        if (pattern.mid(i, 4).compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 4;
            continue;
        }
        const int run = c.isLetter() ? runOf(i) : 1;
        if (c == QLatin1Char('y')) {
            // Three or more y give the four-digit year, and fewer give its last two digits.
            out += run >= 3 ? QString::number(d.year()).rightJustified(4, QLatin1Char('0'))
                            : QString::number(d.year() % 100).rightJustified(2, QLatin1Char('0'));
            last = Last::Other;
        } else if (c == QLatin1Char('d')) {
            if (run >= 4)
                out += QLatin1String(kDays[d.dayOfWeek() - 1]);
            else if (run == 3)
                out += QLatin1String(kDays[d.dayOfWeek() - 1]).left(3);
            else
                out += run == 2 ? QString::number(d.day()).rightJustified(2, QLatin1Char('0')) : QString::number(d.day());
            last = Last::Other;
        } else if (c == QLatin1Char('h')) {
            int h = t.hour();
            if (twelveHour) {
                // Hour 0 shows as 12 and 13 as 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += run >= 2 ? QString::number(h).rightJustified(2, QLatin1Char('0')) : QString::number(h);
            last = Last::Hour;
        } else if (c == QLatin1Char('n') || (c == QLatin1Char('m') && run <= 2 && (last == Last::Hour || secondsFollow(i + run)))) {
            out += run >= 2 ? QString::number(t.minute()).rightJustified(2, QLatin1Char('0')) : QString::number(t.minute());
            last = Last::Other;
        } else if (c == QLatin1Char('m')) {
            if (run >= 4)
                out += QLatin1String(kMonths[d.month() - 1]);
            else if (run == 3)
                out += QLatin1String(kMonths[d.month() - 1]).left(3);
            else
                out += run == 2 ? QString::number(d.month()).rightJustified(2, QLatin1Char('0')) : QString::number(d.month());
            last = Last::Other;
        } else if (c == QLatin1Char('s')) {
            out += run >= 2 ? QString::number(t.second()).rightJustified(2, QLatin1Char('0')) : QString::number(t.second());
            last = Last::Other;
        } else {
            // Letters that form no token are copied as the whole run.
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

// A value on the date checked below prints only its time, even at midnight. Any other midnight
// prints only m/d/yyyy, and everything else prints both the date and the time.
QString generalDate(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    const bool midnight = value.time() == QTime(0, 0);
    const bool noDate = value.date() == QDate(1899, 12, 30);
    if (noDate)
        return formatDate(value, QStringLiteral("h:nn:ss AM/PM"));
    if (midnight)
        return formatDate(value, QStringLiteral("m/d/yyyy"));
    return formatDate(value, QStringLiteral("m/d/yyyy h:nn:ss AM/PM"));
}

// The separators are always a comma and a period, whatever the system locale.
QString regionalAmount(Money value) { return formatNumber(value, QStringLiteral("#,##0.00")); }

// Text that parseDate can read is passed as a date-time that keeps both the written text and the
// parsed value; anything else goes as plain text.
db::SqlValue dateValue(const QString &written)
{
    const std::optional<QDateTime> value = parseDate(written);
    return value ? db::SqlValue::dateTime(written, *value) : db::SqlValue::text(written);
}

// ISO forms are tried first, then US month-first dates with an optional time. Text that neither
// reads gives nullopt.
std::optional<QDateTime> parseDate(const QString &input)
{
    const QString text = input.simplified();
    if (text.isEmpty())
        return std::nullopt;
    // ISO first: yyyy-MM-dd[ HH:mm[:ss[.zzz]]]
    static const QString isoFormats[] = {QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                         QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                         QStringLiteral("yyyy-MM-dd")};
    for (const QString &f : isoFormats) {
        const QDateTime dt = QDateTime::fromString(text, f);
        if (dt.isValid())
            return dt;
    }
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QString datePart = text;
    QString timePart;
    // A time follows the date after a blank: h:mm[:ss[.fff]] [AM|PM]
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // The date part ends at the last blank before the first colon, and a colon with no blank
    // before it refuses the text.
    if (colon > 0) {
        const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), colon);
        if (blank < 0)
            return std::nullopt;
        datePart = text.left(blank).trimmed();
        timePart = text.mid(blank + 1).trimmed();
    }
    QDate date;
    static const QString dateFormats[] = {QStringLiteral("M/d/yyyy"), QStringLiteral("M-d-yyyy"), QStringLiteral("MMMM d, yyyy"),
                                          QStringLiteral("MMM d, yyyy"), QStringLiteral("MMMM d yyyy"), QStringLiteral("M/d/yy")};
    for (const QString &f : dateFormats) {
        date = us.toDate(datePart, f);
        if (date.isValid()) {
            // Qt reads a two-digit year as 1900 plus its digits; years below 1930 move a century
            // forward, so 29 becomes 2029 and 30 stays 1930.
            if (f == QLatin1String("M/d/yy") && date.year() < 1930)
                date = date.addYears(100);
            break;
        }
    }
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        QString t = timePart.toUpper();
        bool pm = false;
        bool am = false;
        if (t.endsWith(QLatin1String("PM"))) {
            pm = true;
            t.chop(2);
        } else if (t.endsWith(QLatin1String("AM"))) {
            am = true;
            t.chop(2);
        }
        t = t.trimmed();
        const QStringList parts = t.split(QLatin1Char(':'));
        if (parts.size() < 2 || parts.size() > 3)
            return std::nullopt;
        bool ok1 = false, ok2 = false, ok3 = true;
        int h = parts[0].toInt(&ok1);
        const int m = parts[1].toInt(&ok2);
        double s = parts.size() == 3 ? parts[2].toDouble(&ok3) : 0.0;
        if (!ok1 || !ok2 || !ok3)
            return std::nullopt;
        // With AM or PM the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes
        // 15. Without a marker, the hour is read on the 24-hour clock.
        if (am || pm) {
            if (h < 1 || h > 12)
                return std::nullopt;
            if (pm && h != 12)
                h += 12;
            if (am && h == 12)
                h = 0;
        }
        const int whole = int(s);
        // Fractional seconds become milliseconds, capped at 999. QTime rejects hours, minutes or
        // seconds out of range, and such text gives nullopt.
        time = QTime(h, m, whole, std::min(999, int(std::lround((s - whole) * 1000))));
        if (!time.isValid())
            return std::nullopt;
    }
    return QDateTime(date, time);
}

} // namespace core
