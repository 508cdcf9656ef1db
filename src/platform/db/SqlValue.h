#pragma once

#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>

namespace db {

// One value of a statement, typed as the statement passes it: quoted text, a bare number, or NULL.
class SqlValue {
public:
    enum class Kind { Null, Text, Integer, Real, Amount };

    SqlValue() = default;
    static SqlValue null() { return {}; }
    static SqlValue text(const QString &t) { SqlValue v; v.m_kind = Kind::Text; v.m_text = t; return v; }
    static SqlValue integer(std::int64_t i) { SqlValue v; v.m_kind = Kind::Integer; v.m_int = i; return v; }
    static SqlValue real(double d) { SqlValue v; v.m_kind = Kind::Real; v.m_real = d; return v; }
    static SqlValue amount(Money m) { SqlValue v; v.m_kind = Kind::Amount; v.m_int = m.units(); return v; }
    // A date: text 'yyyy-MM-dd' to the statement and the embedded engine, a typed date to the server
    // (whose datetime reads 'yyyy-MM-dd' text by the login's language).
    static SqlValue date(const QDate &d);
    // A date and time as the statement writes it ("03/13/2026 23:59:59.99"): that text to the
    // statement and the embedded engine, the typed value to the server, so that no login's language
    // reads the day for the month.
    static SqlValue dateTime(const QString &written, const QDateTime &value)
    {
        SqlValue v = text(written);
        v.m_dateTime = value;
        return v;
    }

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    const QString &textValue() const { return m_text; }
    std::int64_t integerValue() const { return m_int; }
    double realValue() const { return m_real; }
    Money amountValue() const { return Money::fromUnits(m_int); }

    // As it appears in a statement text: 'it''s', 12, -3.5, NULL.
    QString render() const;
    // As a value for a driver that binds QVariants: an amount as its exact decimal text, a date typed.
    QVariant toVariant() const;

    friend bool operator==(const SqlValue &a, const SqlValue &b);

private:
    Kind m_kind = Kind::Null;
    QString m_text;
    std::int64_t m_int = 0;
    double m_real = 0;
    QDate m_date;
    QDateTime m_dateTime;
};

// Plain number text: no grouping, no trailing zeros, "0" for zero, at most 15 significant digits,
// never an exponent.
QString plainNumberText(double value);

} // namespace db
