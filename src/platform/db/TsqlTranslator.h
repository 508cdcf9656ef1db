#pragma once

#include "SqlValue.h"

#include <QString>
#include <QVector>

#include <functional>

namespace db {

// One statement of a translated text: SQLite text, or a call of a procedure.
struct TranslatedStatement {
    // An argument of a procedure call: a value written in the text, or the statement's value at
    // `placeholder` (0-based).
    struct Argument {
        int placeholder = -1;
        SqlValue literal;
    };

    bool isProcedure = false;

    // SQLite text; its ?1..?n take the statement's values at valueIndexes[0..n-1].
    QString sql;
    QVector<int> valueIndexes;

    // The procedure's database (canonical name), its name, and the name as the text wrote it.
    QString database;
    QString procedure;
    QString writtenName;
    QVector<Argument> arguments;
};

struct Translation {
    QVector<TranslatedStatement> statements;
    int placeholderCount = 0;
};

// How the translator learns a column's declared type (upper case, e.g. "DATETIME"); empty when the
// table or the column is unknown. `database` is empty for an unqualified table name. Asked for the
// column "*", it gives the table's column names in order, separated by commas.
using ColumnTypeLookup = std::function<QString(const QString &database, const QString &table, const QString &column)>;

// Translates a statement text as the suite's server reads it into what the embedded engine runs.
// Built on the tokenizer: texts stay texts, values stay values. Throws DbError with the server's
// wording on a text it cannot read.
Translation translateStatement(const QString &text, const ColumnTypeLookup &columnType);

// The canonical name of one of the six databases, matched without regard to case; empty otherwise.
QString canonicalDatabaseName(const QString &name);

} // namespace db
