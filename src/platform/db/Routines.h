#pragma once

#include "Recordset.h"
#include "SqlValue.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace db {

class EmbeddedBackend;

// A declared parameter of a procedure or function: "-- @Name TYPE [= default]" at the top of its file.
struct RoutineParameter {
    QString name;  // with its @
    QString type;  // upper case, e.g. "VARCHAR(20)", "MONEY", "DATETIME"
    bool hasDefault = false;
    SqlValue defaultValue;
};

// Reads the parameter lines at the top of a routine file (or a native routine's header text).
QVector<RoutineParameter> parseRoutineHeader(const QString &text, const QString &routine);
// The columns a table-valued function declares at the top of its file ("-- RETURNS TABLE (RevenueID
// VARCHAR(5) COLLATE TSQL, ...)"), as written between the parentheses; empty for a scalar function.
QString parseRoutineTableColumns(const QString &text);

// A value converted to a parameter's declared type as the server converts an argument: quoted
// numbers to numbers and money, 'True'/'False' to bit, date texts to the stored date-time form.
// Throws DbError with the server's wording when the value cannot be converted.
SqlValue convertToDeclaredType(const SqlValue &value, const QString &declaredType);

// Procedures and functions written in C++, where SQL cannot say what they do. `header` declares the
// parameters as a file would; the arguments arrive complete (defaults filled in) and converted.
using NativeProcedure = std::function<Recordset(EmbeddedBackend &backend, const QVector<SqlValue> &arguments)>;
using NativeFunction = std::function<SqlValue(const QVector<SqlValue> &arguments)>;
// `runs`: the procedures of its database it runs, when running them is all it does; what it writes
// is then theirs (procedureWrites, StatementWrites.h), and it may run no other. One that names none
// is taken to write anything.
void registerNativeProcedure(const QString &database, const QString &name, const QString &header, NativeProcedure procedure,
                             QStringList runs = {});
void registerNativeFunction(const QString &database, const QString &name, const QString &header, NativeFunction function);
// The C++ procedures and functions of the embedded databases, registered when the backend opens.
void registerNativeRoutines();
// "Database.name" of every C++ procedure registered.
QStringList nativeProcedureNames();

struct Routine {
    QString database;
    QString name;
    QVector<RoutineParameter> parameters;
    QString body;  // SQLite text; the arguments are ?1..?n or @Name
    QString tableColumns;  // a table-valued function's columns, declared as a table's; empty when scalar
    NativeProcedure nativeProcedure;
    NativeFunction nativeFunction;
    QStringList runs;  // a C++ procedure's: the procedures it runs (registerNativeProcedure)

    // The arguments given, with the missing trailing ones from their defaults, each converted to
    // its declared type. Throws DbError as the server words a wrong argument count.
    QVector<SqlValue> completeArguments(const QVector<SqlValue> &given) const;
};

// The procedures (procedures/<Database>/<name>.sql) and functions (functions/<Database>/<name>.sql: scalar,
// or table-valued when the file declares its columns)
// under one or more script folders, and the native ones. Names match without regard to case.
class RoutineCatalog {
public:
    RoutineCatalog() = default;
    // Folders searched first to last; a resource folder such as ":/database" is fine.
    void addRoot(const QString &root);

    std::shared_ptr<const Routine> procedure(const QString &database, const QString &name) const;
    // True when the procedure is written as one file per mode, "<name>.<mode>.sql", and not as one.
    bool hasModes(const QString &database, const QString &name) const;
    // The names of its files, "<name>.<mode>", of a procedure written as one file per mode.
    QStringList modes(const QString &database, const QString &name) const;
    QVector<std::shared_ptr<const Routine>> functions() const;

private:
    std::shared_ptr<const Routine> load(const QString &path, const QString &database, const QString &name) const;
    void index(const QString &root);

    QStringList m_roots;
    QHash<QString, QString> m_procedureFiles;  // "database/name" folded -> path; the first root wins
    QHash<QString, QString> m_functionFiles;
    mutable QHash<QString, std::shared_ptr<const Routine>> m_loaded;
    mutable QHash<QString, std::shared_ptr<const Routine>> m_calledFiles;  // "database/name" as written
};

} // namespace db
