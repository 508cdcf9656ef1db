#pragma once

#include "Backend.h"
#include "DatabaseSettings.h"
#include "Recordset.h"
#include "Statement.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

namespace db {

// Who signed in on a connection: his login user's key (the user ID) and the employee code that user
// had at the login. Both empty on a connection nobody signed in on.
struct SignedLogin {
    QString userId;
    QString employeeCode;
};

// The program's one database connection. Statements run on the user-interface thread; a refused
// statement throws DbError, whose description is also kept as lastError().
class Connection {
public:
    explicit Connection(std::unique_ptr<Backend> backend);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens the backend the settings name; the embedded folder is created when absent.
    static std::unique_ptr<Connection> open(const DatabaseSettings &settings);

    // Runs one statement text; its rows, or an empty result for a statement that returns none.
    Recordset execute(const Statement &statement);
    // Runs one statement and hands its rows over in batches as they are read (see Backend), so that
    // a long result is never held whole and its first rows can be shown before the last are read.
    void executeInBatches(const Statement &statement, int batchRows, const std::function<void(const Recordset &)> &batch,
                          int firstBatchRows = 0);

    // The columns a query returns, its rows not read: the statement is prepared, not run.
    Recordset columnsOf(const Statement &statement);

    // Transactions nest: an inner pair commits or rolls back to its own savepoint.
    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    int transactionDepth() const { return m_depth; }

    int commandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(int seconds);
    QString defaultDatabase() const { return m_defaultDatabase; }
    void setDefaultDatabase(const QString &name);
    QString connectionString() const;
    // The open connection whose connection text this is (companion components are handed the
    // text and share the program's connection); nullptr when none is open.
    static Connection *byConnectionString(const QString &text);

    // Description of the last refused statement or failed operation; empty after a success.
    QString lastError() const { return m_lastError; }

    // The rendered texts of every statement run, in order, while the log is on (for tests). Apart from
    // it, the test run records every distinct text sent (BILLING_STATEMENT_RECORD, Connection.cpp).
    void setStatementLog(bool on) { m_logging = on; }
    // Connections opened from now on log from their first statement (tests of code that opens its own).
    static void setStatementLogForNewConnections(bool on);
    const QStringList &statementLog() const { return m_log; }
    void clearStatementLog() { m_log.clear(); }

    Backend &backend() { return *m_backend; }

    // The save gate's mark (companions/UserRights.h, where the gate and the writes it lets by are
    // named): set inside a transaction once the gate let the save through, it holds until that
    // transaction level ends. A write outside it and outside an UngatedWrites goes to the write watch.
    void markGatePassed();
    bool gatePassed() const { return m_gateLevel > 0; }
    // While one lives, the connection's writes are of a kind the gate does not need.
    class UngatedWrites {
    public:
        explicit UngatedWrites(Connection &connection) : m_connection(connection) { ++m_connection.m_ungated; }
        ~UngatedWrites() { --m_connection.m_ungated; }
        UngatedWrites(const UngatedWrites &) = delete;
        UngatedWrites &operator=(const UngatedWrites &) = delete;

    private:
        Connection &m_connection;
    };
    // The signed-in user's connection: from now on a statement that writes a row outside the gate
    // and outside an UngatedWrites fails with `refusal` (given the table). The embedded engine tells
    // each row as it is written, and what the statement wrote is undone; on the server the tables a
    // statement would write are read from its text before it is sent (WrittenTables), and it is not.
    void requireGate(std::function<QString(const QString &table)> refusal);
    // The login signed in on this connection, set by the login component with requireGate: the gate
    // reads that login user's row by its key and its code as they were at the login.
    void setSignedLogin(SignedLogin login) { m_signedLogin = std::move(login); }
    const SignedLogin &signedLogin() const { return m_signedLogin; }
    // Told of every row a statement writes to the hospital's databases outside the gate and outside
    // an UngatedWrites: the connection, the statement (nullptr for a script run on the backend) and
    // the table (a test's recorder). It answers true for a write that is a test's own set-up, which
    // the gate lets stand. One for the process; none outside the tests.
    using WriteWatch = std::function<bool(const Connection &connection, const Statement *statement, const QString &table)>;
    static void setWriteWatch(WriteWatch watch);

    // While a long read runs (a report being filled): no statement time-out, which is meant for a
    // clerk's save, and `waiting`, when given, is called about every 25 ms (kWaitIntervalMs) while a
    // statement runs.
    // Answering false stops the statement, which fails with kCancelledText. While `waiting` runs the
    // engine is in the middle of a statement: a statement sent then is refused, and so is a long
    // read begun then (DbError). Reads nest; an inner one without `waiting` keeps the outer one's.
    class LongRead {
    public:
        explicit LongRead(Connection &connection, std::function<bool()> waiting = {});
        ~LongRead();
        LongRead(const LongRead &) = delete;
        LongRead &operator=(const LongRead &) = delete;

    private:
        Connection &m_connection;
        int m_timeout;
        std::function<bool()> m_outer;
    };

private:
    void checkNotWaiting() const;

    template <typename F>
    auto guarded(F &&f) -> decltype(f());

    std::unique_ptr<Backend> m_backend;
    int m_depth = 0;
    int m_commandTimeout = 30;
    QString m_defaultDatabase;
    QString m_lastError;
    bool m_logging = false;
    QStringList m_log;
    int m_gateLevel = 0;  // the transaction depth the gate was passed at; 0: not passed
    int m_ungated = 0;
    std::function<QString(const QString &table)> m_gateRefusal;  // set: the signed-in user's connection
    SignedLogin m_signedLogin;
    const Statement *m_running = nullptr;  // the statement under way, for the write watch
    std::function<bool()> m_waiting;  // of the innermost long read that gave one
    bool m_inWaiting = false;
};

} // namespace db
