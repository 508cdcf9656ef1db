/*
 * Wraps a Backend so that every statement and transaction call goes through one path. That path
 * records the statement, names it as running, and keeps the last error text. Each Connection
 * registers in a process-wide list that byConnectionString searches. Transactions nest by depth:
 * level 0 is the outer transaction and deeper levels are savepoints. When requireGate is set, the
 * backend's write hook refuses rows written before markGatePassed, unless the process-wide write
 * watch answers true. LongRead lifts the command timeout for one long read and installs a waiting
 * handler, restoring both when it ends.
 */
#include "Connection.h"

#include "DbError.h"
#include "EmbeddedBackend.h"
#include "ServerBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSet>

#include <mutex>

namespace db {

namespace {

// The open connections; stations in threads of their own open and close theirs at once.
struct OpenConnections {
    std::mutex lock;
    QList<Connection *> list;
};

OpenConnections &openConnections()
{
    static OpenConnections open;
    return open;
}

// Read only when a connection is constructed, so switching it changes later connections, not those
// already open.
bool &logNewConnections()
{
    static bool on = false;
    return on;
}

// Tests switch the recorder on with BILLING_STATEMENT_RECORD naming a folder: every distinct statement
// text any connection of the process runs goes to a file of the process's own there, one text a line
// (a line break written \n, a backslash \\), written at once so that a process that ends abruptly
// loses none.
class StatementRecorder {
public:
    static StatementRecorder &instance()
    {
        static StatementRecorder recorder;
        return recorder;
    }

    // Each distinct text is written once per process. When the folder variable is unset the file
    // never opens, and this returns at once.
    void record(const QString &sql)
    {
        if (!m_file.isOpen())
            return;
        const std::lock_guard<std::mutex> guard(m_lock);
        if (m_seen.contains(sql))
            return;
        m_seen.insert(sql);
        QString line = sql;
        // Backslashes are escaped first, so a real line break becomes \n while a written
        // backslash-n becomes \\n. The two stay apart in the file.
        line.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
        m_file.write(line.toUtf8() + '\n');
        m_file.flush();
    }

private:
    StatementRecorder()
    {
        const QString folder = qEnvironmentVariable("BILLING_STATEMENT_RECORD");
        if (folder.isEmpty() || !QDir().mkpath(folder))
            return;
        // The file is named by process id, so processes recording into one folder keep separate
        // files.
        m_file.setFileName(QDir(folder).filePath(QStringLiteral("%1.txt").arg(QCoreApplication::applicationPid())));
        m_file.open(QIODevice::WriteOnly | QIODevice::Append);
    }

    std::mutex m_lock;
    QSet<QString> m_seen;
    QFile m_file;
};

// One watch shared by every connection; setWriteWatch replaces it.
Connection::WriteWatch &writeWatch()
{
    static Connection::WriteWatch watch;
    return watch;
}

// The statement under way as the watch names it: the text the clerk's save sent.
class Running {
public:
    // Names this statement as running for the scope and restores the outer one on exit, so a
    // statement nested inside another leaves the outer one named when it ends.
    Running(const Statement *&slot, const Statement &statement) : m_slot(slot), m_outer(slot) { m_slot = &statement; }
    ~Running() { m_slot = m_outer; }

private:
    const Statement *&m_slot;
    const Statement *m_outer;
};

} // namespace

void Connection::setWriteWatch(WriteWatch watch) { writeWatch() = std::move(watch); }

// The gate is passed at the depth of the first call. For example, passing at depth 2 lasts until
// that savepoint commits or rolls back, because depth then drops below 2 and the level is reset to
// 0.
void Connection::markGatePassed()
{
    if (m_depth == 0)
        throw DbError(QStringLiteral("A save passes its gate inside its own transaction."));
    if (m_gateLevel == 0)
        m_gateLevel = m_depth;
}

// Returns the first open connection whose text is exactly equal, or nullptr. The caller does not
// own the result.
Connection *Connection::byConnectionString(const QString &text)
{
    OpenConnections &open = openConnections();
    const std::lock_guard<std::mutex> guard(open.lock);
    for (Connection *c : std::as_const(open.list))
        if (c->connectionString() == text)
            return c;
    return nullptr;
}

Connection::Connection(std::unique_ptr<Backend> backend) : m_backend(std::move(backend))
{
    m_backend->setCommandTimeout(m_commandTimeout);
    {
        OpenConnections &open = openConnections();
        const std::lock_guard<std::mutex> guard(open.lock);
        open.list.append(this);
    }
    // Copies the process-wide switch once, at construction.
    m_logging = logNewConnections();
    Backend::WriteHook hook;
    // A row stands when the gate was passed or writes are ungated. The refusal applies only while
    // a program statement runs. The table is named "database..table", or bare when the database is
    // empty. A watch answering true lets a row stand that the gate would refuse.
    hook.row = [this](const char *database, const char *table) -> QString {
        if (m_gateLevel > 0 || m_ungated > 0)
            return {};
        // A script run on the backend (creation, upgrade) is no statement of the program's.
        const bool refuses = m_gateRefusal && m_running;
        const WriteWatch &watch = writeWatch();
        if (!refuses && !watch)
            return {};
        const QString where = *database ? QStringLiteral("%1..%2").arg(QString::fromUtf8(database), QString::fromUtf8(table))
                                        : QString::fromUtf8(table);
        const bool setUp = watch && watch(*this, m_running, where);
        return refuses && !setUp ? m_gateRefusal(where) : QString();
    };
    // True only when row could refuse for the running statement, so the backend gives the
    // statement its own savepoint only then.
    hook.mayRefuse = [this] { return m_gateRefusal && m_gateLevel == 0 && m_ungated == 0 && m_running; };
    m_backend->setWriteHook(std::move(hook));
}

void Connection::requireGate(std::function<QString(const QString &table)> refusal) { m_gateRefusal = std::move(refusal); }

void Connection::setStatementLogForNewConnections(bool on) { logNewConnections() = on; }

// Unregisters first so lookups stop finding it. It drops the hook, which captures this, and rolls
// back an open transaction from the outer level, swallowing the error.
Connection::~Connection()
{
    {
        OpenConnections &open = openConnections();
        const std::lock_guard<std::mutex> guard(open.lock);
        open.list.removeAll(this);
    }
    m_backend->setWriteHook(Backend::WriteHook());
    if (m_depth > 0) {
        try {
            m_backend->rollback(0);
        } catch (const DbError &) {
        }
    }
}

// Any backend other than Server opens the embedded files in the folder, creating them if missing.
std::unique_ptr<Connection> Connection::open(const DatabaseSettings &settings)
{
    if (settings.backend == DatabaseSettings::Backend::Server)
        return std::make_unique<Connection>(std::make_unique<ServerBackend>(settings.connectionString, settings.loginTimeout));
    return std::make_unique<Connection>(EmbeddedBackend::open(settings.folder, EmbeddedBackend::OpenMode::CreateIfMissing));
}

// Refused while a waiting handler runs. Success clears m_lastError, and a DbError stores its
// description before being rethrown. Other exceptions leave m_lastError untouched.
template <typename F>
auto Connection::guarded(F &&f) -> decltype(f())
{
    try {
        checkNotWaiting();
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            m_lastError.clear();
        } else {
            auto result = f();
            m_lastError.clear();
            return result;
        }
    } catch (const DbError &e) {
        m_lastError = e.description();
        throw;
    }
}

// Recorded and logged before running, so a failing statement is kept too.
Recordset Connection::execute(const Statement &statement)
{
    StatementRecorder::instance().record(statement.sql());
    if (m_logging)
        m_log.push_back(statement.text());
    const Running running(m_running, statement);
    return guarded([&] { return m_backend->execute(statement); });
}

// Recorded but not logged, and no statement is named as running for it.
Recordset Connection::columnsOf(const Statement &statement)
{
    StatementRecorder::instance().record(statement.sql());
    return guarded([&] { return m_backend->columnsOf(statement); });
}

void Connection::executeInBatches(const Statement &statement, int batchRows, const std::function<void(const Recordset &)> &batch,
                                  int firstBatchRows)
{
    StatementRecorder::instance().record(statement.sql());
    if (m_logging)
        m_log.push_back(statement.text());
    const Running running(m_running, statement);
    guarded([&] { m_backend->executeInBatches(statement, batchRows, batch, firstBatchRows); });
}

// The backend gets the current depth as its level: the first begin is level 0 and a second one is
// savepoint 1. The depth rises only if the backend succeeds.
void Connection::beginTrans()
{
    guarded([&] {
        m_backend->begin(m_depth);
        ++m_depth;
    });
}

void Connection::commitTrans()
{
    guarded([&] {
        if (m_depth == 0)
            throw DbError(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
        m_backend->commit(m_depth - 1);
        --m_depth;
        if (m_gateLevel > m_depth)
            m_gateLevel = 0;
    });
}

// Unlike commit, the depth drops before the backend call, so it drops even when the rollback
// fails.
void Connection::rollbackTrans()
{
    guarded([&] {
        if (m_depth == 0)
            throw DbError(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
        --m_depth;
        if (m_gateLevel > m_depth)
            m_gateLevel = 0;
        m_backend->rollback(m_depth);
    });
}

void Connection::setCommandTimeout(int seconds)
{
    guarded([&] { m_backend->setCommandTimeout(seconds); });
    // Stored only after the backend accepted it; LongRead restores this stored value.
    m_commandTimeout = seconds;
}

void Connection::setDefaultDatabase(const QString &name)
{
    guarded([&] { m_backend->setDefaultDatabase(name); });
    m_defaultDatabase = name;
}

QString Connection::connectionString() const { return m_backend->connectionString(); }

void Connection::checkNotWaiting() const
{
    if (m_inWaiting)
        throw DbError(QStringLiteral("The database is busy reading a report. Nothing was done; try again once the report is shown."));
}

// Keeps the current timeout and the outer read's waiting function for the destructor. A handler is
// installed only when a waiting function is given.
Connection::LongRead::LongRead(Connection &connection, std::function<bool()> waiting)
    : m_connection(connection), m_timeout(connection.m_commandTimeout), m_outer(connection.m_waiting)
{
    // Refused like a statement while another read's waiting runs: on a server the setting would
    // queue behind the statement running on the connection's thread, and the window would wait.
    m_connection.guarded([&] { m_connection.m_backend->setCommandTimeout(0); });
    if (waiting) {
        m_connection.m_waiting = std::move(waiting);
        Connection *c = &m_connection;
        m_connection.m_backend->setWaitHandler([c] {
            // A call that comes in while the waiting function already runs, or after it was
            // cleared, lets the statement go on.
            if (c->m_inWaiting || !c->m_waiting)
                return true;
            c->m_inWaiting = true;
            bool goOn = false;
            try {
                goOn = c->m_waiting();
            } catch (...) {
                // What waits decides nothing by failing: the reading stops.
            }
            c->m_inWaiting = false;
            return goOn;
        });
    }
}

// The installed handler reads m_waiting, so restoring the outer function lets it serve the outer
// read again; it is removed only when there was none. A failed timeout reset is stored rather than
// thrown.
Connection::LongRead::~LongRead()
{
    m_connection.m_waiting = m_outer;
    if (!m_outer)
        m_connection.m_backend->setWaitHandler({});
    try {
        m_connection.m_backend->setCommandTimeout(m_timeout);
    } catch (const DbError &e) {
        // A connection lost while reading: the next statement says so.
        m_connection.m_lastError = e.description();
    }
}

} // namespace db
