#pragma once

#include "Backend.h"
#include "StatementWrites.h"

#include <QString>

class QSqlDatabase;

#include <memory>

namespace db {

// The suite's SQL Server through Qt's ODBC driver (unixODBC with FreeTDS on Linux). Statement texts
// go to the server as written; values are bound to the '?' markers, amounts and dates typed exactly
// (sentText). Any other ODBC source (the SQLite driver of the tests) is spoken to in standard SQL
// where the two differ: savepoints, the lock time-out and the default database. The connection lives
// on a thread of its own, where it is opened and every statement runs (Qt's connections belong to
// the thread that opened them); the caller waits for each, and a long read is cancelled from it.
class ServerBackend : public Backend {
public:
    enum class Dialect { SqlServer, Standard };

    // A server that has not answered the login after loginTimeout seconds ends the opening with a
    // DbError saying so.
    explicit ServerBackend(const QString &connectionString, int loginTimeout = 15);
    ~ServerBackend() override;

    // Rows of the batch's last result set; without rows, the rows affected by all its statements.
    Recordset execute(const Statement &statement) override;
    void begin(int level) override;
    void commit(int level) override;
    void rollback(int level) override;
    // Each statement ends with "Query timeout expired" after this many seconds (0: no limit); on SQL
    // Server a wait for another station's lock ends as soon, with the server's message.
    void setCommandTimeout(int seconds) override;
    void setWaitHandler(std::function<bool()> handler) override;
    // Unprefixed names resolve in this database (SQL Server: USE).
    void setDefaultDatabase(const QString &name) override;
    QString connectionString() const override { return m_connectionString; }
    // The server does not tell the rows a statement writes: before a statement is sent, the hook is
    // told each table its text would write, read from the text and from the embedded twins of the
    // procedures it calls (WrittenTables); a table refused there fails the statement unsent.
    void setWriteHook(WriteHook hook) override;

    // What the data source is, read from the driver when the connection opens.
    Dialect dialect() const { return m_dialect; }

    // The text sent for a statement: on SQL Server an amount's marker outside a procedure call reads
    // CAST(? AS DECIMAL(19,4)), so the amount, bound as its exact decimal text, is a decimal wherever
    // it stands; a procedure's argument takes the type of its parameter, so it stays a bare marker.
    static QString sentText(const Statement &statement, Dialect dialect);

    // What Qt's ODBC driver is given so that the driver manager receives the connection string as
    // written (Qt puts "DSN=" before a string that names no DRIVER= or SERVER=, "FILEDSN=" before one
    // that holds ".dsn"), ending with a ';' so that its last attribute reaches the driver exactly;
    // empty when no such text exists.
    static QString qtDatabaseName(const QString &connectionString);
    // A driver's message without its vendor tags ("[FreeTDS][SQL Server]"), wherever they stand; each
    // of its diagnostics on a line of its own.
    static QString withoutDriverTags(const QString &message);

private:
    static QString qtDatabaseNameAsWritten(const QString &connectionString);
    void open(int loginTimeout);
    Recordset executeHere(const Statement &statement);
    // Tells the write hook what the statement would write; throws its refusal.
    void tellWrites(const Statement &statement);
    void run(const QString &sql);
    void transaction(bool (QSqlDatabase::*step)());

    struct Watchdog;
    class Thread;
    std::unique_ptr<Thread> m_thread;  // first made, last gone
    QString m_connectionName;
    QString m_connectionString;
    Dialect m_dialect = Dialect::Standard;
    int m_timeout = 30;
    std::unique_ptr<Watchdog> m_watchdog;
    std::function<bool()> m_wait;
    WriteHook m_writeHook;
    std::unique_ptr<WrittenTables> m_written;  // made with the first hook
    QString m_defaultDatabase;
};

} // namespace db
