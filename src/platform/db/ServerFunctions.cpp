#include "ServerFunctions.h"

#include "Recordset.h"
#include "SqlValue.h"

#include <QTimeZone>

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace db {

namespace {

const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Reads up to `maxDigits` digits at pos; -1 when there is none.
int readNumber(QStringView s, qsizetype &pos, int maxDigits)
{
    int v = 0;
    int n = 0;
    while (pos < s.size() && n < maxDigits && isDigit(s[pos])) {
        v = v * 10 + (s[pos].unicode() - '0');
        ++pos;
        ++n;
    }
    return n == 0 ? -1 : v;
}

void skipBlanks(QStringView s, qsizetype &pos)
{
    while (pos < s.size() && s[pos].isSpace())
        ++pos;
}

// h:mm[:ss[.fff]] [AM|PM] from pos to the end; false when anything else is left.
bool parseTimeOfDay(QStringView s, qsizetype pos, QTime &out)
{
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
    if (pos < s.size()) {
        const QStringView rest = s.mid(pos);
        const bool am = rest.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0;
        const bool pm = rest.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
        if (!am && !pm)
            return false;
        if (h < 1 || h > 12)
            return false;
        if (am && h == 12)
            h = 0;
        else if (pm && h != 12)
            h += 12;
    }
    const QTime t(h, mi, sec, ms);
    if (!t.isValid())
        return false;
    out = t;
    return true;
}

QDateTime utcDateTime(const QDate &d, const QTime &t) { return QDateTime(d, t, Qt::UTC); }

QString textOf(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

bool isNull(sqlite3_value *v) { return sqlite3_value_type(v) == SQLITE_NULL; }
bool isText(sqlite3_value *v) { return sqlite3_value_type(v) == SQLITE_TEXT || sqlite3_value_type(v) == SQLITE_BLOB; }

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

void resultNumber(sqlite3_context *ctx, double d)
{
    if (std::trunc(d) == d && std::fabs(d) < 9.0e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(ctx, d);
}

const QString kDateFailed = QStringLiteral("Conversion failed when converting date and/or time from character string.");

// The date-time a value stands for: stored text, one of the server's date texts, or none.
std::optional<QDateTime> dateArgument(sqlite3_context *ctx, sqlite3_value *v)
{
    if (isNull(v))
        return std::nullopt;
    const QString text = textOf(v).trimmed();
    QDateTime dt = parseServerDateTime(text);
    if (!dt.isValid()) {
        resultError(ctx, kDateFailed);
        return std::nullopt;
    }
    return dt;
}

enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond, None };

Part datePart(const QString &name)
{
    const QString n = name.toLower();
    if (n == u"year" || n == u"yy" || n == u"yyyy")
        return Part::Year;
    if (n == u"quarter" || n == u"qq" || n == u"q")
        return Part::Quarter;
    if (n == u"month" || n == u"mm" || n == u"m")
        return Part::Month;
    if (n == u"dayofyear" || n == u"dy" || n == u"y")
        return Part::DayOfYear;
    if (n == u"day" || n == u"dd" || n == u"d")
        return Part::Day;
    if (n == u"week" || n == u"wk" || n == u"ww")
        return Part::Week;
    if (n == u"weekday" || n == u"dw")
        return Part::Weekday;
    if (n == u"hour" || n == u"hh")
        return Part::Hour;
    if (n == u"minute" || n == u"mi" || n == u"n")
        return Part::Minute;
    if (n == u"second" || n == u"ss" || n == u"s")
        return Part::Second;
    if (n == u"millisecond" || n == u"ms")
        return Part::Millisecond;
    return Part::None;
}

void fnGetDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, storedDateTimeText(QDateTime::currentDateTime()));
}

void fnToDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    if (isNull(v) || !isText(v)) {
        sqlite3_result_value(ctx, v);
        return;
    }
    const QString text = textOf(v).trimmed();
    if (text.isEmpty()) {  // the server reads an empty text as its first day
        resultText(ctx, QStringLiteral("1900-01-01 00:00:00"));
        return;
    }
    const QDateTime dt = parseServerDateTime(text);
    if (!dt.isValid())
        return resultError(ctx, kDateFailed);
    resultText(ctx, storedDateTimeText(dt));
}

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
    const QString text = textOf(v).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return sqlite3_result_int(ctx, 1);
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return sqlite3_result_int(ctx, 0);
    if (auto n = parseServerNumber(text))
        return sqlite3_result_int(ctx, *n != 0);
    resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type bit.").arg(text));
}

// '+' as the server reads it: texts are joined, numbers added, a date moved by days.
void fnPlus(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *a = argv[0];
    sqlite3_value *b = argv[1];
    if (isNull(a) || isNull(b))
        return sqlite3_result_null(ctx);
    const bool ta = isText(a);
    const bool tb = isText(b);
    if (ta && tb) {
        QByteArray joined(reinterpret_cast<const char *>(sqlite3_value_text(a)), sqlite3_value_bytes(a));
        joined.append(reinterpret_cast<const char *>(sqlite3_value_text(b)), sqlite3_value_bytes(b));
        sqlite3_result_text(ctx, joined.constData(), int(joined.size()), SQLITE_TRANSIENT);
        return;
    }
    if (ta || tb) {
        sqlite3_value *textSide = ta ? a : b;
        sqlite3_value *numberSide = ta ? b : a;
        const QString text = textOf(textSide);
        const QDateTime stored = parseStoredDateTime(text);
        if (stored.isValid()) {
            const double days = sqlite3_value_double(numberSide);
            const qint64 ms = std::llround(days * 86400000.0);
            QDateTime moved = utcDateTime(stored.date(), stored.time()).addMSecs(ms);
            return resultText(ctx, storedDateTimeText(moved));
        }
        const auto n = parseServerNumber(text);
        if (!n)
            return resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(text));
        if (sqlite3_value_type(numberSide) == SQLITE_INTEGER && std::trunc(*n) == *n)
            return resultNumber(ctx, *n + double(sqlite3_value_int64(numberSide)));
        return sqlite3_result_double(ctx, *n + sqlite3_value_double(numberSide));
    }
    if (sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER) {
        sqlite3_int64 r;
        if (!__builtin_add_overflow(sqlite3_value_int64(a), sqlite3_value_int64(b), &r))
            return sqlite3_result_int64(ctx, r);
    }
    sqlite3_result_double(ctx, sqlite3_value_double(a) + sqlite3_value_double(b));
}

QString plainText(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_FLOAT)
        return plainNumberText(sqlite3_value_double(v));
    return textOf(v);
}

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

void fnLeft(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return resultError(ctx, QStringLiteral("Invalid length parameter passed to the left function."));
    resultText(ctx, plainText(argv[0]).left(n));
}

void fnRight(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return resultError(ctx, QStringLiteral("Invalid length parameter passed to the right function."));
    resultText(ctx, plainText(argv[0]).right(n));
}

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

qint64 dayNumber(const QDateTime &d) { return d.date().toJulianDay(); }

void fnDateDiff(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const Part part = datePart(textOf(argv[0]));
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
    const QDate da = a->date();
    const QDate db = b->date();
    const qint64 days = dayNumber(*b) - dayNumber(*a);
    auto secondsOfDay = [](const QDateTime &d) { return qint64(d.time().msecsSinceStartOfDay() / 1000); };
    qint64 r = 0;
    switch (part) {
    case Part::Year:
        r = db.year() - da.year();
        break;
    case Part::Quarter:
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
    case Part::Week: {
        // Week boundaries fall on Sundays.
        const qint64 sa = dayNumber(*a) - (da.dayOfWeek() % 7);
        const qint64 sb = dayNumber(*b) - (db.dayOfWeek() % 7);
        r = (sb - sa) / 7;
        break;
    }
    case Part::Hour:
        r = days * 24 + (b->time().hour() - a->time().hour());
        break;
    case Part::Minute:
        r = days * 1440 + (b->time().hour() * 60 + b->time().minute()) - (a->time().hour() * 60 + a->time().minute());
        break;
    case Part::Second:
        r = days * 86400 + secondsOfDay(*b) - secondsOfDay(*a);
        break;
    case Part::Millisecond:
        r = days * 86400000 + b->time().msecsSinceStartOfDay() - a->time().msecsSinceStartOfDay();
        break;
    case Part::None:
        break;
    }
    sqlite3_result_int64(ctx, r);
}

void fnDateAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const Part part = datePart(textOf(argv[0]));
    if (part == Part::None)
        return resultError(ctx, QStringLiteral("'%1' is not a recognized dateadd option.").arg(textOf(argv[0])));
    if (isNull(argv[1]) || isNull(argv[2]))
        return sqlite3_result_null(ctx);
    const auto d = dateArgument(ctx, argv[2]);
    if (!d)
        return;
    const qint64 n = static_cast<qint64>(std::trunc(sqlite3_value_double(argv[1])));
    QDateTime r = utcDateTime(d->date(), d->time());
    switch (part) {
    case Part::Year:
        r = r.addYears(int(n));
        break;
    case Part::Quarter:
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
    resultText(ctx, storedDateTimeText(r));
}

int partOf(const QDateTime &d, Part part)
{
    switch (part) {
    case Part::Year: return d.date().year();
    case Part::Quarter: return (d.date().month() - 1) / 3 + 1;
    case Part::Month: return d.date().month();
    case Part::DayOfYear: return d.date().dayOfYear();
    case Part::Day: return d.date().day();
    case Part::Week: return (d.date().dayOfYear() + (QDate(d.date().year(), 1, 1).dayOfWeek() % 7) - 1) / 7 + 1;
    case Part::Weekday: return d.date().dayOfWeek() % 7 + 1;  // Sunday is 1
    case Part::Hour: return d.time().hour();
    case Part::Minute: return d.time().minute();
    case Part::Second: return d.time().second();
    case Part::Millisecond: return d.time().msec();
    case Part::None: break;
    }
    return 0;
}

void fnDatePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const Part part = datePart(textOf(argv[0]));
    if (part == Part::None)
        return resultError(ctx, QStringLiteral("'%1' is not a recognized datepart option.").arg(textOf(argv[0])));
    if (isNull(argv[1]))
        return sqlite3_result_null(ctx);
    if (const auto d = dateArgument(ctx, argv[1]))
        sqlite3_result_int(ctx, partOf(*d, part));
}

template <Part P>
void fnPartOf(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (const auto d = dateArgument(ctx, argv[0]))
        sqlite3_result_int(ctx, partOf(*d, P));
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Convert(varchar, date, style) for the styles in use; empty for an unknown style.
QString formatDateStyle(const QDateTime &d, int style)
{
    const QDate date = d.date();
    const QTime t = d.time();
    const QString yyyy = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    const QString yy = twoDigits(date.year() % 100);
    const QString mm = twoDigits(date.month());
    const QString dd = twoDigits(date.day());
    const QString mon = QString::fromLatin1(kMonths[date.month() - 1]);
    const QString hms = twoDigits(t.hour()) + u':' + twoDigits(t.minute()) + u':' + twoDigits(t.second());
    const QString msec = QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
    auto twelveHour = [&] {
        const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        return QStringLiteral("%1:%2%3").arg(h, 2, 10, QLatin1Char(' ')).arg(twoDigits(t.minute()), t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    };
    switch (style) {
    case 0:
    case 100:
        return QStringLiteral("%1 %2 %3 %4").arg(mon).arg(date.day(), 2, 10, QLatin1Char(' ')).arg(yyyy, twelveHour());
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
    default: return {};
    }
}

// tsql_convert('type', value [, style]): the server's CONVERT.
void fnConvert(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QString type = textOf(argv[0]).toLower().simplified();
    type.remove(u' ');
    sqlite3_value *v = argv[1];
    if (isNull(v))
        return sqlite3_result_null(ctx);
    const qsizetype paren = type.indexOf(u'(');
    const QString base = paren < 0 ? type : type.left(paren);
    int length = -1;
    if (paren >= 0)
        length = type.mid(paren + 1, type.size() - paren - 2).section(u',', 0, 0).toInt();

    if (base == u"int" || base == u"integer" || base == u"bigint" || base == u"smallint" || base == u"tinyint") {
        if (sqlite3_value_type(v) == SQLITE_INTEGER)
            return sqlite3_result_int64(ctx, sqlite3_value_int64(v));
        if (sqlite3_value_type(v) == SQLITE_FLOAT)
            return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::trunc(sqlite3_value_double(v))));
        const QString text = textOf(v).trimmed();
        const auto n = text.isEmpty() ? std::optional<double>(0) : parseServerNumber(text);
        if (!n || std::trunc(*n) != *n || std::fabs(*n) > 9.2e18)
            return resultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(text));
        return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(*n));
    }
    if (base == u"money" || base == u"smallmoney" || base == u"decimal" || base == u"numeric" || base == u"float" || base == u"real") {
        double d;
        if (isText(v)) {
            const auto n = parseServerNumber(textOf(v));
            if (!n)
                return resultError(ctx, QStringLiteral("Error converting data type varchar to numeric."));
            d = *n;
        } else {
            d = sqlite3_value_double(v);
        }
        if (base == u"money" || base == u"smallmoney")
            d = double(Money::fromDouble(d, Rounding::HalfAwayFromZero).units()) / double(Money::Scale);
        return resultNumber(ctx, d);
    }
    if (base == u"datetime" || base == u"smalldatetime" || base == u"date" || base == u"datetime2") {
        const QString text = textOf(v).trimmed();
        QDateTime dt = parseServerDateTime(text);
        if (!dt.isValid())
            return resultError(ctx, kDateFailed);
        if (base == u"date")
            dt = QDateTime(dt.date(), QTime(0, 0));
        return resultText(ctx, storedDateTimeText(dt));
    }
    if (base == u"bit")
        return fnToBit(ctx, 1, argv + 1);
    if (base == u"varchar" || base == u"nvarchar" || base == u"char" || base == u"nchar" || base == u"text") {
        QString out = plainText(v);
        if (argc > 2 && !isNull(argv[2]) && isText(v)) {
            const QDateTime dt = parseStoredDateTime(out);
            if (dt.isValid()) {
                const QString formatted = formatDateStyle(dt, sqlite3_value_int(argv[2]));
                if (formatted.isEmpty())
                    return resultError(ctx, QStringLiteral("%1 is not a valid style number when converting from datetime to a character string.").arg(sqlite3_value_int(argv[2])));
                out = formatted;
            }
        }
        if (length < 0 && base != u"text")
            length = 30;
        if (length >= 0 && out.size() > length)
            out.truncate(length);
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
    QStringView s = input.trimmed();
    if (s.isEmpty())
        return {};
    const QDateTime iso = parseStoredDateTime(s);
    if (iso.isValid())
        return iso;
    qsizetype pos = 0;
    QDate date;
    if (s.size() >= 8 && !s.left(8).contains(u'/') && !s.left(8).contains(u'-')) {
        // yyyyMMdd
        const int y = readNumber(s, pos, 4);
        const int m = readNumber(s, pos, 2);
        const int d = readNumber(s, pos, 2);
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
        if (pos - yearStart == 2)
            y += y < 50 ? 2000 : 1900;
        else if (pos - yearStart != 4)
            return {};
        date = QDate(y, m, d);
    }
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    if (pos < s.size()) {
        if (!s[pos].isSpace())
            return {};
        skipBlanks(s, pos);
        if (!parseTimeOfDay(s, pos, time))
            return {};
    }
    return QDateTime(date, time);
}

QString storedDateTimeText(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString out = QStringLiteral("%1-%2-%3 %4:%5:%6")
                      .arg(d.year(), 4, 10, QLatin1Char('0'))
                      .arg(d.month(), 2, 10, QLatin1Char('0'))
                      .arg(d.day(), 2, 10, QLatin1Char('0'))
                      .arg(t.hour(), 2, 10, QLatin1Char('0'))
                      .arg(t.minute(), 2, 10, QLatin1Char('0'))
                      .arg(t.second(), 2, 10, QLatin1Char('0'));
    if (t.msec() != 0)
        out += QStringLiteral(".%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
    return out;
}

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

void registerServerFunctions(sqlite3 *db)
{
    const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct Fn {
        const char *name;
        int args;
        int flags;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
    };
    const Fn fns[] = {
        {"tsql_getdate", 0, SQLITE_UTF8, fnGetDate},
        {"tsql_todate", 1, pure, fnToDate},
        {"tsql_tobit", 1, pure, fnToBit},
        {"tsql_plus", 2, pure, fnPlus},
        {"tsql_len", 1, pure, fnLen},
        {"tsql_left", 2, pure, fnLeft},
        {"tsql_right", 2, pure, fnRight},
        {"tsql_charindex", 2, pure, fnCharIndex},
        {"tsql_charindex", 3, pure, fnCharIndex},
        {"tsql_isnumeric", 1, pure, fnIsNumeric},
        {"tsql_datediff", 3, pure, fnDateDiff},
        {"tsql_dateadd", 3, pure, fnDateAdd},
        {"tsql_datepart", 2, pure, fnDatePart},
        {"tsql_year", 1, pure, fnPartOf<Part::Year>},
        {"tsql_month", 1, pure, fnPartOf<Part::Month>},
        {"tsql_day", 1, pure, fnPartOf<Part::Day>},
        {"tsql_convert", 2, pure, fnConvert},
        {"tsql_convert", 3, pure, fnConvert},
    };
    for (const Fn &f : fns)
        sqlite3_create_function_v2(db, f.name, f.args, f.flags, nullptr, f.fn, nullptr, nullptr, nullptr);
}

} // namespace db
