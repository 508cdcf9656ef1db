/*
 * Registers functions on an SQLite connection that give statements the server's rules for
 * conversions, date arithmetic, text functions, LIKE, '+' and '-', and exact sums. Each function
 * reads its sqlite3_value arguments, turns them into a Moment, an Operand or Money through shared
 * helpers, and reports its answer or an error through the sqlite3_context. All date functions go
 * through dateArgument, which tries a quick reading of stored text before parseServerDateTime and
 * turns a damaged stored date into null. The sum and avg aggregates keep an ExactSum in SQLite's
 * aggregate memory, aligned by hand, with inverse steps for window frames. registerServerFunctions
 * must run on a connection before its statements use these names; it also replaces the
 * connection's like and sum.
 */
#include "ServerFunctions.h"

#include "DbError.h"
#include "DigitText.h"
#include "Money.h"
#include "Recordset.h"
#include "SqlValue.h"

#include <QTimeZone>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>

namespace db {

namespace {

// Three-letter month names for formatDateStyle, indexed by month minus one.
const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Only the ASCII digits count, unlike QChar::isDigit, which also accepts digits of other scripts.
bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Reads up to `maxDigits` digits at pos; -1 when there is none.
int readNumber(QStringView s, qsizetype &pos, int maxDigits)
{
    // When no digit is read, pos is left unchanged so the caller can test the character there.
    // maxDigits stops the read early: "20240105" read with 4, 2 and 2 gives 2024, 1 and 5.
    int v = 0;
    int n = 0;
    while (pos < s.size() && n < maxDigits && isDigit(s[pos])) {
        v = v * 10 + (s[pos].unicode() - '0');
        ++pos;
        ++n;
    }
    return n == 0 ? -1 : v;
}

// QChar::isSpace also skips tabs and line breaks, not just blanks.
void skipBlanks(QStringView s, qsizetype &pos)
{
    while (pos < s.size() && s[pos].isSpace())
        ++pos;
}

// h:mm[:ss[.fff]] [AM|PM] from pos to the end; false when anything else is left.
bool parseTimeOfDay(QStringView s, qsizetype pos, QTime &out)
{
    // The hour must be followed by ':', so a bare "14" or "2 PM" is refused.
    int h = readNumber(s, pos, 2);
    if (h < 0 || pos >= s.size() || s[pos] != u':')
        return false;
    ++pos;
    const int mi = readNumber(s, pos, 2);
    if (mi < 0)
        return false;
    int sec = 0;
    int ms = 0;
    if (pos < s.size() && s[pos] == u':') {
        ++pos;
        sec = readNumber(s, pos, 2);
        if (sec < 0)
            return false;
        // A '.' or a second ':' starts the fraction. The digits weigh 100, 10 and 1 ms, so ".5" is
        // 500 ms and ".1234" is 123 ms, because the scale reaches 0 after the third digit.
        if (pos < s.size() && (s[pos] == u'.' || s[pos] == u':')) {
            ++pos;
            int scale = 100;
            bool any = false;
            while (pos < s.size() && isDigit(s[pos])) {
                ms += (s[pos].unicode() - '0') * scale;
                scale /= 10;
                ++pos;
                any = true;
            }
            if (!any)
                return false;
        }
    }
    skipBlanks(s, pos);
    // After blanks, whatever is left must be exactly AM or PM in any case. 12 AM becomes hour 0
    // and 1 to 11 PM add 12, so "12:30 AM" is 00:30 and "1:05 PM" is 13:05.
    if (pos < s.size()) {
        const QStringView rest = s.mid(pos);
        const bool am = rest.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0;
        const bool pm = rest.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
        if (!am && !pm)
            return false;
        // With a suffix the hour must lie in 1..12, so "13:00 PM" and "0:15 AM" fail.
        if (h < 1 || h > 12)
            return false;
        if (am && h == 12)
            h = 0;
        else if (pm && h != 12)
            h += 12;
    }
    // QTime checks the ranges readNumber does not check, so "24:00" or "10:75" are refused here.
    const QTime t(h, mi, sec, ms);
    if (!t.isValid())
        return false;
    out = t;
    return true;
}

// A UTC date-time has no daylight-saving gaps, so the days, hours or milliseconds added to it land
// exactly.
QDateTime utcDateTime(const QDate &d, const QTime &t) { return QDateTime(d, t, Qt::UTC); }

// sqlite3_value_bytes is called after sqlite3_value_text, so the count is for the UTF-8 form. A
// null pointer gives a null QString.
QString textOf(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

bool isNull(sqlite3_value *v) { return sqlite3_value_type(v) == SQLITE_NULL; }
// Blobs count as text so that they go through the same text readings.
bool isText(sqlite3_value *v) { return sqlite3_value_type(v) == SQLITE_TEXT || sqlite3_value_type(v) == SQLITE_BLOB; }

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is freed on return.
void resultText(sqlite3_context *ctx, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context *ctx, const QString &message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

// Whole values below 9e15 in size go back as integers, so 5.0 reads as 5. Past that, doubles no
// longer hold every integer (2^53 is about 9.007e15), so they stay doubles.
void resultNumber(sqlite3_context *ctx, double d)
{
    if (std::trunc(d) == d && std::fabs(d) < 9.0e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(ctx, d);
}

// The message for any date argument that is neither null, a readable date nor a damaged stored
// date.
const QString kDateFailed = QStringLiteral("Conversion failed when converting date and/or time from character string.");

// None is what datePart gives for an unknown name; each date function then fails with its own "not
// a recognized option" message.
enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond, None };

struct PartName {
    const char *name;
    Part part;
};

// Each spelling of a part, searched from the start. "y" names the day of the year, not the year,
// "m" the month, and "n" the minute.
constexpr PartName kPartNames[] = {
    {"year", Part::Year},           {"yy", Part::Year},           {"yyyy", Part::Year},
    {"quarter", Part::Quarter},     {"qq", Part::Quarter},        {"q", Part::Quarter},
    {"month", Part::Month},         {"mm", Part::Month},          {"m", Part::Month},
    {"dayofyear", Part::DayOfYear}, {"dy", Part::DayOfYear},      {"y", Part::DayOfYear},
    {"day", Part::Day},             {"dd", Part::Day},            {"d", Part::Day},
    {"week", Part::Week},           {"wk", Part::Week},           {"ww", Part::Week},
    {"weekday", Part::Weekday},     {"dw", Part::Weekday},
    {"hour", Part::Hour},           {"hh", Part::Hour},
    {"minute", Part::Minute},       {"mi", Part::Minute},         {"n", Part::Minute},
    {"second", Part::Second},       {"ss", Part::Second},         {"s", Part::Second},
    {"millisecond", Part::Millisecond}, {"ms", Part::Millisecond},
};

// The part a date function's first argument names, in any case. A short name of plain letters is
// lowered byte by byte (the date functions run on every row); any other by Qt.
Part datePart(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    const int n = p ? sqlite3_value_bytes(v) : 0;
    // Room for names of up to 11 bytes plus the terminator. The longest entry, "millisecond", has
    // 11 letters.
    char lower[12];
    bool plain = n < int(sizeof lower);
    for (int i = 0; plain && i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        // A NUL byte or any byte of 0x80 or above ends the quick path, and the name is lowered by
        // Qt instead.
        plain = c != 0 && c < 0x80;
        lower[i] = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (plain) {
        // Terminated here so that strcmp can compare against the table entries.
        lower[n] = 0;
        for (const PartName &k : kPartNames)
            if (std::strcmp(lower, k.name) == 0)
                return k.part;
        return Part::None;
    }
    // Reached for names of 12 bytes or more, or with bytes the quick path refused. Qt lowers the
    // whole text first.
    const QString name = textOf(v).toLower();
    for (const PartName &k : kPartNames)
        if (name == QLatin1StringView(k.name))
            return k.part;
    return Part::None;
}

// A day and its time of day, as a date argument stands for them.
struct Moment {
    QDate date;
    QTime time;
};

// A stored date-time's own text (plain ASCII, nothing around it) on a day the clock keeps one
// offset: its day and time, read without making a date-time of it, as the full reading would give
// them. None where the full reading must decide.
std::optional<Moment> plainStoredMoment(sqlite3_value *v)
{
    // Only true TEXT values take this path; blobs and numbers go to the full reading.
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return std::nullopt;
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    const int n = p ? sqlite3_value_bytes(v) : 0;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // 10 to 23 bytes spans "yyyy-MM-dd" up to "yyyy-MM-dd HH:mm:ss.fff". A first or last byte that
    // is not a digit (a blank, AM, PM) sends the text to the full reading.
    if (n < 10 || n > 23 || !digit(p[0]) || !digit(p[n - 1]))
        return std::nullopt;
    // With every byte below 0x80, reading the UTF-8 bytes as Latin-1 gives the same characters.
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return std::nullopt;
    if (const auto moment = steadyStoredMoment(QLatin1StringView(p, n)))
        return Moment{moment->first, moment->second};
    return std::nullopt;
}

// The day and time a value stands for as the server reads text into a date-time
// (parseServerDateTime); none when it is no date.
std::optional<Moment> serverMoment(sqlite3_value *v)
{
    // The quick reading comes first, so stored dates never build a QDateTime.
    if (const auto plain = plainStoredMoment(v))
        return plain;
    // parseServerDateTime tries the stored form, then yyyyMMdd, then month first. Blanks around
    // the text are dropped first.
    const QDateTime dt = parseServerDateTime(textOf(v).trimmed());
    if (!dt.isValid())
        return std::nullopt;
    return Moment{dt.date(), dt.time()};
}

// The day and time a date argument stands for: stored text, one of the server's date texts, or none.
std::optional<Moment> dateArgument(sqlite3_context *ctx, sqlite3_value *v)
{
    // A NULL argument sets no result. Every caller tests for NULL before calling, so it never
    // relies on this.
    if (isNull(v))
        return std::nullopt;
    // When none comes back, the result has already been set to null or to an error, and callers
    // only return.
    if (const auto moment = serverMoment(v))
        return moment;
    // A damaged stored date is no date: the function's result is null, as for a missing one.
    if (isDamagedStoredDateTime(textOf(v).trimmed())) {
        sqlite3_result_null(ctx);
        return std::nullopt;
    }
    // Any other text fails the statement with the server's conversion message.
    resultError(ctx, kDateFailed);
    return std::nullopt;
}

// The stored text of a day and time (storedDateTimeText); a year of other than four digits as the C
// library writes it.
QString momentText(const QDate &d, const QTime &t)
{
    const int year = d.year();
    // Years outside 0..9999 are written by snprintf with as many digits and a sign as needed, e.g.
    // year 10000 gives "10000-01-01 00:00:00".
    if (year < 0 || year > 9999) {
        char text[48];
        const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, d.month(), d.day(), t.hour(), t.minute(),
                                    t.second());
        // snprintf returns the length it would have written, or a negative value on error.
        // Clamping keeps the copy inside the buffer and before its terminator.
        QString out = QString::fromLatin1(text, std::clamp(n, 0, int(sizeof text) - 1));
        // Milliseconds are added only when nonzero, as three digits: 5 ms gives ".005".
        if (t.msec() != 0)
            out += QStringLiteral(".%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
        return out;
    }
    // 23 UTF-16 units hold the longest four-digit-year form, "yyyy-MM-dd HH:mm:ss.fff".
    // putStoredMoment's return is the number it wrote.
    char16_t text[23];
    return QString(reinterpret_cast<const QChar *>(text), putStoredMoment(text, d, t));
}

// A day and time as the function's result, in its stored text.
void resultMoment(sqlite3_context *ctx, const Moment &m)
{
    // Same split as momentText, but the common case writes bytes straight into a char buffer with
    // no QString or UTF-8 step.
    const int year = m.date.year();
    if (year < 0 || year > 9999)
        return resultText(ctx, momentText(m.date, m.time));
    char text[23];
    sqlite3_result_text(ctx, text, putStoredMoment(text, m.date, m.time), SQLITE_TRANSIENT);
}

// The current local time as stored text. It is registered without SQLITE_DETERMINISTIC because
// each call may differ.
void fnGetDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, storedDateTimeText(QDateTime::currentDateTime()));
}

void fnToDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // NULL and numbers come back unchanged; only text (and blobs) are read as dates.
    sqlite3_value *v = argv[0];
    if (isNull(v) || !isText(v)) {
        sqlite3_result_value(ctx, v);
        return;
    }
    if (const auto moment = serverMoment(v))
        return resultMoment(ctx, *moment);
    if (textOf(v).trimmed().isEmpty()) {  // the server reads an empty text as its first day
        resultText(ctx, QStringLiteral("1900-01-01 00:00:00"));
        return;
    }
    resultError(ctx, kDateFailed);
}

// For numbers, any nonzero value is 1, so 0.5 and -3 both give 1.
void fnToBit(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        sqlite3_result_int(ctx, sqlite3_value_int64(v) != 0);
        return;
    case SQLITE_FLOAT:
        sqlite3_result_int(ctx, sqlite3_value_double(v) != 0);
        return;
    default:
        break;
    }
    // Text is trimmed, then read as true or false in any case, or else as a number: "0.0" gives 0
    // and "2" gives 1. Anything else fails, quoting the trimmed text.
    const QString text = textOf(v).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return sqlite3_result_int(ctx, 1);
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return sqlite3_result_int(ctx, 0);
    if (auto n = parseServerNumber(text))
        return sqlite3_result_int(ctx, *n != 0);
    resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type bit.").arg(text));
}

// ---- '+' and '-' as the server reads them, exact for amounts ----

// A value taking part in a chain of '+' and '-'.
struct Operand {
    // The enum's values 0 to 3 are written into packs as '0' plus the kind, so their order is part
    // of the pack format. Only the field matching kind is meaningful.
    enum Kind { Null, Integer, Real, Text } kind = Null;
    sqlite3_int64 integer = 0;
    double real = 0;
    // Text is kept as UTF-8 bytes, so joining two texts is a byte append.
    QByteArray text;
};

// Blobs fall into the default case and become Text holding their raw bytes.
Operand operandOf(sqlite3_value *v)
{
    Operand o;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        o.kind = Operand::Integer;
        o.integer = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        o.kind = Operand::Real;
        o.real = sqlite3_value_double(v);
        break;
    default:
        o.kind = Operand::Text;
        o.text = QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        break;
    }
    return o;
}

// The ten-thousandths a number stands for, when it is one written with at most four decimals (an
// amount as the engine stores it).
std::optional<__int128> exactUnits(const Operand &o)
{
    // Every integer is an exact amount: 3 becomes 3 × Money::Scale units in 128 bits, which cannot
    // overflow.
    if (o.kind == Operand::Integer)
        return __int128(o.integer) * Money::Scale;
    // Below 9e11 the scaled value stays under 9e15, where a double holds every integer. NaN fails
    // this test too.
    if (o.kind != Operand::Real || !(std::fabs(o.real) < 9.0e11))
        return std::nullopt;
    const double scaled = std::nearbyint(o.real * double(Money::Scale));
    // The round trip keeps only values with at most four decimals: 12.3456 scales to 123456 and
    // divides back to 12.3456, while 0.12345 rounds to 1235 (or 1234) and comes back as a
    // different value.
    if (scaled / double(Money::Scale) != o.real)
        return std::nullopt;
    return __int128(scaled);
}

// Callers pass only Integer or Real operands here.
double toDouble(const Operand &o) { return o.kind == Operand::Integer ? double(o.integer) : o.real; }

// The same rule as resultNumber, so a text such as "5" read as a number takes part in integer
// arithmetic.
Operand numberOperand(double d)
{
    Operand o;
    if (std::trunc(d) == d && std::fabs(d) < 9.0e15) {
        o.kind = Operand::Integer;
        o.integer = static_cast<sqlite3_int64>(d);
    } else {
        o.kind = Operand::Real;
        o.real = d;
    }
    return o;
}

// a + b or a - b of two numbers: integers stay integers, amounts stay exact to four decimals.
Operand addNumbers(const Operand &a, const Operand &b, bool subtract)
{
    // Two integers are added with an overflow check. On overflow, both still give exact units, so
    // the result is a Real: 9223372036854775807 + 1 comes out near 9.223e18.
    if (a.kind == Operand::Integer && b.kind == Operand::Integer) {
        sqlite3_int64 r;
        const bool overflow = subtract ? __builtin_sub_overflow(a.integer, b.integer, &r) : __builtin_add_overflow(a.integer, b.integer, &r);
        if (!overflow) {
            Operand o;
            o.kind = Operand::Integer;
            o.integer = r;
            return o;
        }
    }
    const auto ua = exactUnits(a);
    const auto ub = exactUnits(b);
    Operand o;
    o.kind = Operand::Real;
    // Two amounts are added in units and divided once, so 0.1 + 0.2 is 1000 + 2000 = 3000
    // ten-thousandths, giving 0.3 rather than 0.30000000000000004.
    if (ua && ub) {
        const __int128 units = subtract ? *ua - *ub : *ua + *ub;
        o.real = double(units) / double(Money::Scale);
    } else {
        // Any other pair is added as plain doubles.
        o.real = subtract ? toDouble(a) - toDouble(b) : toDouble(a) + toDouble(b);
    }
    return o;
}

// One step of the chain; false with `error` set when the server would refuse it.
bool applyOperator(Operand &acc, const Operand &b, bool subtract, QString &error)
{
    // A NULL on either side makes acc Null, and every later step keeps it Null, so the whole chain
    // is NULL.
    if (acc.kind == Operand::Null || b.kind == Operand::Null) {
        acc = Operand();
        return true;
    }
    const bool ta = acc.kind == Operand::Text;
    const bool tb = b.kind == Operand::Text;
    // Text plus text joins the bytes. Text minus text goes on to the number reading below.
    if (ta && tb && !subtract) {
        acc.text.append(b.text);
        return true;
    }
    // A text operand must read as a server number; if not, the step fails with the server's
    // varchar-to-int message.
    auto number = [&](const Operand &o, Operand &out) {
        if (o.kind != Operand::Text) {
            out = o;
            return true;
        }
        const QString text = QString::fromUtf8(o.text);
        const auto n = parseServerNumber(text);
        if (!n) {
            error = QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(text);
            return false;
        }
        out = numberOperand(*n);
        return true;
    };
    // For a text and a number, the text is tried as a stored date-time. date + n, n + date and
    // date - n move the date. n - date is refused here and falls to the number reading.
    if (ta != tb) {
        // A date and a number of days: the date moved.
        const Operand &textSide = ta ? acc : b;
        const Operand &numberSide = ta ? b : acc;
        const QDateTime stored = parseStoredDateTime(QString::fromUtf8(textSide.text));
        if (stored.isValid() && (!subtract || ta)) {
            double days = toDouble(numberSide);
            if (subtract)
                days = -days;
            // Fractional days become milliseconds, rounded: 1.5 days is 129600000 ms and 0.25 is
            // six hours.
            const qint64 ms = std::llround(days * 86400000.0);
            acc.kind = Operand::Text;
            // The moved date stays a Text operand in stored form, so a later term in the chain can
            // move it again.
            acc.text = storedDateTimeText(utcDateTime(stored.date(), stored.time()).addMSecs(ms)).toUtf8();
            return true;
        }
    }
    // When the text is no date, both sides must be numbers: '5' + 3 gives 8, and 'abc' + 3 fails.
    Operand x;
    Operand y;
    if (!number(acc, x) || !number(b, y))
        return false;
    acc = addNumbers(x, y, subtract);
    return true;
}

void resultOperand(sqlite3_context *ctx, const Operand &o)
{
    switch (o.kind) {
    case Operand::Null:
        return sqlite3_result_null(ctx);
    case Operand::Integer:
        return sqlite3_result_int64(ctx, o.integer);
    case Operand::Real:
        return sqlite3_result_double(ctx, o.real);
    case Operand::Text:
        return sqlite3_result_text(ctx, o.text.constData(), int(o.text.size()), SQLITE_TRANSIENT);
    }
}

// '+' as the server reads it: texts are joined, numbers added, a date moved by days.
void fnPlus(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The two-term form of tsql_chain, with '+' as its only operator.
    Operand acc = operandOf(argv[0]);
    QString error;
    if (!applyOperator(acc, operandOf(argv[1]), false, error))
        return resultError(ctx, error);
    resultOperand(ctx, acc);
}

// tsql_pack(a, b, ...): the terms of a long chain, carried unevaluated by type as one value, so that
// tsql_chain takes more terms than a call can have arguments without nesting calls deeply.
const QByteArray kPackMagic = QByteArrayLiteral("\x01tsql_pack\x01");

// The layout is the prefix, then for each term one kind byte ('0' plus the kind) and its payload:
// 8 bytes of integer or double in host byte order, or a 4-byte length and the text bytes. Null has
// no payload.
void fnPack(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QByteArray out = kPackMagic;
    for (int k = 0; k < argc; ++k) {
        sqlite3_value *v = argv[k];
        const int type = sqlite3_value_type(v);
        // A pack given as an argument is copied in without its prefix, so nested packs flatten
        // into one list of terms.
        if (type == SQLITE_BLOB && QByteArray::fromRawData(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)).startsWith(kPackMagic)) {
            out.append(static_cast<const char *>(sqlite3_value_blob(v)) + kPackMagic.size(), sqlite3_value_bytes(v) - int(kPackMagic.size()));
            continue;
        }
        const Operand o = operandOf(v);
        out.append(char('0' + o.kind));
        if (o.kind == Operand::Integer) {
            out.append(reinterpret_cast<const char *>(&o.integer), sizeof o.integer);
        } else if (o.kind == Operand::Real) {
            out.append(reinterpret_cast<const char *>(&o.real), sizeof o.real);
        } else if (o.kind == Operand::Text) {
            const quint32 n = quint32(o.text.size());
            out.append(reinterpret_cast<const char *>(&n), sizeof n);
            out.append(o.text);
        }
    }
    // Returned as a blob, which is how appendTerms tells a pack from an ordinary value.
    sqlite3_result_blob(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// The terms an argument of tsql_chain stands for: itself, or the terms of a pack.
void appendTerms(sqlite3_value *v, QVector<Operand> &out)
{
    if (sqlite3_value_type(v) == SQLITE_BLOB) {
        const char *p = static_cast<const char *>(sqlite3_value_blob(v));
        const char *end = p + sqlite3_value_bytes(v);
        // Only a blob that begins with the prefix is unpacked; any other blob is one Text term.
        if (end - p >= kPackMagic.size() && std::memcmp(p, kPackMagic.constData(), size_t(kPackMagic.size())) == 0) {
            p += kPackMagic.size();
            while (p < end) {
                Operand o;
                // The kind byte is read back by subtracting '0', mirroring fnPack. Payloads are
                // copied with memcpy because they sit unaligned in the blob.
                o.kind = Operand::Kind(*p++ - '0');
                if (o.kind == Operand::Integer) {
                    std::memcpy(&o.integer, p, sizeof o.integer);
                    p += sizeof o.integer;
                } else if (o.kind == Operand::Real) {
                    std::memcpy(&o.real, p, sizeof o.real);
                    p += sizeof o.real;
                } else if (o.kind == Operand::Text) {
                    quint32 n = 0;
                    std::memcpy(&n, p, sizeof n);
                    p += sizeof n;
                    o.text = QByteArray(p, int(n));
                    p += n;
                }
                out.push_back(std::move(o));
            }
            return;
        }
    }
    out.push_back(operandOf(v));
}

// tsql_chain(operators, a, b, ...): a, then each next term added or subtracted as the operator text
// ('+' or '-', one per term after the first) says, from the left.
void fnChain(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QVector<Operand> terms;
    // Reserving one slot per argument is a lower bound, since a pack adds several terms.
    terms.reserve(argc);
    for (int k = 1; k < argc; ++k)
        appendTerms(argv[k], terms);
    const auto *ops = argc > 0 ? reinterpret_cast<const char *>(sqlite3_value_text(argv[0])) : nullptr;
    // The operator text must have exactly one byte per term after the first, counting the terms
    // inside packs: tsql_chain('+-', a, b, c) is a + b - c.
    if (!ops || terms.isEmpty() || sqlite3_value_bytes(argv[0]) != terms.size() - 1)
        return resultError(ctx, QStringLiteral("tsql_chain needs one operator per term after the first."));
    Operand acc = terms[0];
    QString error;
    for (int k = 1; k < terms.size(); ++k) {
        // Only '-' subtracts; any other byte adds. The first step that fails ends the chain with
        // its error.
        if (!applyOperator(acc, terms[k], ops[k - 1] == '-', error))
            return resultError(ctx, error);
    }
    resultOperand(ctx, acc);
}

// sum() and avg(): amounts (numbers of at most four decimals) are added exactly; integers stay
// integers; any other number is added as a double. A sum of amounts that leaves the money range
// fails with the server's overflow, as does the avg() of such amounts.
struct ExactSum {
    // Rows counted, net of rows that an inverse step has taken back out of the frame.
    sqlite3_int64 count = 0;
    sqlite3_int64 inexact = 0;  // terms that are not amounts
    sqlite3_int64 reals = 0;    // terms that are not integers
    sqlite3_int64 huge = 0;     // terms outside the money range
    // The exact amounts, and the exactly held large ones, in ten-thousandths.
    __int128 units = 0;
    double others = 0;          // the terms that are not amounts
};

// Shared by the sum and avg results, moneyConversionError and fnToMoney.
const QString kMoneyOverflow = QStringLiteral("Arithmetic overflow error converting expression to data type money.");

// The ten-thousandths of a double too large for exactUnits(); none when it lies outside the money
// range.
std::optional<__int128> largeUnits(double d)
{
    try {
        // A DbError from Money::fromDouble is taken to mean the value lies outside the money
        // range.
        return __int128(Money::fromDouble(d).units());
    } catch (const DbError &) {
        return std::nullopt;
    }
}

// The aggregate's state: SQLite's context memory is only 8-byte aligned, the 128-bit sum needs 16.
ExactSum *exactSumOf(sqlite3_context *ctx, bool create)
{
    // SQLite zeroes this memory when it first allocates it, and an all-zero ExactSum is the empty
    // sum. alignof extra bytes leave room for the full state after rounding the address up. With
    // create false, there is no state until a step has run.
    void *raw = sqlite3_aggregate_context(ctx, create ? int(sizeof(ExactSum) + alignof(ExactSum)) : 0);
    if (!raw)
        return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(raw);
    // Rounds up to the next multiple of the alignment: a raw address ending in 0x08 moves to the
    // next address ending in 0x10.
    return reinterpret_cast<ExactSum *>((address + alignof(ExactSum) - 1) & ~std::uintptr_t(alignof(ExactSum) - 1));
}

// sign is +1 for a row entering the frame and -1 for a row leaving it (the inverse step), so every
// counter can return to zero.
void sumStep(sqlite3_context *ctx, int, sqlite3_value **argv, int sign)
{
    // NULLs are left out entirely, as in SQL sums; a frame of only NULLs keeps count at 0.
    if (isNull(argv[0]))
        return;
    auto *s = exactSumOf(ctx, true);
    if (!s)
        return sqlite3_result_error_nomem(ctx);
    Operand o = operandOf(argv[0]);
    // Text is read with SQLite's own numeric reading and then counts as a real term.
    if (o.kind == Operand::Text) {
        o.kind = Operand::Real;
        o.real = sqlite3_value_double(argv[0]);
    }
    s->count += sign;
    if (o.kind != Operand::Integer)
        s->reals += sign;
    // Exact amounts go into units: 10.25 adds 102500.
    if (const auto u = exactUnits(o)) {
        s->units += sign * *u;
    } else if (!(std::fabs(o.real) < 9.0e11)) {
        // An amount near or past the end of the money range.
        if (const auto big = largeUnits(o.real))
            s->units += sign * *big;
        else
            s->huge += sign;
    } else {
        // Anything else is added as a double and makes the result inexact.
        s->inexact += sign;
        s->others += sign * toDouble(o);
    }
}

// The step and inverse callbacks share one body and differ only in sign.
void fnSumStep(sqlite3_context *ctx, int argc, sqlite3_value **argv) { sumStep(ctx, argc, argv, 1); }
void fnSumInverse(sqlite3_context *ctx, int argc, sqlite3_value **argv) { sumStep(ctx, argc, argv, -1); }

void sumResult(sqlite3_context *ctx, bool average)
{
    auto *s = exactSumOf(ctx, false);
    // No rows, only NULLs, or a frame emptied by inverse steps all give NULL.
    if (!s || s->count == 0)
        return sqlite3_result_null(ctx);
    // Any inexact term makes the result a double: the units converted, plus the others. avg
    // divides by every counted term.
    if (s->inexact > 0) {
        const double total = s->others + double(s->units) / double(Money::Scale);
        return sqlite3_result_double(ctx, average ? total / double(s->count) : total);
    }
    // Exact sums must fit 64 bits of units, and no term may have been too large for money.
    if (s->huge != 0 || s->units > std::numeric_limits<sqlite3_int64>::max() || s->units < std::numeric_limits<sqlite3_int64>::min())
        return resultError(ctx, kMoneyOverflow);
    // The units are divided by the count and rounded half away from zero to whole units, then
    // scaled back to four decimals.
    if (average)  // money: four decimals, as the server divides money
        return sqlite3_result_double(ctx, double(roundRatio(s->units, s->count, Rounding::HalfAwayFromZero)) / double(Money::Scale));
    // When every term was an integer, units is a whole multiple of the scale, so the division
    // gives the exact integer sum.
    if (s->reals == 0)
        return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(s->units / Money::Scale));
    sqlite3_result_double(ctx, double(s->units) / double(Money::Scale));
}

void fnSumValue(sqlite3_context *ctx) { sumResult(ctx, false); }
void fnAvgValue(sqlite3_context *ctx) { sumResult(ctx, true); }

// Text into money as the server reads it: blanks, a sign, a currency sign, digits with thousands
// commas, one point.
void fnToMoney(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
    case SQLITE_INTEGER:
        // NULL and integers come back unchanged, as integers are already whole money.
        return sqlite3_result_value(ctx, v);
    case SQLITE_FLOAT:
        // A double is rounded to four decimals, half away from zero. One outside the money range
        // fails with Money's own description.
        try {
            return resultNumber(ctx, double(Money::fromDouble(sqlite3_value_double(v), Rounding::HalfAwayFromZero).units()) / double(Money::Scale));
        } catch (const DbError &e) {
            return resultError(ctx, e.description());
        }
    default:
        break;
    }
    // parseServerMoney accepts blank text as a default Money. moneyConversionError reports
    // overflow for well-formed text that is too large, and a plain conversion error otherwise.
    const auto m = parseServerMoney(textOf(v));
    if (!m)
        return resultError(ctx, moneyConversionError(textOf(v)));
    resultNumber(ctx, double(m->units()) / double(Money::Scale));
}

// Doubles are written by plainNumberText rather than by SQLite; integers and text come as SQLite
// gives their text.
QString plainText(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_FLOAT)
        return plainNumberText(sqlite3_value_double(v));
    return textOf(v);
}

// Trailing blanks are not counted but leading ones are: "ab  " gives 2 and "  ab" gives 4. Length
// is counted in UTF-16 units.
void fnLen(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    QString s = plainText(argv[0]);
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    sqlite3_result_int64(ctx, n);
}

// A negative count fails; a count past the end gives the whole text.
void fnLeft(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return resultError(ctx, QStringLiteral("Invalid length parameter passed to the left function."));
    resultText(ctx, plainText(argv[0]).left(n));
}

// Same rules as fnLeft, taken from the end.
void fnRight(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return resultError(ctx, QStringLiteral("Invalid length parameter passed to the right function."));
    resultText(ctx, plainText(argv[0]).right(n));
}

// Positions are one-based and case-insensitive. A start below 1 counts as 1 and an empty needle
// gives 0. charindex('b', 'abcb', 3) searches from index 2, finds index 3, and returns 4.
void fnCharIndex(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const QString needle = plainText(argv[0]);
    const QString hay = plainText(argv[1]);
    qint64 start = argc > 2 && !isNull(argv[2]) ? sqlite3_value_int64(argv[2]) : 1;
    if (start < 1)
        start = 1;
    if (needle.isEmpty())
        return sqlite3_result_int(ctx, 0);
    const qsizetype at = hay.indexOf(needle, start - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

// RAISERROR's stand-in for procedure bodies: fails the statement with the given message.
void fnRaiseError(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Registered without SQLITE_DETERMINISTIC, so SQLite does not fold or reuse its calls.
    resultError(ctx, QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0]))));
}

// NULL gives 0 and any number 1. Text gives 1 only when parseServerNumber accepts it: "1e5" gives
// 1, while "$5" and "1,000" give 0.
void fnIsNumeric(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_int(ctx, 0);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_result_int(ctx, 1);
    default:
        sqlite3_result_int(ctx, parseServerNumber(textOf(argv[0])).has_value() ? 1 : 0);
    }
}

// Julian day numbers turn day differences into plain subtraction across months and years.
qint64 dayNumber(const Moment &d) { return d.date.toJulianDay(); }

void fnDateDiff(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The part is checked first, so an unknown part fails even when a date is NULL.
    const Part part = datePart(argv[0]);
    if (part == Part::None)
        return resultError(ctx, QStringLiteral("'%1' is not a recognized datediff option.").arg(textOf(argv[0])));
    if (isNull(argv[1]) || isNull(argv[2]))
        return sqlite3_result_null(ctx);
    const auto a = dateArgument(ctx, argv[1]);
    if (!a)
        return;
    const auto b = dateArgument(ctx, argv[2]);
    if (!b)
        return;
    // The count is of boundaries crossed, not of time passed: in years, 2023-12-31 to 2024-01-01
    // is 1.
    const QDate da = a->date;
    const QDate db = b->date;
    const qint64 days = dayNumber(*b) - dayNumber(*a);
    auto secondsOfDay = [](const Moment &d) { return qint64(d.time.msecsSinceStartOfDay() / 1000); };
    qint64 r = 0;
    switch (part) {
    case Part::Year:
        r = db.year() - da.year();
        break;
    case Part::Quarter:
        // Quarter boundaries: March (quarter 0) to April (quarter 1) of the same year is 1.
        r = (db.year() - da.year()) * 4 + ((db.month() - 1) / 3 - (da.month() - 1) / 3);
        break;
    case Part::Month:
        r = (db.year() - da.year()) * 12 + (db.month() - da.month());
        break;
    case Part::Day:
    case Part::DayOfYear:
    case Part::Weekday:
        r = days;
        break;
    // Each day is moved back to its Sunday (Qt's Sunday 7 mod 7 is 0, Monday is 1), then whole
    // weeks are counted between them: a Saturday to the next day is 1.
    case Part::Week: {
        // Week boundaries fall on Sundays.
        const qint64 sa = dayNumber(*a) - (da.dayOfWeek() % 7);
        const qint64 sb = dayNumber(*b) - (db.dayOfWeek() % 7);
        r = (sb - sa) / 7;
        break;
    }
    case Part::Hour:
        // Minutes are ignored, so 10:59 to 11:00 is 1 hour.
        r = days * 24 + (b->time.hour() - a->time.hour());
        break;
    case Part::Minute:
        r = days * 1440 + (b->time.hour() * 60 + b->time.minute()) - (a->time.hour() * 60 + a->time.minute());
        break;
    case Part::Second:
        // Milliseconds are dropped by the integer division before the difference is taken.
        r = days * 86400 + secondsOfDay(*b) - secondsOfDay(*a);
        break;
    case Part::Millisecond:
        r = days * 86400000 + b->time.msecsSinceStartOfDay() - a->time.msecsSinceStartOfDay();
        break;
    case Part::None:
        break;
    }
    sqlite3_result_int64(ctx, r);
}

void fnDateAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const Part part = datePart(argv[0]);
    if (part == Part::None)
        return resultError(ctx, QStringLiteral("'%1' is not a recognized dateadd option.").arg(textOf(argv[0])));
    if (isNull(argv[1]) || isNull(argv[2]))
        return sqlite3_result_null(ctx);
    const auto d = dateArgument(ctx, argv[2]);
    if (!d)
        return;
    // The count is truncated toward zero: 1.9 adds 1 and -1.9 adds -1.
    const qint64 n = static_cast<qint64>(std::trunc(sqlite3_value_double(argv[1])));
    QDateTime r = utcDateTime(d->date, d->time);
    switch (part) {
    case Part::Year:
        r = r.addYears(int(n));
        break;
    case Part::Quarter:
        // Qt's addMonths keeps the day within the new month: 31 January plus one month is the
        // month's last day.
        r = r.addMonths(int(n * 3));
        break;
    case Part::Month:
        r = r.addMonths(int(n));
        break;
    case Part::Day:
    case Part::DayOfYear:
    case Part::Weekday:
        r = r.addDays(n);
        break;
    case Part::Week:
        r = r.addDays(n * 7);
        break;
    case Part::Hour:
        r = r.addSecs(n * 3600);
        break;
    case Part::Minute:
        r = r.addSecs(n * 60);
        break;
    case Part::Second:
        r = r.addSecs(n);
        break;
    case Part::Millisecond:
        r = r.addMSecs(n);
        break;
    case Part::None:
        break;
    }
    // The moved value is written back in stored form, with the year rule of resultMoment.
    resultMoment(ctx, Moment{r.date(), r.time()});
}

int partOf(const Moment &d, Part part)
{
    switch (part) {
    case Part::Year: return d.date.year();
    case Part::Quarter: return (d.date.month() - 1) / 3 + 1;
    case Part::Month: return d.date.month();
    case Part::DayOfYear: return d.date.dayOfYear();
    case Part::Day: return d.date.day();
    // Week 1 holds 1 January and weeks start on Sunday. If 1 January is a Saturday (offset 6), 2
    // January gives (2 + 6 - 1) / 7 + 1 = 2.
    case Part::Week: return (d.date.dayOfYear() + (QDate(d.date.year(), 1, 1).dayOfWeek() % 7) - 1) / 7 + 1;
    case Part::Weekday: return d.date.dayOfWeek() % 7 + 1;  // Sunday is 1
    case Part::Hour: return d.time.hour();
    case Part::Minute: return d.time.minute();
    case Part::Second: return d.time.second();
    case Part::Millisecond: return d.time.msec();
    case Part::None: break;
    }
    // Callers reject None before calling, so this 0 is not returned to a statement.
    return 0;
}

void fnDatePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const Part part = datePart(argv[0]);
    if (part == Part::None)
        return resultError(ctx, QStringLiteral("'%1' is not a recognized datepart option.").arg(textOf(argv[0])));
    if (isNull(argv[1]))
        return sqlite3_result_null(ctx);
    if (const auto d = dateArgument(ctx, argv[1]))
        sqlite3_result_int(ctx, partOf(*d, part));
}

// DateName(part, date): the month's and the weekday's names, any other part as its number.
void fnDateName(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const Part part = datePart(argv[0]);
    if (part == Part::None)
        return resultError(ctx, QStringLiteral("'%1' is not a recognized datename option.").arg(textOf(argv[0])));
    if (isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const auto d = dateArgument(ctx, argv[1]);
    if (!d)
        return;
    static const char *const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    // Indexed by Qt's dayOfWeek minus one, Monday first.
    static const char *const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    if (part == Part::Month)
        return resultText(ctx, QString::fromLatin1(months[d->date.month() - 1]));
    if (part == Part::Weekday)
        return resultText(ctx, QString::fromLatin1(days[d->date.dayOfWeek() - 1]));
    // Other parts come back as decimal text, e.g. the day part of the 5th gives "5".
    resultText(ctx, QString::number(partOf(*d, part)));
}

// Space(n): n blanks; null for a negative or null count, at most the server's 8000.
void fnSpace(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || sqlite3_value_int64(argv[0]) < 0)
        return sqlite3_result_null(ctx);
    // Clamped to 8000 before the narrowing, so the int cannot overflow.
    const int n = int(std::min<sqlite3_int64>(sqlite3_value_int64(argv[0]), 8000));
    const QByteArray blanks(n, ' ');
    sqlite3_result_text(ctx, blanks.constData(), n, SQLITE_TRANSIENT);
}

// Str(number [, length [, decimals]]): the number rounded to the decimals (0 by default), right
// aligned in length characters (10 by default); asterisks when it does not fit.
void fnStr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Any NULL argument, including length or decimals, gives NULL.
    for (int k = 0; k < argc; ++k)
        if (isNull(argv[k]))
            return sqlite3_result_null(ctx);
    // Numbers are read as they are; text must parse as a server number.
    double value = sqlite3_value_double(argv[0]);
    if (isText(argv[0])) {
        const auto n = parseServerNumber(textOf(argv[0]));
        if (!n)
            return resultError(ctx, QStringLiteral("Error converting data type varchar to float."));
        value = *n;
    }
    const sqlite3_int64 length = argc > 1 ? sqlite3_value_int64(argv[1]) : 10;
    sqlite3_int64 decimals = argc > 2 ? sqlite3_value_int64(argv[2]) : 0;
    // A length outside 1..8000 gives NULL rather than an error.
    if (length <= 0 || length > 8000)
        return sqlite3_result_null(ctx);
    decimals = std::clamp<sqlite3_int64>(decimals, 0, 16);
    // Rounded half away from zero, as the server rounds.
    auto format = [&](sqlite3_int64 places) {
        // std::round rounds half away from zero: 3.14159 with two decimals scales to 314.159 and
        // rounds to 314, giving "3.14".
        const double scale = std::pow(10.0, double(places));
        return QString::number(std::round(value * scale) / scale, 'f', int(places));
    };
    QString text = format(decimals);
    // Fewer decimals when the whole part fits but the decimals do not.
    while (text.size() > length && decimals > 0)
        text = format(--decimals);
    // str(12345, 3) gives "***".
    if (text.size() > length)
        text = QString(int(length), u'*');
    // Padded on the left: str(3.5) rounds to 4 and gives nine blanks then "4".
    resultText(ctx, text.rightJustified(int(length), u' '));
}

// LIKE as the server reads it: % and _, [abc] and [a-c] sets, [^abc] their complement, [%] and
// [_] for the characters themselves, an optional ESCAPE character; letters in any case. Iterative,
// linear in the text for each '%' it backs up to.
bool serverLike(const char32_t *p, qsizetype np, const char32_t *t, qsizetype nt, char32_t escape)
{
    // Case is folded to upper case, with a quick path for ASCII and Qt for other code points.
    auto fold = [](char32_t c) { return c < 128 ? (c >= 'a' && c <= 'z' ? c - 32 : c) : char32_t(QChar::toUpper(c)); };
    // The end of a [set] starting at i, or -1 when it has no closing bracket.
    auto setEnd = [&](qsizetype i) {
        qsizetype k = i + 1;
        if (k < np && p[k] == '^')
            ++k;
        if (k < np && p[k] == ']')
            ++k;  // a ']' first is a member
        while (k < np && p[k] != ']')
            ++k;
        return k < np ? k : qsizetype(-1);
    };
    // "x-y" is a range only when another character follows the dash inside the brackets, so in
    // "[a-]" both 'a' and '-' are plain members.
    auto inSet = [&](qsizetype open, qsizetype close, char32_t c) {
        qsizetype k = open + 1;
        const bool negate = k < close && p[k] == '^';
        if (negate)
            ++k;
        bool found = false;
        const char32_t fc = fold(c);
        for (; k < close; ++k) {
            if (k + 2 < close && p[k + 1] == '-') {
                if (fc >= fold(p[k]) && fc <= fold(p[k + 2]))
                    found = true;
                k += 2;
            } else if (fold(p[k]) == fc) {
                found = true;
            }
        }
        // found != negate turns the match around for a set starting with '^'.
        return found != negate;
    };
    // starP is the pattern position just after the last '%', and starT is the text position that
    // '%' currently covers up to; both make it possible to back up on a mismatch.
    qsizetype pi = 0;
    qsizetype ti = 0;
    qsizetype starP = -1;
    qsizetype starT = 0;
    while (ti < nt) {
        if (pi < np) {
            const char32_t c = p[pi];
            // The escape character matches the next pattern character literally. As the last
            // pattern character, it is an ordinary character.
            if (escape && c == escape && pi + 1 < np) {
                if (fold(p[pi + 1]) == fold(t[ti])) {
                    pi += 2;
                    ++ti;
                    continue;
                }
            } else if (c == '%') {
                starP = ++pi;
                starT = ti;
                continue;
            } else if (c == '_') {
                ++pi;
                ++ti;
                continue;
            } else if (c == '[' && setEnd(pi) > pi) {
                const qsizetype close = setEnd(pi);
                if (inSet(pi, close, t[ti])) {
                    pi = close + 1;
                    ++ti;
                    continue;
                }
            } else if (fold(c) == fold(t[ti])) {
                ++pi;
                ++ti;
                continue;
            }
        }
        // On a mismatch with no '%' seen, the match fails. Otherwise the last '%' takes one more
        // text character and matching starts again just after it.
        if (starP < 0)
            return false;
        pi = starP;
        ti = ++starT;
    }
    // Once the text is used up, only '%' may remain in the pattern: 'abc' LIKE 'abc%' is 1 and
    // 'abc' LIKE 'abc_' is 0.
    while (pi < np && p[pi] == '%')
        ++pi;
    return pi == np;
}

void fnLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // like(pattern, text [, escape]) as the engine calls it for "text LIKE pattern".
    if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2])))
        return sqlite3_result_null(ctx);
    // The escape must be one code point: '' or 'ab' fails the statement.
    char32_t escape = 0;
    if (argc > 2) {
        const QList<uint> e = textOf(argv[2]).toUcs4();
        if (e.size() != 1)
            return resultError(ctx, QStringLiteral("The invalid escape character \"%1\" was specified in a LIKE predicate.").arg(textOf(argv[2])));
        escape = e[0];
    }
    const auto *pb = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int pn = sqlite3_value_bytes(argv[0]);
    const auto *tb = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    const int tn = sqlite3_value_bytes(argv[1]);
    auto ascii = [](const char *b, int n) {
        for (int k = 0; k < n; ++k)
            if (static_cast<unsigned char>(b[k]) >= 0x80)
                return false;
        return true;
    };
    QVarLengthArray<char32_t, 256> p;
    QVarLengthArray<char32_t, 256> t;
    // All-ASCII bytes are widened one by one. Other text is decoded from UTF-8 so that a multibyte
    // character counts as one for '_'.
    if (ascii(pb, pn) && ascii(tb, tn)) {
        p.resize(pn);
        t.resize(tn);
        for (int k = 0; k < pn; ++k)
            p[k] = static_cast<unsigned char>(pb[k]);
        for (int k = 0; k < tn; ++k)
            t[k] = static_cast<unsigned char>(tb[k]);
    } else {
        for (uint c : QString::fromUtf8(pb, pn).toUcs4())
            p.push_back(c);
        for (uint c : QString::fromUtf8(tb, tn).toUcs4())
            t.push_back(c);
    }
    sqlite3_result_int(ctx, serverLike(p.constData(), p.size(), t.constData(), t.size(), escape) ? 1 : 0);
}

// One instance per part, registered as tsql_year, tsql_month and tsql_day.
template <Part P>
void fnPartOf(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (const auto d = dateArgument(ctx, argv[0]))
        sqlite3_result_int(ctx, partOf(*d, P));
}

// Zero-padded to two digits, e.g. 7 gives "07"; values above 99 keep all their digits.
QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Convert(varchar, date, style) for the styles in use; empty for an unknown style.
QString formatDateStyle(const QDateTime &d, int style)
{
    const QDate date = d.date();
    const QTime t = d.time();
    // The year is zero-padded to four digits, e.g. 33 gives "0033".
    const QString yyyy = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    const QString yy = twoDigits(date.year() % 100);
    const QString mm = twoDigits(date.month());
    const QString dd = twoDigits(date.day());
    const QString mon = QString::fromLatin1(kMonths[date.month() - 1]);
    const QString hms = twoDigits(t.hour()) + u':' + twoDigits(t.minute()) + u':' + twoDigits(t.second());
    const QString msec = QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
    // Hours 0 and 12 show as 12, padded with a blank: 9:05 gives " 9:05AM" and 13:30 gives "
    // 1:30PM".
    auto twelveHour = [&] {
        const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        return QStringLiteral("%1:%2%3").arg(h, 2, 10, QLatin1Char(' ')).arg(twoDigits(t.minute()), t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    };
    switch (style) {
    case 0:
    case 100:
        // For example, 5 January 2024 at 9:05 gives "Jan  5 2024  9:05AM".
        return QStringLiteral("%1 %2 %3 %4").arg(mon).arg(date.day(), 2, 10, QLatin1Char(' ')).arg(yyyy, twelveHour());
    // Style 1 has a two-digit year; 101 is the same with four digits.
    case 1: return mm + u'/' + dd + u'/' + yy;
    case 101: return mm + u'/' + dd + u'/' + yyyy;
    case 102: return yyyy + u'.' + mm + u'.' + dd;
    case 103: return dd + u'/' + mm + u'/' + yyyy;
    case 104: return dd + u'.' + mm + u'.' + yyyy;
    case 105: return dd + u'-' + mm + u'-' + yyyy;
    case 106: return dd + u' ' + mon + u' ' + yyyy;
    case 107: return mon + u' ' + dd + QStringLiteral(", ") + yyyy;
    case 8:
    case 108: return hms;
    case 110: return mm + u'-' + dd + u'-' + yyyy;
    case 111: return yyyy + u'/' + mm + u'/' + dd;
    case 112: return yyyy + mm + dd;
    case 114: return hms + u':' + msec;
    case 23: return yyyy + u'-' + mm + u'-' + dd;
    case 20:
    case 120: return yyyy + u'-' + mm + u'-' + dd + u' ' + hms;
    case 21:
    case 121: return yyyy + u'-' + mm + u'-' + dd + u' ' + hms + u'.' + msec;
    // The caller turns an empty result into the server's invalid-style error.
    default: return {};
    }
}

// The length n of a type written "varchar(n)" (any letter case, no blanks); -1 for any other text.
int varcharLength(sqlite3_value *type)
{
    if (sqlite3_value_type(type) != SQLITE_TEXT)
        return -1;
    const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(type));
    const int size = sqlite3_value_bytes(type);
    // The shortest form accepted is "varchar(" plus one digit plus ")", 10 bytes.
    if (size < 10 || sqlite3_strnicmp(t, "varchar(", 8) != 0 || t[size - 1] != ')')
        return -1;
    int n = 0;
    for (int i = 8; i < size - 1; ++i) {
        // Only digits are allowed. Stopping once n passes 8000 keeps the sum from overflowing.
        if (t[i] < '0' || t[i] > '9' || n > 8000)
            return -1;
        n = n * 10 + (t[i] - '0');
    }
    return size > 9 ? n : -1;
}

// Whether a text is a date-time as the engine stores it: "yyyy-MM-dd HH:mm:ss".
bool isStoredDateTimeText(const char *s, int size)
{
    if (size != 19)
        return false;
    for (int i = 0; i < 19; ++i) {
        // Dashes at 4 and 7, a blank at 10, colons at 13 and 16, digits elsewhere. Only the shape
        // is checked, not whether the date exists.
        const char expected = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
        if (expected == '0' ? (s[i] < '0' || s[i] > '9') : s[i] != expected)
            return false;
    }
    return true;
}

// tsql_convert('type', value [, style]): the server's CONVERT.
void fnConvert(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A stored date-time written in style 120 (or 20) is its own text: into varchar(n) its first n
    // characters, with no parsing (a report grouping its lines by day or month does this per line).
    // A text of that shape that is no date (a 30th of February) is kept as it is here.
    if (argc == 3 && sqlite3_value_type(argv[1]) == SQLITE_TEXT && sqlite3_value_type(argv[2]) == SQLITE_INTEGER
        && (sqlite3_value_int(argv[2]) == 120 || sqlite3_value_int(argv[2]) == 20)) {
        // Into varchar(10), "2024-01-05 09:30:00" gives "2024-01-05", and varchar(7) gives
        // "2024-01". A length beyond 19 keeps the whole text.
        const int length = varcharLength(argv[0]);
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
        const int size = sqlite3_value_bytes(argv[1]);
        if (length >= 0 && isStoredDateTimeText(text, size))
            return sqlite3_result_text(ctx, text, std::min(length, size), SQLITE_TRANSIENT);
    }
    // Lowered, with all blanks removed, so "VarChar ( 20 )" becomes "varchar(20)".
    QString type = textOf(argv[0]).toLower().simplified();
    type.remove(u' ');
    sqlite3_value *v = argv[1];
    // NULL converts to NULL before the type is looked at.
    if (isNull(v))
        return sqlite3_result_null(ctx);
    const qsizetype paren = type.indexOf(u'(');
    const QString base = paren < 0 ? type : type.left(paren);
    int length = -1;
    // The length is taken from the text between the parentheses up to the first comma, so
    // "decimal(10,2)" gives 10.
    if (paren >= 0)
        length = type.mid(paren + 1, type.size() - paren - 2).section(u',', 0, 0).toInt();

    if (const auto range = integerTypeRange(base)) {
        // What the type cannot hold fails as on the server, never wraps or rounds.
        const QString overflow = QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(base);
        if (sqlite3_value_type(v) == SQLITE_INTEGER) {
            const sqlite3_int64 i = sqlite3_value_int64(v);
            if (i < range->first || i > range->second)
                return resultError(ctx, overflow);
            return sqlite3_result_int64(ctx, i);
        }
        if (sqlite3_value_type(v) == SQLITE_FLOAT) {
            // Doubles are truncated toward zero: 3.9 into int is 3, and 40000.5 into smallint
            // overflows.
            const auto whole = wholeInRange(std::trunc(sqlite3_value_double(v)), *range);
            return whole ? sqlite3_result_int64(ctx, *whole) : resultError(ctx, overflow);
        }
        const QString text = textOf(v).trimmed();
        bool ok = true;
        // Whole-number text in range is taken directly; blank text is 0.
        const qlonglong whole = text.isEmpty() ? 0 : text.toLongLong(&ok);
        if (ok && whole >= range->first && whole <= range->second)
            return sqlite3_result_int64(ctx, whole);
        // Otherwise the text must be a whole server number: "1e3" is 1000, while "1.5" fails with
        // the conversion message.
        const auto n = parseServerNumber(text);
        if (!n || std::trunc(*n) != *n)
            return resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.").arg(text, base));
        // If toLongLong succeeded, the number was whole but out of range, so it is reported as
        // overflow: tinyint of "300" ends there. Only forms toLongLong refused, such as "1e3", are
        // checked against the range.
        if (const auto whole = ok ? std::nullopt : wholeInRange(*n, *range))
            return sqlite3_result_int64(ctx, *whole);
        return resultError(ctx, QStringLiteral("The conversion of the varchar value '%1' overflowed an %2 column.").arg(text, base));
    }
    if (base == u"money" || base == u"smallmoney" || base == u"decimal" || base == u"numeric" || base == u"float" || base == u"real") {
        double d;
        // Money text goes through parseServerMoney, which allows a currency sign and commas:
        // '$1,234.5' gives 1234.5.
        if (isText(v) && (base == u"money" || base == u"smallmoney")) {
            const auto m = parseServerMoney(textOf(v));
            if (!m)
                return resultError(ctx, moneyConversionError(textOf(v)));
            return resultNumber(ctx, double(m->units()) / double(Money::Scale));
        } else if (isText(v)) {
            const auto n = parseServerNumber(textOf(v));
            if (!n)
                return resultError(ctx, QStringLiteral("Error converting data type varchar to numeric."));
            d = *n;
        } else {
            d = sqlite3_value_double(v);
        }
        // Money and smallmoney are rounded to four decimals; the other types in this branch keep
        // the double as it is.
        if (base == u"money" || base == u"smallmoney") {
            try {
                d = double(Money::fromDouble(d, Rounding::HalfAwayFromZero).units()) / double(Money::Scale);
            } catch (const DbError &e) {
                return resultError(ctx, e.description());
            }
        }
        return resultNumber(ctx, d);
    }
    if (base == u"datetime" || base == u"smalldatetime" || base == u"date" || base == u"datetime2") {
        const auto parsed = dateArgument(ctx, v);
        if (!parsed)
            return;
        // The date type keeps the day and sets the time to midnight.
        if (base == u"date")
            return resultText(ctx, storedDateTimeText(QDateTime(parsed->date, QTime(0, 0))));
        return resultMoment(ctx, *parsed);
    }
    // The value argument alone is passed to fnToBit, as if tsql_tobit had been called.
    if (base == u"bit")
        return fnToBit(ctx, 1, argv + 1);
    if (base == u"varchar" || base == u"nvarchar" || base == u"char" || base == u"nchar" || base == u"text") {
        QString out = plainText(v);
        // With a style, text that reads as a stored date-time is written in that style, and a
        // damaged stored date gives NULL. Any other text is kept unchanged.
        if (argc > 2 && !isNull(argv[2]) && isText(v)) {
            const QDateTime dt = parseStoredDateTime(out);
            if (!dt.isValid() && isDamagedStoredDateTime(out))
                return sqlite3_result_null(ctx);
            if (dt.isValid()) {
                const QString formatted = formatDateStyle(dt, sqlite3_value_int(argv[2]));
                if (formatted.isEmpty())
                    return resultError(ctx, QStringLiteral("%1 is not a valid style number when converting from datetime to a character string.").arg(sqlite3_value_int(argv[2])));
                out = formatted;
            }
        }
        // Without a length, every character type except text is cut to 30 characters.
        if (length < 0 && base != u"text")
            length = 30;
        if (length >= 0 && out.size() > length)
            out.truncate(length);
        // char and nchar are padded with blanks up to their length.
        if (base == u"char" || base == u"nchar") {
            if (length > 0 && out.size() < length)
                out = out.leftJustified(length, u' ');
        }
        return resultText(ctx, out);
    }
    resultError(ctx, QStringLiteral("Type %1 is not a defined system type.").arg(base));
}

} // namespace

QDateTime parseServerDateTime(QStringView input)
{
    // The stored form is tried first, then compact yyyyMMdd when the first eight characters hold
    // no '/' or '-', and otherwise month first.
    QStringView s = input.trimmed();
    if (s.isEmpty())
        return {};
    const QDateTime iso = parseStoredDateTime(s);
    if (iso.isValid())
        return iso;
    qsizetype pos = 0;
    QDate date;
    // "20240105 14:30" reads eight digits, then the time after the blank.
    if (s.size() >= 8 && !s.left(8).contains(u'/') && !s.left(8).contains(u'-')) {
        // yyyyMMdd
        const int y = readNumber(s, pos, 4);
        const int m = readNumber(s, pos, 2);
        const int d = readNumber(s, pos, 2);
        // A short or broken group leaves pos short of 8, e.g. "2024015x".
        if (pos != 8)
            return {};
        date = QDate(y, m, d);
    } else {
        // M/d/yyyy, as the server reads month first; '-' and '.' as separators too.
        const int m = readNumber(s, pos, 2);
        if (m < 0 || pos >= s.size())
            return {};
        const QChar sep = s[pos];
        if (sep != u'/' && sep != u'-' && sep != u'.')
            return {};
        ++pos;
        const int d = readNumber(s, pos, 2);
        if (d < 0 || pos >= s.size() || s[pos] != sep)
            return {};
        ++pos;
        const qsizetype yearStart = pos;
        int y = readNumber(s, pos, 4);
        if (y < 0)
            return {};
        // Two-digit years pivot at 50: "49" is 2049 and "50" is 1950.
        if (pos - yearStart == 2)
            y += y < 50 ? 2000 : 1900;
        else if (pos - yearStart != 4)
            return {};
        date = QDate(y, m, d);
    }
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    // A time must follow at least one blank: "1/5/2024 2:30 PM" is 5 January 2024 at 14:30.
    if (pos < s.size()) {
        if (!s[pos].isSpace())
            return {};
        skipBlanks(s, pos);
        if (!parseTimeOfDay(s, pos, time))
            return {};
    }
    return QDateTime(date, time);
}

// Only the date and time fields are used; the value's time zone or offset is not applied.
QString storedDateTimeText(const QDateTime &value)
{
    // Written digit by digit: every date a statement is given or works out passes here.
    return momentText(value.date(), value.time());
}

// Accepted: an optional sign, digits with an optional point and fraction (at least one digit in
// all), an optional exponent with digits, and nothing more after trimming. ".5" and "5." are
// accepted. ".", "1e", "0x1F", "inf" and "1,000" are refused, and so is a value such as "1e999"
// that is not finite.
std::optional<double> parseServerNumber(QStringView text)
{
    QStringView s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    if (s[i] == u'+' || s[i] == u'-')
        ++i;
    bool digits = false;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        digits = true;
    }
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        bool exp = false;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            exp = true;
        }
        if (!exp)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    bool ok = false;
    const double d = s.toString().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

namespace {

// Money text as the server writes it, as plain decimal text (sign, digits, point); none when it is not.
std::optional<QString> plainMoneyText(QStringView s)
{
    QString plain;
    plain.reserve(s.size());
    qsizetype i = 0;
    // The caller passes trimmed, non-empty text, so s[0] exists.
    if (s[i] == u'+' || s[i] == u'-')
        plain.append(s[i++]);
    // A sign may come before or after the currency sign, so "-$5" and "$-5" are both read.
    if (i < s.size() && (s[i] == u'$' || s[i] == QChar(0x20B1)))  // $ or the peso sign
        ++i;
    if (plain.isEmpty() && i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        plain.append(s[i++]);
    bool digits = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (isDigit(c)) {
            digits = true;
            plain.append(c);
        } else if (c == u',' && digits && !plain.contains(u'.')) {
            continue;
        } else if (c == u'.' && !plain.contains(u'.')) {
            plain.append(c);
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    return plain;
}

} // namespace

std::optional<Money> parseServerMoney(QStringView text)
{
    QStringView s = text.trimmed();
    // Blank text converts to a default Money rather than failing.
    if (s.isEmpty())
        return Money();
    const auto plain = plainMoneyText(s);
    if (!plain)
        return std::nullopt;
    // Well-formed text that Money::parse still refuses is reported by moneyConversionError as an
    // overflow.
    return Money::parse(*plain, Rounding::HalfAwayFromZero);
}

QString moneyConversionError(QStringView text)
{
    const QStringView s = text.trimmed();
    // The overflow message is used only when the text has the money shape but will not fit; every
    // other failure gets the plain conversion message.
    if (!s.isEmpty() && plainMoneyText(s) && !parseServerMoney(s))
        return kMoneyOverflow;
    return QStringLiteral("Error converting data type varchar to money.");
}

// Type names are matched in any case, and tinyint is unsigned. Any other name gives none, which
// sends fnConvert on to its other branches.
std::optional<std::pair<qint64, qint64>> integerTypeRange(QStringView type)
{
    if (type.compare(u"int", Qt::CaseInsensitive) == 0 || type.compare(u"integer", Qt::CaseInsensitive) == 0)
        return std::pair<qint64, qint64>(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    if (type.compare(u"smallint", Qt::CaseInsensitive) == 0)
        return std::pair<qint64, qint64>(-32768, 32767);
    if (type.compare(u"tinyint", Qt::CaseInsensitive) == 0)
        return std::pair<qint64, qint64>(0, 255);
    if (type.compare(u"bigint", Qt::CaseInsensitive) == 0)
        return std::pair<qint64, qint64>(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    return std::nullopt;
}

// The value passed in is already whole. For bigint, double(max) rounds to 2^63, which passes the
// <= test but fails whole < 2^63. For the smaller types, that last test is above their maximum and
// never decides. NaN fails every comparison.
std::optional<qint64> wholeInRange(double whole, const std::pair<qint64, qint64> &range)
{
    // The upper end as a double may round up past it: compared below the next power of two.
    if (!(whole >= double(range.first) && whole <= double(range.second) && whole < -double(range.first)))
        return std::nullopt;
    return static_cast<qint64>(whole);
}

void registerServerFunctions(sqlite3 *db)
{
    // SQLITE_DETERMINISTIC lets SQLite reuse a call's result and use the function in indexes.
    // tsql_getdate and tsql_raiserror are left without it.
    const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct Fn {
        const char *name;
        int args;
        int flags;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
    };
    // A name listed with several argument counts is registered once for each count, and -1 takes
    // any count.
    const Fn fns[] = {
        {"tsql_getdate", 0, SQLITE_UTF8, fnGetDate},
        {"tsql_todate", 1, pure, fnToDate},
        {"tsql_tobit", 1, pure, fnToBit},
        {"tsql_plus", 2, pure, fnPlus},
        {"tsql_chain", -1, pure, fnChain},
        {"tsql_datename", 2, pure, fnDateName},
        {"tsql_space", 1, pure, fnSpace},
        {"tsql_str", 1, pure, fnStr},
        {"tsql_str", 2, pure, fnStr},
        {"tsql_str", 3, pure, fnStr},
        {"like", 2, pure, fnLike},
        {"like", 3, pure, fnLike},
        {"tsql_pack", -1, pure, fnPack},
        {"tsql_tomoney", 1, pure, fnToMoney},
        {"tsql_len", 1, pure, fnLen},
        {"tsql_left", 2, pure, fnLeft},
        {"tsql_right", 2, pure, fnRight},
        {"tsql_charindex", 2, pure, fnCharIndex},
        {"tsql_charindex", 3, pure, fnCharIndex},
        {"tsql_isnumeric", 1, pure, fnIsNumeric},
        {"tsql_raiserror", 1, SQLITE_UTF8, fnRaiseError},
        {"tsql_datediff", 3, pure, fnDateDiff},
        {"tsql_dateadd", 3, pure, fnDateAdd},
        {"tsql_datepart", 2, pure, fnDatePart},
        {"tsql_year", 1, pure, fnPartOf<Part::Year>},
        {"tsql_month", 1, pure, fnPartOf<Part::Month>},
        {"tsql_day", 1, pure, fnPartOf<Part::Day>},
        {"tsql_convert", 2, pure, fnConvert},
        {"tsql_convert", 3, pure, fnConvert},
    };
    // Registering like replaces SQLite's own LIKE on this connection: "text LIKE pattern" calls
    // like(pattern, text), and LIKE with ESCAPE calls the three-argument form.
    for (const Fn &f : fns)
        sqlite3_create_function_v2(db, f.name, f.args, f.flags, nullptr, f.fn, nullptr, nullptr, nullptr);
    // Both value callbacks are the same function, since sumResult only reads the state. The
    // inverse callback lets a sliding window frame drop rows.
    sqlite3_create_window_function(db, "tsql_sum", 1, pure, nullptr, fnSumStep, fnSumValue, fnSumValue, fnSumInverse, nullptr);
    sqlite3_create_window_function(db, "tsql_avg", 1, pure, nullptr, fnSumStep, fnAvgValue, fnAvgValue, fnSumInverse, nullptr);
    // Procedure bodies and views add as the server does too.
    sqlite3_create_window_function(db, "sum", 1, pure, nullptr, fnSumStep, fnSumValue, fnSumValue, fnSumInverse, nullptr);
}

} // namespace db
