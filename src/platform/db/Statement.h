#pragma once

#include "SqlValue.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <initializer_list>
#include <source_location>

namespace db {

// One statement text with a '?' where each value goes, and the values in order, typed as the
// statement passes them. text() renders it as it would read with the values written in;
// executing binds them, so a value can never change what the statement does.
//
//   Statement("Billing..sp_billing_update_remark ?, ?, ?").arg(idNum).arg(remark).num(1)
class Statement {
public:
    Statement() = default;
    explicit Statement(QString sql, std::source_location where = std::source_location::current())
        : m_sql(std::move(sql)), m_where(where.file_name())
    {
    }
    Statement(QString sql, std::initializer_list<SqlValue> values, std::source_location where = std::source_location::current())
        : m_sql(std::move(sql)), m_values(values), m_where(where.file_name())
    {
    }
    // NOLINTNEXTLINE: plain texts without values
    Statement(const char *sql, std::source_location where = std::source_location::current())
        : m_sql(QString::fromUtf8(sql)), m_where(where.file_name())
    {
    }

    Statement &arg(const QString &text) { m_values.push_back(SqlValue::text(text)); return *this; }
    Statement &arg(const char *text) { return arg(QString::fromUtf8(text)); }
    Statement &num(int value) { m_values.push_back(SqlValue::integer(value)); return *this; }
    Statement &num(std::int64_t value) { m_values.push_back(SqlValue::integer(value)); return *this; }
    Statement &num(double value) { m_values.push_back(SqlValue::real(value)); return *this; }
    Statement &num(Money value) { m_values.push_back(SqlValue::amount(value)); return *this; }
    Statement &null() { m_values.push_back(SqlValue::null()); return *this; }
    Statement &value(const SqlValue &value) { m_values.push_back(value); return *this; }
    // Room for `count` values to come.
    Statement &reserve(qsizetype count) { m_values.reserve(count); return *this; }

    const QString &sql() const { return m_sql; }
    const QVector<SqlValue> &values() const { return m_values; }
    int placeholderCount() const;

    // The statement with its values written in: texts between apostrophes (an apostrophe inside
    // doubled), numbers bare, NULL; everything else exactly as written.
    QString text() const;
    // The source file the statement was written in (a test's recorder tells the program's statements
    // from a test's own).
    const char *writtenIn() const { return m_where; }

private:
    QString m_sql;
    QVector<SqlValue> m_values;
    const char *m_where = "";
};

} // namespace db
