/*
 * Turns statement values into SQL text and driver values, and writes a Statement's values into its
 * text. Both text() and placeholderCount() tokenize the statement first, so a '?' inside a string,
 * a quoted name or a comment is never counted or replaced. Each placeholder token takes the next
 * value's render() in order.
 */
#include "Statement.h"

#include "DigitText.h"
#include "SqlLexer.h"

#include <cmath>
#include <cstdio>

namespace db {

QString plainNumberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    char buf[64];
    // %.15g keeps at most 15 significant digits but may switch to an exponent, which the block
    // below writes out.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    QString s = QString::fromLatin1(buf);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // Write the exponent out as plain digits.
        const int exponent = s.mid(e + 1).toInt();
        QString mantissa = s.left(e);
        const bool negative = mantissa.startsWith(QLatin1Char('-'));
        if (negative)
            mantissa.remove(0, 1);
        qsizetype point = mantissa.indexOf(QLatin1Char('.'));
        QString digits = mantissa;
        digits.remove(QLatin1Char('.'));
        // Count of digits before the point once the exponent is applied: "1.5e+20" gives mantissa
        // "1.5", digits "15", intLen 21, so "15" plus 19 zeros; "1.5e-07" gives intLen -6, so "0."
        // plus six zeros plus "15".
        int intLen = int(point < 0 ? mantissa.size() : point) + exponent;
        QString out;
        if (intLen <= 0)
            out = QStringLiteral("0.") + QString(-intLen, QLatin1Char('0')) + digits;
        else if (intLen >= digits.size())
            out = digits + QString(intLen - digits.size(), QLatin1Char('0'));
        else
            out = digits.left(intLen) + QLatin1Char('.') + digits.mid(intLen);
        s = negative ? QStringLiteral("-") + out : out;
    }
    return trimmedDecimal(std::move(s));
}

SqlValue SqlValue::date(const QDate &d)
{
    // As Qt::ISODate writes it (none for a year it cannot write), without its formatter: a report
    // passes its dates here on every reading.
    QString written;
    // An invalid date, or a year outside 0 to 9999, leaves the text empty, but the date is still
    // stored for toVariant().
    if (d.isValid() && d.year() >= 0 && d.year() <= 9999) {
        char16_t t[10];
        putDate(t, d);
        written = QString(reinterpret_cast<const QChar *>(t), 10);
    }
    SqlValue v = text(written);
    v.m_date = d;
    return v;
}

QString SqlValue::render() const
{
    switch (m_kind) {
    case Kind::Null:
        return QStringLiteral("NULL");
    case Kind::Text: {
        QString escaped = m_text;
        // Doubling every apostrophe keeps the value inside its quotes, so it's renders as 'it''s'.
        escaped.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + escaped + QLatin1Char('\'');
    }
    case Kind::Integer:
        return QString::number(m_int);
    case Kind::Real:
        return plainNumberText(m_real);
    case Kind::Amount:
        return amountValue().toPlainString();
    }
    return {};
}

QVariant SqlValue::toVariant() const
{
    switch (m_kind) {
    case Kind::Null:
        return QVariant();
    case Kind::Text:
        // A dateTime() value is Text with m_dateTime set, and a date() value is Text with m_date
        // set; both bind typed rather than as their text.
        if (m_dateTime.isValid())
            return m_dateTime;
        return m_date.isValid() ? QVariant(m_date) : QVariant(m_text);
    case Kind::Integer:
        return QVariant::fromValue<qlonglong>(m_int);
    case Kind::Real:
        return m_real;
    case Kind::Amount:
        return amountValue().toPlainString();
    }
    return {};
}

// Text compares only m_text, so the stored date or time is ignored; the default case covers both
// Integer and Amount through m_int.
bool operator==(const SqlValue &a, const SqlValue &b)
{
    if (a.m_kind != b.m_kind)
        return false;
    switch (a.m_kind) {
    case SqlValue::Kind::Null:
        return true;
    case SqlValue::Kind::Text:
        return a.m_text == b.m_text;
    case SqlValue::Kind::Real:
        return a.m_real == b.m_real;
    default:
        return a.m_int == b.m_int;
    }
}

int Statement::placeholderCount() const
{
    int count = 0;
    for (const SqlToken &t : tokenize(m_sql))
        if (t.type == SqlToken::Type::Placeholder)
            ++count;
    return count;
}

QString Statement::text() const
{
    // With no values the text comes back as written, placeholders and all.
    if (m_values.isEmpty())
        return m_sql;
    QString out;
    out.reserve(m_sql.size() + m_values.size() * 8);
    int next = 0;
    for (const SqlToken &t : tokenize(m_sql)) {
        // A placeholder beyond the last value stays '?', and values beyond the last placeholder
        // are dropped.
        if (t.type == SqlToken::Type::Placeholder && next < m_values.size())
            out += m_values[next++].render();
        else
            out += t.view(m_sql);
    }
    return out;
}

} // namespace db
