#pragma once

#include "Backend.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// The embedded default: the six databases as six SQLite files in one folder, attached under their
// names to one connection. Unprefixed names resolve in Billing, attached first. A small catalog file
// is the main database, so that a commit across several files is atomic (rollback journal).
class EmbeddedBackend : public Backend {
public:
    enum class OpenMode { CreateIfMissing, MustExist };

    static const QStringList &databaseNames();  // Billing first
    static QString fileName(const QString &database);

    static std::unique_ptr<EmbeddedBackend> open(const QString &folder, OpenMode mode);
    ~EmbeddedBackend() override;

    Recordset execute(const Statement &statement) override;
    void begin(int level) override;
    void commit(int level) override;
    void rollback(int level) override;
    void setCommandTimeout(int seconds) override { m_timeoutMs = qint64(seconds) * 1000; }
    QString connectionString() const override;

    // Runs SQLite-dialect text (one or more statements), binding the values to its '?' in order.
    // The rows of the last statement that returns rows.
    Recordset run(const QString &sql, const QVector<SqlValue> &values);

    const QString &folder() const { return m_folder; }
    sqlite3 *handle() const { return m_db; }

private:
    EmbeddedBackend(sqlite3 *db, QString folder);
    void exec(const char *sql);
    [[noreturn]] void fail(int rc) const;
    void bind(sqlite3_stmt *st, int index, const SqlValue &value);
    Recordset stepAll(sqlite3_stmt *st);
    static int progress(void *self);

    sqlite3 *m_db = nullptr;
    QString m_folder;
    QHash<QString, sqlite3_stmt *> m_cache;
    qint64 m_timeoutMs = 0;
    QElapsedTimer m_clock;
    bool m_timedOut = false;
};

// Text equality as the suite's server compares: case-insensitive, trailing blanks ignored.
// Registered as collation TSQL on every connection to the files.
void registerServerCollation(sqlite3 *db);

// Creates or brings a database file up to the schema compiled into the program, if one exists for it.
void installSchema(sqlite3 *db, const QString &database);

} // namespace db
