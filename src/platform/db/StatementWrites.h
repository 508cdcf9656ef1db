#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <QVector>

#include <memory>
#include <optional>

namespace db {

class RoutineCatalog;

// How a text names its tables: as the server reads the program's statements (Db..name, Db.dbo.name,
// dbo.name; #name and @name are the statement's own), or as the embedded engine reads its procedure
// files (Db.name; temp.name and a TEMP table the text creates are its own).
enum class SqlDialect { Server, Engine };

// A table or a procedure as a text names it: its database as written (empty when the name has none)
// and its own name.
struct SqlObjectName {
    QString database;
    QString name;

    bool operator==(const SqlObjectName &other) const;
};

// What a statement text changes, read with the lexer.
struct TextWrites {
    // The tables it inserts into, updates, deletes from, merges into, empties, selects into or
    // creates, alters or drops, each once; a table of the text's own is none of them.
    QVector<SqlObjectName> tables;
    // The procedures it calls (EXEC, or a name that begins a statement), each once.
    QVector<SqlObjectName> calls;
    // It runs a text it builds (EXEC (@sql), EXEC @sql): what that writes cannot be read.
    bool runsBuiltText = false;
    // The first words, in capitals, of its statements that may write what cannot be read from them
    // (DBCC, GRANT, WRITETEXT without a column, ...): each is taken as a write.
    QStringList unread;
};

TextWrites readWrites(const QString &text, SqlDialect dialect);
// The tables a text writes; nothing when it may write what cannot be read (a text it runs, a
// statement read as unread).
std::optional<QVector<SqlObjectName>> readTables(const QString &text, SqlDialect dialect);

// True for a word that begins a statement of the server's or the engine's own; any other word that
// begins a statement names a procedure it calls (EXEC may be left out).
bool isStatementWord(QStringView word);

// The tables a procedure of `catalog` writes, read from its file (from each mode's file of one written
// per mode) or, for a C++ one, from the procedures it runs; a table named without its database is
// given as written. Nothing when the catalog has no procedure of that name, or a C++ one that does not
// say what it runs: what it writes cannot be read.
std::optional<QVector<SqlObjectName>> procedureWrites(const RoutineCatalog &catalog, const QString &database, const QString &name);

// What the program's statement texts write, each text read once: the tables of the hospital's
// databases its statements write and those the procedures it calls write, read from their embedded
// twins (the procedure files built into the program and its C++ procedures). A procedure without a
// twin, and a text run through EXEC, cannot be read: each is named in place of its tables, as
// written. A name without its database is in `defaultDatabase` (when given).
class WrittenTables {
public:
    WrittenTables();
    ~WrittenTables();
    WrittenTables(const WrittenTables &) = delete;
    WrittenTables &operator=(const WrittenTables &) = delete;

    QVector<SqlObjectName> of(const QString &text, const QString &defaultDatabase);

private:
    std::unique_ptr<RoutineCatalog> m_routines;
    QHash<QString, QVector<SqlObjectName>> m_texts;  // read in m_defaultDatabase
    QString m_defaultDatabase;
    QHash<QString, std::optional<QVector<SqlObjectName>>> m_procedures;  // by database and name, folded
};

} // namespace db
